// The cells into which footprints on the two faces of a board divide its plan where they overlap.
// Each face is split only by its own side's footprints, but the board between the faces is one
// extrusion of one plan: where a top and a bottom footprint overlap, the plan is cut along both
// outlines, so that each footprint is a union of cells and board and parts still share nodes.
#pragma once

#include <cstddef>
#include <vector>

#include "layout/plane_shapes.h"

namespace tqs::layout {

struct FaceCells {
  // A straight side between two of `points`.
  struct Edge {
    int a = 0, b = 0;
  };
  // A closed chain of edges: entry k is edge k − 1 run from a to b for k > 0, from b to a for
  // k < 0.
  using Loop = std::vector<int>;
  struct Cell {
    Loop outer;               // counter-clockwise
    std::vector<Loop> holes;  // other pieces of the plan lying wholly inside it
    std::vector<int> owners;  // the shapes it belongs to, in their order
  };

  std::vector<Point2> points;
  std::vector<Edge> edges;
  std::vector<Cell> cells;
  // The outer boundary of each connected piece that no cell holds: the holes the pieces make in
  // the rest of the board face.
  std::vector<Loop> outlines;
  // Pieces of the plan enclosed by the shapes but in none of them: board face cut off from the
  // rest.
  int enclosed = 0;
  // The least distance between a point and an edge that does not end at it: how narrow the
  // thinnest cell or gap is.
  double narrowest = 0.0;
  // Whether an outline or a cell's boundary passes through one of its points twice (shapes
  // meeting at a corner only), which a curve loop cannot follow.
  bool pinched = false;
};

// Points closer than this are one.
constexpr double kCellSnap = 1e-6;
// Where footprints of the two sides overlap, no cell and no gap between their outlines may be
// narrower than this, so that the mesh need not shrink far below the footprints' own size.
constexpr double kNarrowestCell = 0.1;

// The cells of the union of `shapes` (convex polygons, counter-clockwise), cut along every side of
// each.
FaceCells DivideFace(const std::vector<const Polygon*>& shapes);

// The footprints that overlap or touch a footprint of the other side, gathered with everything
// they so reach: each group in ascending order, the groups in the order of their first members.
// `bottom[i]` tells footprint i's side.
std::vector<std::vector<std::size_t>> OverlapGroups(const std::vector<const Polygon*>& footprints,
                                                    const std::vector<bool>& bottom);

}  // namespace tqs::layout
