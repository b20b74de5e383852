// The pairs of shapes in the board plane that come near each other, found through a grid over
// their boxes, so that checking every feature of a board against its neighbours takes time in
// proportion to the number of features rather than to its square.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "layout/plane_shapes.h"

namespace tqs::layout {

// Every pair (i, j), i < j, of the polygons whose boxes lie within `reach` of each other, in
// ascending order; the pairs whose polygons come that near are among them.
std::vector<std::pair<std::size_t, std::size_t>> NearPairs(
    const std::vector<const Polygon*>& shapes, double reach);

}  // namespace tqs::layout
