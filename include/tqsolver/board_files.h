// The board as an analysis directory describes it, read with the library's own readers: the
// part lines of a bounding-box file, the board line of the simplified one (with its writer) and
// the extent of the mesh nodes. For tools that draw, report or place a board, so that no second
// reader of these files can drift from the one a run uses.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tqsolver/export.h"
#include "tqsolver/file_error.h"

// The bounding-box file (every part's outline and height) and the simplified one (the board line
// and the parts' boxes) of an analysis directory.
inline constexpr std::string_view TQS_BBoxFileName = "bbox.txt";
inline constexpr std::string_view TQS_SimplifiedBBoxFileName = "bbox_simplified.txt";
inline bool TQS_IsBBoxFileName(std::string_view name) { return name == TQS_BBoxFileName; }
inline bool TQS_IsSimplifiedBBoxFileName(std::string_view name) {
  return name == TQS_SimplifiedBBoxFileName;
}

// One part line of a bounding-box file, as a run reads it.
struct TQS_PartOutline {
  std::string refdes;
  // FPartNum, the second word.
  std::string partNumber;
  // 1 on the top side, 2 on the bottom side (the side word "Bottom").
  int side = 1;
  double height = 0.0;
  // The four outline corners (x, y, z) in line order.
  std::array<std::array<double, 3>, 4> corners{};
  // The line of the file it was read from.
  long line = 0;
  // False when the line ends before its four corner points: the fields after that point are 0,
  // as a run leaves them.
  bool complete = true;
};

// The part lines of `bboxFile` in file order, with comment and empty lines passed over and
// designators cut to the 49 characters a run keeps. Empty when the file cannot be opened or read
// to its end (a run stops on either, and a file read in part would leave parts out in silence);
// `error`, when given, then receives why, as a run says it. Nothing is reported.
[[nodiscard]] TQS_API std::optional<std::vector<TQS_PartOutline>> TQS_ReadPartOutlines(
    const std::string& bboxFile, TQS_FileError* error = nullptr);

struct TQS_MeshExtent {
  double minX = 0.0;
  double minY = 0.0;
  double maxX = 0.0;
  double maxY = 0.0;
};

// The board line of a simplified bounding-box file, which tqs placement writes before the parts:
//   "board_outline NAME - - MinX MinY MaxX MaxY Thickness -"
// A run passes over every line that begins with "board"; the map, the report, the life analysis
// and tqs run take the board's outline and thickness from it.
struct TQS_BoardLine {
  // The second word.
  std::string name;
  // The fifth to eighth words, when all four are finite numbers and each maximum is greater than
  // its minimum.
  std::optional<TQS_MeshExtent> extent;
  // The ninth word, when it is a finite number above 0.
  std::optional<double> thickness;
  // The line of the file it was read from.
  long line = 0;
};

// The first line of `simplifiedFile` that begins with "board". Empty when the file cannot be
// opened or holds no such line. Nothing is reported: each reader says what a missing or
// unreadable field means for what it draws or computes.
[[nodiscard]] TQS_API std::optional<TQS_BoardLine> TQS_ReadBoardLine(
    const std::string& simplifiedFile);

// The board line as it is written, end of line included: "board_outline", the name, two "-", the
// extent (zeros without one), the thickness (0 without one) and "-", numbers in the stream's
// default form, so that TQS_ReadBoardLine reads back what was written.
TQS_API std::string TQS_BoardLineText(const TQS_BoardLine& board);

// The x-y extent of the mesh nodes of `modelFile`, read by the rules of a run's node traversal;
// nodes whose coordinates are not finite are left out. Empty when the file cannot be opened or
// holds no such node. Nothing is reported: a run reports the file's faults.
[[nodiscard]] TQS_API std::optional<TQS_MeshExtent> TQS_ReadMeshExtent(
    const std::string& modelFile);
