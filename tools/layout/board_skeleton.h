// The board file for tqs model that tqs placement writes from a KiCad board: the outline with its
// cut-outs, the thickness, the holes, a clamped ring round every mounting hole and the materials.
#pragma once

#include <string>
#include <vector>

#include "layout/bbox_files.h"
#include "layout/kicad_board.h"

namespace tqs::layout {

// Holes smaller than this (mm) are left out of the model: vias and fine leads.
inline constexpr double kModelHoleDiameter = 1.0;

// A ring support's diameter where the hole has no copper pad round it, in drills.
inline constexpr double kRingPerDrill = 2.2;

// The TOML text. Every hole of kModelHoleDiameter or more becomes a [[holes]] table, except those
// under a part's body (its leads fill them; the model bonds the body over the board), which a
// comment lists; every mounting hole gets a [[supports]] ring of its copper pad's diameter, else
// kRingPerDrill drills. [materials] holds FR-4, and a comment names each material of
// `partMaterials` that it does not define. `origin` names the inputs in the header comment.
std::string BoardSkeletonText(const KicadBoard& board, const std::vector<PlacedPart>& parts,
                              const std::vector<std::string>& partMaterials,
                              const std::string& partsName, const std::string& origin);

}  // namespace tqs::layout
