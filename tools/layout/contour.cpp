// Arcs through three points, their polygons and the direction of contours.
#include "layout/contour.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tqs::layout {

namespace {

// An arc is drawn with at most this many chords, however large its radius; with the chord
// error above that covers arcs of any radius a board has.
constexpr int kMaxChords = 4096;

double Cross(Point2 o, Point2 a, Point2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

}  // namespace

Contour Contour::Straight(Polygon corners) {
  Contour c;
  c.through.assign(corners.size(), std::nullopt);
  c.corners = std::move(corners);
  return c;
}

Contour Contour::Circle(Point2 centre, double radius) {
  Contour c;
  c.corners = {{centre.x + radius, centre.y}, {centre.x - radius, centre.y}};
  c.through = {Point2{centre.x, centre.y + radius}, Point2{centre.x, centre.y - radius}};
  return c;
}

bool Contour::HasArcs() const {
  return std::any_of(through.begin(), through.end(), [](const auto& t) { return t.has_value(); });
}

std::optional<Circle2> CircleThrough(Point2 a, Point2 m, Point2 b) {
  const double d = 2.0 * Cross(a, m, b);
  const double span = std::max({std::hypot(m.x - a.x, m.y - a.y), std::hypot(b.x - m.x, b.y - m.y),
                                std::hypot(b.x - a.x, b.y - a.y)});
  // Three points within a nanometre of one line: a straight side.
  if (!(span > 0.0) || std::abs(d) / 2.0 / span < 1e-6) return std::nullopt;
  const double a2 = a.x * a.x + a.y * a.y, m2 = m.x * m.x + m.y * m.y, b2 = b.x * b.x + b.y * b.y;
  const Point2 c{(a2 * (m.y - b.y) + m2 * (b.y - a.y) + b2 * (a.y - m.y)) / d,
                 (a2 * (b.x - m.x) + m2 * (a.x - b.x) + b2 * (m.x - a.x)) / d};
  const double r = std::hypot(a.x - c.x, a.y - c.y);
  if (!std::isfinite(r)) return std::nullopt;
  return Circle2{c, r};
}

std::vector<Point2> ArcPoints(Point2 a, Point2 m, Point2 b, double chordError) {
  const auto circle = CircleThrough(a, m, b);
  if (!circle) return {b};
  const Point2 c = circle->centre;
  const double r = circle->radius;
  const double start = std::atan2(a.y - c.y, a.x - c.x);
  const auto sweepTo = [&](Point2 q, bool ccw) {
    double s = std::atan2(q.y - c.y, q.x - c.x) - start;
    const double turn = 2.0 * std::numbers::pi;
    if (ccw) {
      while (s <= 0.0) s += turn;
    } else {
      while (s >= 0.0) s -= turn;
    }
    return s;
  };
  const bool ccw = Cross(a, m, b) > 0.0;
  const double sweep = sweepTo(b, ccw);
  const double step = r > chordError ? 2.0 * std::acos(1.0 - chordError / r) : std::numbers::pi;
  const int chords = std::clamp(static_cast<int>(std::ceil(std::abs(sweep) / step)), 2, kMaxChords);
  std::vector<Point2> points;
  for (int i = 1; i < chords; ++i) {
    const double t = start + sweep * i / chords;
    points.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
  }
  points.push_back(b);
  return points;
}

Polygon Polygonise(const Contour& contour, double chordError) {
  Polygon p;
  const std::size_t n = contour.corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Point2 a = contour.corners[i];
    p.push_back(a);
    if (i < contour.through.size() && contour.through[i]) {
      auto arc = ArcPoints(a, *contour.through[i], contour.corners[(i + 1) % n], chordError);
      arc.pop_back();  // the next corner
      p.insert(p.end(), arc.begin(), arc.end());
    }
  }
  return p;
}

Contour Reversed(const Contour& contour) {
  Contour r;
  const std::size_t n = contour.corners.size();
  if (n == 0) return r;
  // Corner 0 stays; corner i becomes corner n - i, and side i (corner i to i + 1) side n - 1 - i.
  r.corners.push_back(contour.corners[0]);
  for (std::size_t i = n - 1; i > 0; --i) r.corners.push_back(contour.corners[i]);
  r.through.assign(n, std::nullopt);
  for (std::size_t i = 0; i < n && i < contour.through.size(); ++i) {
    r.through[n - 1 - i] = contour.through[i];
  }
  return r;
}

Contour CounterClockwise(const Contour& contour) {
  return SignedArea2(Polygonise(contour)) < 0.0 ? Reversed(contour) : contour;
}

}  // namespace tqs::layout
