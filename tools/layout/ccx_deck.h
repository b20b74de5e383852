// The CalculiX deck of a board model: the mesh included, the supports clamped, materials and
// sections, and a *FREQUENCY step that writes what tqs import-ccx reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "layout/board_description.h"
#include "layout/model_parts.h"
#include "text/analysis_files.h"

namespace tqs::layout {

// The files of a board model in the analysis directory, and the mesh the deck includes.
inline constexpr std::string_view kGeometryFile = files::kBoardGeometry;
inline constexpr std::string_view kDeckFile = files::kBoardDeck;
// The deck's job name: its file name without ".inp", as ccx is given it.
inline constexpr std::string_view kDeckJob = "board";
inline constexpr std::string_view kMeshFile = files::kBoardMesh;

// The lead layer's material besides its modulus: a few wires and air.
inline constexpr double kLeadPoisson = 0.3;
inline constexpr double kLeadDensity = 1.0e-9;

// The deck, its sets and materials named as text/model_groups.h says.
std::string DeckText(const BoardDescription& board, const std::vector<ModelPart>& parts,
                     const std::string& origin);

}  // namespace tqs::layout
