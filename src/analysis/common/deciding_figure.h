// The figure an analysis graded a part by in one mode, placed among the analysis's band limits,
// and the choice of the part's deciding and nearest figures: one rule for every analysis.
#pragma once

#include <span>

#include "tqsolver/deciding_figures.h"

namespace tqs {

// A figure graded against `limits`, the lower bounds of bands 1, 2, ... in falling order: its
// band is the first limit it reaches (at or above), 0 below them all; `strict` counts a figure
// equal to a limit as below it, as the transition analysis's "greater than CBAL" does. The nearest
// limit is the one with the smallest relative distance; the first of equal ones.
TQS_ModeFigure PlaceFigure(int sfid, double figure, int node, std::span<const double> limits,
                           bool strict = false);

// Sets `deciding` (the largest figure, the first of equal ones) and `nearest` (the smallest
// |distance|, the first of equal ones) of a part whose modes are filled in.
void ChooseFigures(TQS_PartFigures& part);

}  // namespace tqs
