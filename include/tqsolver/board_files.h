// The board as an analysis directory describes it, read with the library's own readers: the
// part lines of a bounding-box file and the extent of the mesh nodes. For tools that draw or
// report a board, so that no second reader of these files can drift from the one a run uses.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tqsolver/export.h"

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
// designators cut to the 49 characters a run keeps. Empty when the file cannot be opened.
TQS_API std::optional<std::vector<TQS_PartOutline>> TQS_ReadPartOutlines(
    const std::string& bboxFile);

struct TQS_MeshExtent {
  double minX = 0.0;
  double minY = 0.0;
  double maxX = 0.0;
  double maxY = 0.0;
};

// The x-y extent of the mesh nodes of `modelFile`, read by the rules of a run's node traversal;
// nodes whose coordinates are not finite are left out. Empty when the file cannot be opened or
// holds no such node. Nothing is reported: a run reports the file's faults.
TQS_API std::optional<TQS_MeshExtent> TQS_ReadMeshExtent(const std::string& modelFile);
