// Footprints that meet the board's edge. A body that reaches beyond the edge, as an edge
// connector's does, stands on its part over the board cut flush with the edge; the outline is
// split where such a footprint meets it, so that footprint and board share the edge's curves.
#pragma once

#include <optional>
#include <vector>

#include "layout/contour.h"
#include "layout/plane_shapes.h"

namespace tqs::layout {

// A point on a straight side of the outline: the side, and how far along it, from 0 at its
// first corner to 1 at the next.
struct EdgeContact {
  std::size_t side = 0;
  double along = 0.0;
};

// How close to a side a point lies on it.
inline constexpr double kOnEdge = 1e-7;

// Where each corner of `footprint` lies on a straight side of `shape`; empty for a corner that
// does not. A corner of the outline is taken on the first straight side it ends, at 0 or 1.
std::vector<std::optional<EdgeContact>> EdgeContacts(const Contour& shape,
                                                     const Polygon& footprint);

// Whether the sides a–b and the side `side` of `shape` are one line: both ends on it.
bool AlongSide(const Contour& shape, std::size_t side, Point2 a, Point2 b);

}  // namespace tqs::layout
