// Shapes in the board plane: polygons, their containment, overlap and clearance.
#pragma once

#include <vector>

namespace tqs::layout {

struct Point2 {
  double x = 0.0;
  double y = 0.0;
};

using Polygon = std::vector<Point2>;

// The cosine and sine of a turn by `degrees`, exact for quarter turns.
struct Turn {
  double c = 1.0, s = 0.0;
};
Turn TurnOf(double degrees);

// Twice the signed area: positive when the points run counter-clockwise.
double SignedArea2(const Polygon& p);

// The rectangle's corners, counter-clockwise from (x0, y0).
Polygon Rectangle(double x0, double y0, double x1, double y1);

// A polygon round the circle: `sides` corners on a slightly larger circle, so that the circle
// lies inside it.
Polygon CircleHull(Point2 centre, double radius, int sides = 16);

// Whether q lies inside the polygon or on its boundary.
bool Contains(const Polygon& p, Point2 q);

// The least distance from q to the segment a–b.
double SegmentDistance(Point2 q, Point2 a, Point2 b);

// The least distance from q to the polygon's boundary.
double BoundaryDistance(const Polygon& p, Point2 q);

// Whether every corner of `inner` lies in `outer`, at least `clearance` from its boundary.
// Exact for convex `inner` inside any `outer` whose sides do not cut it.
bool LiesWithin(const Polygon& outer, const Polygon& inner, double clearance);

// The least distance between two polygons, 0 when they overlap or touch.
double Gap(const Polygon& a, const Polygon& b);

// The part of convex `inner` that lies at least `inset` inside each side of `outer` that it
// crosses or comes within `inset` of: what of a body reaching beyond the board's edge lies over
// the board. Where `outer` is not convex round it, less than all of that; empty when nothing is
// left.
Polygon ClipInside(const Polygon& outer, const Polygon& inner, double inset);

}  // namespace tqs::layout
