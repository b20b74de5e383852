// The board and mesh facts of the summary page, from the files an analysis directory holds.
#include "report/board_summary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace {

using tqs::cli::ReadBoardSummary;
using tqs_test::TempDir;

// The screwed example's directory holds the board model tqs model wrote, whose deck names four
// supports and the board's material, and the mesh tqs solve kept: 3509 elements, as tqs solve
// printed when it handed them to ccx ("solving 6934 nodes, 3509 elements").
TEST(BoardSummary, ReadsTheBoardLineTheModelFileAndTheBoardModel) {
  TempDir temp;
  const std::filesystem::path dir = temp.path() / "analysis";
  tqs_test::CopyExample("screwed/analysis", dir);
  const auto s = ReadBoardSummary(dir.string(), (dir / "bbox_simplified.txt").string(),
                                  (dir / "model.qmod").string());
  EXPECT_EQ(s.name, "board");
  EXPECT_EQ(s.width, 120.0);
  EXPECT_EQ(s.length, 90.0);
  EXPECT_EQ(s.thickness, 1.6);
  EXPECT_EQ(s.material, "FR4");
  EXPECT_EQ(s.supports, 4);
  EXPECT_EQ(s.nodes, 6934);
  EXPECT_EQ(s.elements, 3509);
  EXPECT_EQ(s.elementType, "C3D6, C3D8I");
}

// Without a board model only the board line and the node count are known; a board line that
// gives no name, a box the wrong way round or no thickness leaves those facts empty.
TEST(BoardSummary, WhatTheFilesDoNotGiveStaysEmpty) {
  struct Case {
    const char* boardLine;
    const char* name;
    bool box;
    bool thickness;
  };
  for (const Case& c : {
           Case{"board_outline PCB-12 - - 0 0 100 40 1.6 -", "PCB-12", true, true},
           Case{"board_outline - - - 0 0 100 40 1.6", "", true, true},
           Case{"board_outline X - - 100 0 0 40 1.6", "X", false, true},
           Case{"board_outline X - - 0 0 100 40", "X", true, false},
           Case{"board_outline X - - 0 0 100 40 -1", "X", true, false},
       }) {
    TempDir dir;
    const std::string simplified =
        dir.write("bbox_simplified.txt", std::string("# Refdes FPartNum\n") + c.boardLine + "\n");
    const std::string model = dir.write("model.qmod", "3 nodes\nID X Y Z\n");
    const auto s = ReadBoardSummary(dir.str(), simplified, model);
    EXPECT_EQ(s.name, c.name) << c.boardLine;
    EXPECT_EQ(s.width.has_value(), c.box) << c.boardLine;
    if (c.box) {
      EXPECT_EQ(*s.length, 40.0) << c.boardLine;
    }
    EXPECT_EQ(s.thickness.has_value(), c.thickness) << c.boardLine;
    EXPECT_EQ(s.nodes, 3);
    EXPECT_EQ(s.material, "");
    EXPECT_FALSE(s.supports.has_value());
  }
}

// A kept mesh gives its solid elements: a twenty-node brick written over two lines is one
// element, keyword case does not matter, and a comment line starting with ** ends no block.
TEST(BoardSummary, CountsTheElementsOfAKeptMesh) {
  TempDir dir;
  dir.write("mesh.inp",
            "*NODE\n1, 0, 0, 0\n2, 1, 0, 0\n"
            "*ELEMENT, TYPE=C3D8I, ELSET=BOARD\n"
            "1, 1, 2, 3, 4, 5, 6, 7, 8\n"
            "** a comment\n"
            "2, 1, 2, 3, 4, 5, 6, 7, 8\r\n"
            "*element, type=C3D20R, elset=U1\n"
            "3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,\n"
            "16, 17, 18, 19, 20\n"
            "*NSET, NSET=SUPPORT_1\n1, 2\n");
  const auto s = ReadBoardSummary(dir.str(), dir.file("none.txt"), dir.file("none.qmod"));
  EXPECT_EQ(s.elements, 3);
  EXPECT_EQ(s.elementType, "C3D20R, C3D8I");
  EXPECT_FALSE(s.nodes.has_value());
}

}  // namespace
