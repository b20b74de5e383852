// Board map tests: writable copies of the test analysis directories the maps are drawn from.
#pragma once

#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace tqs_test {

// A writable copy of a test analysis directory: every run writes into its directory.
inline std::string CopyOf(const std::filesystem::path& source, const TempDir& temp,
                          const std::string& name) {
  const std::filesystem::path target = temp.path() / name;
  std::filesystem::copy(source, target, std::filesystem::copy_options::recursive);
  return target.string();
}

// The test board: parts on both sides, one rotated, one without a verdict.
inline std::string BoardCopy(const TempDir& temp) {
  return CopyOf(std::filesystem::path(TQS_TEST_DATA_DIR) / "map" / "board", temp, "board");
}

// A board model's geometry for the test board, as tqs model writes it: a hole of 4 mm at (90, 30)
// with a ring of 8 mm round it, a pad at the left end and a support along an edge of the outline,
// which has no curves of its own and is not drawn. A name the writer does not write, or a loop that
// is not the shape its name says, is passed over.
inline constexpr const char* kBoardModelGeometry =
    "// The board outline.\n"
    "Point(1) = {0, 0, 0, 4};\n"
    "Point(2) = {100, 0, 0, 4};\n"
    "Point(3) = {100, 40, 0, 4};\n"
    "Point(4) = {0, 40, 0, 4};\n"
    "Line(1) = {1, 2};\nLine(2) = {2, 3};\nLine(3) = {3, 4};\nLine(4) = {4, 1};\n"
    "Curve Loop(1) = {1, 2, 3, 4};\n"
    "// SUPPORT_2\n"
    "Point(5) = {1, 18, 0, 1};\n"
    "Point(6) = {3, 18, 0, 1};\n"
    "Point(7) = {3, 22, 0, 1};\n"
    "Point(8) = {1, 22, 0, 1};\n"
    "Line(5) = {5, 6};\nLine(6) = {6, 7};\nLine(7) = {7, 8};\nLine(8) = {8, 5};\n"
    "Curve Loop(2) = {5, 6, 7, 8};\n"
    "Plane Surface(2) = {2};\n"
    "// hole 1\n"
    "Point(9) = {90, 30, 0, 1};\n"
    "Point(10) = {92, 30, 0, 1};\n"
    "Point(11) = {90, 32, 0, 1};\n"
    "Point(12) = {88, 30, 0, 1};\n"
    "Point(13) = {90, 28, 0, 1};\n"
    "Circle(9) = {10, 9, 11};\nCircle(10) = {11, 9, 12};\n"
    "Circle(11) = {12, 9, 13};\nCircle(12) = {13, 9, 10};\n"
    "Curve Loop(3) = {9, 10, 11, 12};\n"
    "// hole 2 of another kind\n"
    "Curve Loop(4) = {9, 10, 11, 12};\n"
    "// SUPPORT_1: the ring round hole 1\n"
    "Point(14) = {90, 30, 0, 1};\n"
    "Point(15) = {94, 30, 0, 1};\n"
    "Point(16) = {90, 34, 0, 1};\n"
    "Point(17) = {86, 30, 0, 1};\n"
    "Point(18) = {90, 26, 0, 1};\n"
    "Circle(13) = {15, 14, 16};\nCircle(14) = {16, 14, 17};\n"
    "Circle(15) = {17, 14, 18};\nCircle(16) = {18, 14, 15};\n"
    "Curve Loop(5) = {13, 14, 15, 16};\n"
    "Plane Surface(5) = {5, 3};\n"
    "// SUPPORT_4: the ring round hole 1\n"
    "Curve Loop(6) = {1, 2, 3, 4};\n"
    "// The supports: the clamped faces, whose nodes the deck holds.\n"
    "Physical Surface(\"SUPPORT_1\") = {ex(20)};\n"
    "Physical Surface(\"SUPPORT_2\") = {ex(21)};\n"
    "Physical Surface(\"SUPPORT_3\") = {ex(2)};\n";

}  // namespace tqs_test
