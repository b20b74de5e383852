// The board line of the simplified bounding-box file: one reader and one writer for the
// placement that writes it and for the map, the report and the life analysis that read it.
#include "tqsolver/board_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/test_files.h"

namespace {

TEST(BoardLine, WrittenTextReadsBackAsItWasWritten) {
  tqs_test::TempDir dir;
  TQS_BoardLine board;
  board.name = "main";
  board.extent = TQS_MeshExtent{-5, 0, 120.5, 1234567};
  board.thickness = 1.6;
  const std::string text = TQS_BoardLineText(board);
  EXPECT_EQ(text, "board_outline main - - -5 0 120.5 1.23457e+06 1.6 -\n");

  const auto back = TQS_ReadBoardLine(dir.write("s.txt", "# header\n# origin\n" + text));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->name, "main");
  EXPECT_EQ(back->line, 3);
  ASSERT_TRUE(back->extent.has_value());
  EXPECT_EQ(back->extent->maxX, 120.5);
  EXPECT_EQ(back->extent->maxY, 1234570);
  EXPECT_EQ(back->thickness, 1.6);
}

TEST(BoardLine, FieldsThatDoNotReadAreLeftOutOneByOne) {
  struct Case {
    const char* line;
    bool extent;
    std::optional<double> thickness;
  };
  const Case cases[] = {
      {"board_outline B - - 0 0 10 20 1.6 -", true, 1.6},
      {"board_outline B - - 0 0 x 20 1.6 -", false, std::nullopt},  // the scan stops at x
      {"board_outline B - - 10 0 5 20 1.6 -", false, 1.6},          // maxima not greater
      {"board_outline B - - 0 0 10 20 0 -", true, std::nullopt},    // no thickness
      {"board_outline B - - 0 0 10 20", true, std::nullopt},
      {"board B - - 0 0 10 20 2", true, 2.0},
  };
  tqs_test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto board = TQS_ReadBoardLine(dir.write("s.txt", std::string("U1 x\n") + c.line + "\n"));
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->line, 2);
    EXPECT_EQ(board->extent.has_value(), c.extent);
    EXPECT_EQ(board->thickness, c.thickness);
  }
}

TEST(BoardLine, NoneWithoutTheFileOrALineBeginningWithBoard) {
  tqs_test::TempDir dir;
  EXPECT_FALSE(TQS_ReadBoardLine(dir.file("missing.txt")).has_value());
  EXPECT_FALSE(TQS_ReadBoardLine(dir.write("s.txt", "U1 F V Top 0 0 1 1 2 1\n")).has_value());
}

}  // namespace
