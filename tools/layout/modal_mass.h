// The participation factors of a solved board from its own mesh and densities, for meshes whose
// factors ccx prints wrong (incompatible-mode bricks, whose internal freedoms it counts).
#pragma once

#include <string>

#include "tqsolver/modal_participation.h"

namespace tqs::layout {

// Γᵢ = φᵢᵀ M r = Σₙ φᵢ(n)·mₙ, with mₙ = ∫ρ Nₙ dV the row sums of the consistent mass matrix of
// the first-order solids of `meshInp` (8-node bricks, 6-node wedges, 4-node tetrahedra) (the
// densities from the materials and solid sections of `deckInp`), and φᵢ the mass-normalised shapes
// of `analysisDir`'s displacement files. The effective masses are Γᵢ², the total mass the largest,
// over x, y and z, of the nodes' masses that the deck's supports leave free in that direction. The
// frequencies come from `modes`, whose gamma and masses are replaced. False with `error` set when a
// file cannot be read or a mesh holds other elements.
bool ParticipationFromMesh(const std::string& meshInp, const std::string& deckInp,
                           const std::string& analysisDir, TQS_ModalParticipation& modes,
                           std::string& error);

}  // namespace tqs::layout
