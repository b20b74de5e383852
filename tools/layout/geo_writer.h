// The gmsh geometry of a board model: the board face split along every footprint, support and
// ring, extruded through the board, and each footprint extruded into its part.
#pragma once

#include <string>
#include <vector>

#include "layout/board_description.h"
#include "layout/model_parts.h"

namespace tqs::layout {

// The physical group names of the geometry, which the deck uses: "BOARD", each part's name and
// its "<name>_LEADS", and "SUPPORT_<n>" for the n-th support.
std::string PartGroup(const ModelPart& part);
std::string LeadsGroup(const ModelPart& part);
std::string SupportGroup(std::size_t index);

// The geometry in the solver's frame: the board's top face at z = 0, its bottom face at
// z = −thickness. `origin` is written into the header comment.
std::string GeoText(const BoardDescription& board, const std::vector<ModelPart>& parts,
                    const std::string& origin);

}  // namespace tqs::layout
