// A part's closed footprint on its board face: which face nodes it holds, the area each of them
// stands for, and which footprints a node lies in. Measures taken over a footprint (a fitted board
// plane, a mean stress, a mean curvature) weigh each node by its area, so that they describe the
// footprint and not the mesh: a mesh graded finer at the outline, or split along it, moves an
// unweighted mean towards the nodes it crowds together.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/box_grid.h"
#include "geometry/component.h"
#include "geometry/point.h"

namespace tqs {

// Whether (x, y) lies in the closed box: inside it, or on its edges within the tolerance in force
// (tqs::Tolerance). A mesh split along a part's outline puts nodes on the outline itself; an
// open box, as the specified selection uses, leaves all of them out.
bool InClosedFootprint(const TQS_BBox& box, double x, double y);

// The area each point stands for in the board plane: its Voronoi cell (the points of the plane
// nearer to it than to any other point) clipped to `region`, which is first widened to hold every
// point. x and y are used, z is not. Points that coincide in x and y share their cell equally.
// The weights add up to the region's area. Over a uniform grid this gives the interior nodes one
// cell each, the nodes on an edge half and those at a corner a quarter: the trapezoidal rule.
std::vector<double> AreaWeights(const std::vector<TQS_Point>& points, const TQS_BBox& region);

// The box of the points in x and y; an empty box at the origin for no points.
TQS_BBox ExtentOf(const std::vector<TQS_Point>& points);

// Which of a list of closed footprints hold a point, through a grid over them.
class FootprintIndex {
 public:
  FootprintIndex() = default;
  explicit FootprintIndex(std::vector<TQS_BBox> footprints);

  // The footprints (their positions in the list) whose closed box holds (x, y), ascending.
  // The reference stays valid until the next call.
  const std::vector<int>& Holding(double x, double y);
  std::size_t size() const { return footprints_.size(); }

 private:
  std::vector<TQS_BBox> footprints_;
  BoxGrid grid_;
  std::vector<int> found_;
};

}  // namespace tqs
