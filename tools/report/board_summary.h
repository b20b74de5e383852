// The facts of the report's first page that describe the board and its mesh, read from the
// analysis directory: the simplified bounding-box file's board line, the model file's node count
// and, when tqs model wrote the board model there, its material and number of supports (the
// holes and the supports' shapes come with the board map's picture).
#pragma once

#include <optional>
#include <string>

namespace tqs::cli {

struct BoardSummary {
  // The board line's part-number word ("board" in "board_outline board - - 0 0 120 90 1.6 -").
  std::string name;
  // The board line's box, in the model's mm.
  std::optional<double> width, length;
  std::optional<double> thickness;
  // From DIR/board.inp; empty when there is no board model.
  std::string material;
  std::optional<int> supports;
  // The count on the model file's first line, as a run reads it (TQS_ReadModelNodeCount).
  std::optional<long long> nodes;
  // From DIR/mesh.inp when a mesh is kept there: its solid elements and their types.
  std::optional<long long> elements;
  std::string elementType;
};

// Every fact that a file does not hold, or holds in another form, is left empty: the page then
// says it is not recorded. Nothing is reported; the map and the run read these files themselves.
BoardSummary ReadBoardSummary(const std::string& dir, const std::string& simplifiedBBoxFile,
                              const std::string& modelFile);

}  // namespace tqs::cli
