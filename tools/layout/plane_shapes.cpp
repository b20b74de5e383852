// Containment, distance and overlap of polygons in the board plane.
#include "layout/plane_shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace tqs::layout {

namespace {

// Twice the signed area of the triangle o, a, b, positive when b is left of the line from o to a:
// (0, 0), (2, 0), (1, 3) give 6. Divided by the length 2 it is b's distance from the line, 3.
double Cross(Point2 o, Point2 a, Point2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// True only for a proper crossing. Segments that merely touch or lie on one line give false; Gap
// finds those by distance.
bool SegmentsCross(Point2 a, Point2 b, Point2 c, Point2 d) {
  const double d1 = Cross(c, d, a), d2 = Cross(c, d, b);
  const double d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 &&
         d4 != 0;
}

// The part of `p` on the left of the line from a to b, at least `inset` from it.
Polygon LeftOf(const Polygon& p, Point2 a, Point2 b, double inset) {
  // a and b must differ, or the division below has no meaning.
  const double length = std::hypot(b.x - a.x, b.y - a.y);
  const auto side = [&](Point2 q) { return Cross(a, b, q) / length - inset; };
  Polygon kept;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point2 q = p[i], r = p[(i + 1) % p.size()];
    const double sq = side(q), sr = side(r);
    if (sq >= 0) kept.push_back(q);
    if ((sq >= 0) != (sr >= 0)) {
      // The signs differ here, so the divisor is never 0: distances 3 and −1 put the cut at t =
      // 3/4 of the way from q to r.
      const double t = sq / (sq - sr);
      kept.push_back({q.x + t * (r.x - q.x), q.y + t * (r.y - q.y)});
    }
  }
  return kept;
}

}  // namespace

double SegmentDistance(Point2 q, Point2 a, Point2 b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  // A segment of no length is treated as the point a.
  double t = len2 > 0.0 ? ((q.x - a.x) * dx + (q.y - a.y) * dy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy));
}

Turn TurnOf(double degrees) {
  // fmod keeps the sign, so 360 is added and the remainder taken again: −90 becomes 270, and 720
  // becomes 0.
  const double turned = std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
  // Quarter turns are given exactly, because cos(π/2) in floating point is not quite 0 and would
  // tilt a rectangle's sides.
  if (turned == 0.0) return {1.0, 0.0};
  if (turned == 90.0) return {0.0, 1.0};
  if (turned == 180.0) return {-1.0, 0.0};
  if (turned == 270.0) return {0.0, -1.0};
  const double r = turned * std::numbers::pi / 180.0;
  return {std::cos(r), std::sin(r)};
}

// Twice the area, positive when the corners run counter-clockwise: the rectangle (0, 0) to (2, 1)
// gives 4.
double SignedArea2(const Polygon& p) {
  double sum = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Point2& a = p[i];
    const Point2& b = p[(i + 1) % p.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

Polygon Rectangle(double x0, double y0, double x1, double y1) {
  return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

Polygon CircleHull(Point2 centre, double radius, int sides) {
  // Widened so that the sides, not the corners, touch the circle and the polygon encloses it: four
  // sides round radius 1 need corners at 1.414. Needs at least three sides.
  const double r = radius / std::cos(std::numbers::pi / sides);
  Polygon hull;
  for (int i = 0; i < sides; ++i) {
    const double a = 2.0 * std::numbers::pi * i / sides;
    hull.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return hull;
}

bool Contains(const Polygon& p, Point2 q) {
  // Points on the edge count as inside. They are settled first, because rounding makes the ray
  // test below unreliable there.
  if (BoundaryDistance(p, q) < 1e-9) return true;
  bool inside = false;
  for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    // Comparing with > on both ends counts a corner at the ray's height once, and passes over
    // level edges, whose division would be by 0.
    if ((p[i].y > q.y) != (p[j].y > q.y) &&
        q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x) {
      inside = !inside;
    }
  }
  return inside;
}

double BoundaryDistance(const Polygon& p, Point2 q) {
  double d = std::numeric_limits<double>::infinity();
  for (std::size_t i = 0; i < p.size(); ++i) {
    d = std::min(d, SegmentDistance(q, p[i], p[(i + 1) % p.size()]));
  }
  return d;
}

bool LiesWithin(const Polygon& outer, const Polygon& inner, double clearance) {
  for (const Point2& q : inner) {
    if (!Contains(outer, q) || BoundaryDistance(outer, q) < clearance) return false;
  }
  // Corners alone do not settle it when outer is concave: a triangle may have its corners in both
  // arms of an L while the L's inner corner lies inside it. A corner that only touches is allowed.
  for (const Point2& q : outer) {
    if (Contains(inner, q) && BoundaryDistance(inner, q) > 1e-9) return false;
  }
  return true;
}

double Gap(const Polygon& a, const Polygon& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t j = 0; j < b.size(); ++j) {
      if (SegmentsCross(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return 0.0;
    }
  }
  // With no sides crossing, one corner tells whether a polygon lies in the other. Both must have
  // corners.
  if (Contains(a, b.front()) || Contains(b, a.front())) return 0.0;
  double d = std::numeric_limits<double>::infinity();
  // Between separate polygons the shortest distance always ends at a corner of one of them, so
  // both directions are needed.
  for (const Point2& q : a) d = std::min(d, BoundaryDistance(b, q));
  for (const Point2& q : b) d = std::min(d, BoundaryDistance(a, q));
  return d;
}

Polygon ClipInside(const Polygon& outer, const Polygon& inner, double inset) {
  const bool counterClockwise = SignedArea2(outer) > 0;
  Polygon kept = inner;
  for (std::size_t i = 0; i < outer.size() && kept.size() >= 3; ++i) {
    Point2 a = outer[i], b = outer[(i + 1) % outer.size()];
    // LeftOf keeps the left side, which is the inside only when outer runs counter-clockwise.
    if (!counterClockwise) std::swap(a, b);
    // Only the sides that the shape crosses or comes near cut it.
    bool near = false;
    for (std::size_t k = 0; k < inner.size() && !near; ++k) {
      const Point2 q = inner[k], r = inner[(k + 1) % inner.size()];
      // Cutting along every side would be wrong for a concave outer, where the extended line of a
      // distant side can pass through a shape that lies well inside.
      near = SegmentsCross(a, b, q, r) || SegmentDistance(q, a, b) < inset ||
             SegmentDistance(a, q, r) < inset || SegmentDistance(b, q, r) < inset;
    }
    if (near) kept = LeftOf(kept, a, b, inset);
  }
  // Fewer than three corners enclose no area, so nothing is left.
  return kept.size() >= 3 ? kept : Polygon{};
}

}  // namespace tqs::layout
