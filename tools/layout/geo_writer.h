// The gmsh geometry of a board model: the board face split along every footprint, support and
// ring, extruded through the board, and each footprint extruded into its part.
#pragma once

#include <string>
#include <vector>

#include "layout/board_description.h"
#include "layout/model_parts.h"

namespace tqs::layout {

// The geometry in the solver's frame, its physical groups named as text/model_groups.h says: the
// board's top face at z = 0, its bottom face at z = −thickness. `origin` is written into the header
// comment.
std::string GeoText(const BoardDescription& board, const std::vector<ModelPart>& parts,
                    const std::string& origin);

}  // namespace tqs::layout
