// The holes and supports of a board model that tqs model wrote into the analysis directory, read
// back from its gmsh geometry (DIR/board.geo), where each is a named circle or polygon of the
// board face: what the map draws on both sides and the summary page counts.
#pragma once

#include <optional>
#include <string>

#include "boardmap/board_picture.h"

namespace tqs::cli {

// Empty when the file cannot be opened. A hole or support whose geometry the file does not give
// in the form tqs model writes is left out: the map shows what it can tell for certain.
std::optional<BoardFeatures> ReadBoardFeatures(const std::string& geometryPath);

}  // namespace tqs::cli
