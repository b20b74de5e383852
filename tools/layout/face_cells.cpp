// Cutting the plan along the sides of overlapping shapes: every crossing becomes a point, every
// side a chain of edges between the points on it, and the faces of that planar graph, traced with
// their interior on the left, the cells.
#include "layout/face_cells.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <optional>
#include <utility>

#include "layout/near_pairs.h"

namespace tqs::layout {

namespace {

// Splits overlapping polygons into cells and sorts footprints into the groups that need such
// splitting. DivideFace first collects corners and crossings in a PlanGraph, and only then turns
// the sides into edges, since a side is cut just at the points known by then. It takes over the
// graph's points and edges, traces closed walks along them, and tells cells from outer boundaries
// by the sign of their area. OverlapGroups runs apart from this and shares only the union-find in
// Root; the geometry writer calls it first and passes each group to DivideFace.
double Cross(Point2 a, Point2 b) { return a.x * b.y - a.y * b.x; }
Point2 Minus(Point2 a, Point2 b) { return {a.x - b.x, a.y - b.y}; }

// Where along the segment a–b the point nearest q lies, from 0 at a to 1 at b.
double Along(Point2 q, Point2 a, Point2 b) {
  const Point2 d = Minus(b, a);
  const double length2 = d.x * d.x + d.y * d.y;
  // The result is not clamped: a point slightly past an end gives a value just below 0 or above 1,
  // which still sorts correctly. A segment of no length gives 0 instead of dividing by zero.
  return length2 > 0 ? ((q.x - a.x) * d.x + (q.y - a.y) * d.y) / length2 : 0.0;
}

class PlanGraph {
 public:
  // Gives the index of the first stored point within kCellSnap, or stores q as a new one. Corners
  // and crossings that coincide thus share one index, which is what joins different shapes in the
  // graph.
  int Add(Point2 q) {
    for (std::size_t i = 0; i < points_.size(); ++i) {
      if (std::hypot(points_[i].x - q.x, points_[i].y - q.y) <= kCellSnap) {
        return static_cast<int>(i);
      }
    }
    points_.push_back(q);
    return static_cast<int>(points_.size() - 1);
  }

  // The side a–b as edges between the points that lie on it, in order along it.
  void AddSide(Point2 a, Point2 b) {
    std::vector<std::pair<double, int>> on;
    for (std::size_t i = 0; i < points_.size(); ++i) {
      if (SegmentDistance(points_[i], a, b) <= kCellSnap) {
        on.emplace_back(Along(points_[i], a, b), i);
      }
    }
    std::sort(on.begin(), on.end());
    for (std::size_t k = 1; k < on.size(); ++k) {
      const int from = on[k - 1].second, to = on[k].second;
      if (from == to) continue;
      // The key ignores direction, so a side that a second shape runs the other way, 7 to 3 after
      // 3 to 7, finds the edge already there. That edge keeps the direction it was first given.
      const auto key = std::minmax(from, to);
      if (edgeOf_.emplace(key, static_cast<int>(edges_.size())).second) {
        edges_.push_back({from, to});
      }
    }
  }

  std::vector<Point2>& Points() { return points_; }
  std::vector<FaceCells::Edge>& Edges() { return edges_; }

 private:
  std::vector<Point2> points_;
  std::vector<FaceCells::Edge> edges_;
  std::map<std::pair<int, int>, int> edgeOf_;
};

// The crossing of the segments a–b and c–d, when they cross or touch away from being parallel.
std::optional<Point2> Crossing(Point2 a, Point2 b, Point2 c, Point2 d) {
  const Point2 r = Minus(b, a), s = Minus(d, c);
  const double rs = Cross(r, s);
  const double lengths = std::hypot(r.x, r.y) * std::hypot(s.x, s.y);
  // Compares the sine of the angle between the segments with 1e-12, whatever their lengths; the
  // negated test also turns away segments of no length. Collinear overlapping sides need no
  // crossing, as their corners are already points and AddSide cuts both sides there.
  if (!(std::abs(rs) > 1e-12 * lengths)) return std::nullopt;
  const Point2 ca = Minus(c, a);
  // The places of the crossing along a–b and c–d. For (0,0)–(10,0) and (4,-2)–(4,3), rs is 50, t
  // is 20 / 50 = 0.4 and u is 0.4, so the crossing is (4, 0).
  const double t = Cross(ca, s) / rs;
  const double u = Cross(ca, r) / rs;
  // The snap distance as a fraction of each segment, so that a side ending just short of another
  // still meets it.
  const double slackT = kCellSnap / std::hypot(r.x, r.y);
  const double slackU = kCellSnap / std::hypot(s.x, s.y);
  if (t < -slackT || t > 1 + slackT || u < -slackU || u > 1 + slackU) return std::nullopt;
  return Point2{a.x + t * r.x, a.y + t * r.y};
}

// Finds the representative of i's set, halving the path on the way so that later lookups are
// short.
std::size_t Root(std::vector<std::size_t>& parent, std::size_t i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

FaceCells DivideFace(const std::vector<const Polygon*>& shapes) {
  PlanGraph graph;
  struct Side {
    Point2 a, b;
    std::size_t shape;
  };
  std::vector<Side> sides;
  for (std::size_t s = 0; s < shapes.size(); ++s) {
    const Polygon& p = *shapes[s];
    for (std::size_t i = 0; i < p.size(); ++i) {
      graph.Add(p[i]);
      sides.push_back({p[i], p[(i + 1) % p.size()], s});
    }
  }
  for (std::size_t i = 0; i < sides.size(); ++i) {
    for (std::size_t j = i + 1; j < sides.size(); ++j) {
      // Sides of one convex polygon meet only at its corners, which are points already.
      if (sides[i].shape == sides[j].shape) continue;
      if (const auto q = Crossing(sides[i].a, sides[i].b, sides[j].a, sides[j].b)) graph.Add(*q);
    }
  }
  for (const Side& s : sides) graph.AddSide(s.a, s.b);

  FaceCells result;
  result.points = std::move(graph.Points());
  result.edges = std::move(graph.Edges());
  const auto& points = result.points;
  const auto& edges = result.edges;

  // Half-edge h runs along edge h / 2, from a to b when h is even. At each point the half-edges
  // leaving it, counter-clockwise.
  const auto from = [&](std::size_t h) { return h % 2 ? edges[h / 2].b : edges[h / 2].a; };
  const auto to = [&](std::size_t h) { return h % 2 ? edges[h / 2].a : edges[h / 2].b; };
  const auto angle = [&](std::size_t h) {
    const Point2 d =
        Minus(points[static_cast<std::size_t>(to(h))], points[static_cast<std::size_t>(from(h))]);
    return std::atan2(d.y, d.x);
  };
  std::vector<std::vector<std::size_t>> leaving(points.size());
  for (std::size_t h = 0; h < 2 * edges.size(); ++h) {
    leaving[static_cast<std::size_t>(from(h))].push_back(h);
  }
  std::vector<std::size_t> slot(2 * edges.size());
  for (auto& around : leaving) {
    std::sort(around.begin(), around.end(),
              [&](std::size_t x, std::size_t y) { return angle(x) < angle(y); });
    for (std::size_t k = 0; k < around.size(); ++k) slot[around[k]] = k;
  }
  // With the face on its left, a walk turns at each point onto the half-edge leaving it just
  // clockwise of the way back.
  const auto next = [&](std::size_t h) {
    const auto& around = leaving[static_cast<std::size_t>(to(h))];
    // h ^ 1 is the same edge run the other way, so it leaves the point where h arrives. Arriving
    // eastward at a four-way crossing, the way back points west; the entry before it
    // counter-clockwise is north, a left turn. Adding the size before subtracting 1 keeps slot 0
    // from wrapping below zero.
    const std::size_t back = slot[h ^ 1];
    return around[(back + around.size() - 1) % around.size()];
  };

  // Joins points linked by edges, so that each connected piece of the plan has one root.
  std::vector<std::size_t> parent(points.size());
  std::iota(parent.begin(), parent.end(), 0);
  for (const FaceCells::Edge& e : edges) {
    parent[Root(parent, static_cast<std::size_t>(e.a))] =
        Root(parent, static_cast<std::size_t>(e.b));
  }

  struct Walk {
    FaceCells::Loop loop;
    std::vector<int> corners;
    double area2 = 0.0;
    std::size_t component = 0;
  };
  std::vector<Walk> faces, boundaries;
  std::vector<bool> walked(2 * edges.size(), false);
  for (std::size_t start = 0; start < walked.size(); ++start) {
    if (walked[start]) continue;
    Walk w;
    for (std::size_t h = start; !walked[h]; h = next(h)) {
      walked[h] = true;
      // Edges count from 1 in a loop because 0 could carry no sign: half-edge 5 is edge 2 run
      // backwards, written -3.
      const int edge = static_cast<int>(h / 2) + 1;
      w.loop.push_back(h % 2 ? -edge : edge);
      w.corners.push_back(from(h));
      // Sums to twice the signed area: positive for a face walked counter-clockwise, negative for
      // the clockwise walk round the outside of a piece.
      w.area2 +=
          Cross(points[static_cast<std::size_t>(from(h))], points[static_cast<std::size_t>(to(h))]);
    }
    std::vector<int> sorted = w.corners;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) result.pinched = true;
    w.component = Root(parent, static_cast<std::size_t>(w.corners.front()));
    (w.area2 > 0 ? faces : boundaries).push_back(std::move(w));
  }

  const auto polygon = [&](const Walk& w) {
    Polygon p;
    for (int c : w.corners) p.push_back(points[static_cast<std::size_t>(c)]);
    return p;
  };
  std::vector<Polygon> facePolygons;
  for (const Walk& f : faces) facePolygons.push_back(polygon(f));
  std::vector<FaceCells::Cell> cells(faces.size());
  for (std::size_t i = 0; i < faces.size(); ++i) cells[i].outer = faces[i].loop;
  // A piece wholly inside a face of another piece is a hole of the smallest such face.
  for (const Walk& b : boundaries) {
    const Point2 q = points[static_cast<std::size_t>(b.corners.front())];
    std::optional<std::size_t> inside;
    for (std::size_t i = 0; i < faces.size(); ++i) {
      // Faces of the boundary's own piece are passed over, since the corner tested lies on that
      // piece itself.
      if (faces[i].component == b.component || !Contains(facePolygons[i], q)) continue;
      if (!inside || faces[i].area2 < faces[*inside].area2) inside = i;
    }
    (inside ? cells[*inside].holes : result.outlines).push_back(b.loop);
  }
  // Who owns a cell is seen just inside its first side, where no hole can lie.
  for (std::size_t i = 0; i < faces.size(); ++i) {
    // Turns the signed entry back into its half-edge: -3 gives (3 - 1) * 2 + 1 = 5.
    const std::size_t h0 = static_cast<std::size_t>(std::abs(faces[i].loop.front()) - 1) * 2 +
                           (faces[i].loop.front() < 0 ? 1 : 0);
    const Point2 a = points[static_cast<std::size_t>(from(h0))];
    const Point2 b = points[static_cast<std::size_t>(to(h0))];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // The step inwards is 1e-4, or a tenth of the side if that is less, divided by the length
    // because the direction below is not normalised. For (0,0)–(10,0) it is 1e-5, and the probe is
    // (5, 0.0001), left of the side and so within the cell.
    const double in = std::min(1e-4, 0.1 * length) / length;
    const Point2 probe{(a.x + b.x) / 2 - (b.y - a.y) * in, (a.y + b.y) / 2 + (b.x - a.x) * in};
    for (std::size_t s = 0; s < shapes.size(); ++s) {
      if (Contains(*shapes[s], probe)) cells[i].owners.push_back(static_cast<int>(s));
    }
    if (cells[i].owners.empty()) {
      // A face in no shape is only counted; its loop and any holes assigned to it are left out of
      // the result.
      ++result.enclosed;
    } else {
      result.cells.push_back(std::move(cells[i]));
    }
  }

  result.narrowest = INFINITY;
  for (std::size_t p = 0; p < points.size(); ++p) {
    for (const FaceCells::Edge& e : edges) {
      // An edge's own ends are at distance zero and would hide every real gap.
      if (e.a == static_cast<int>(p) || e.b == static_cast<int>(p)) continue;
      result.narrowest = std::min(result.narrowest,
                                  SegmentDistance(points[p], points[static_cast<std::size_t>(e.a)],
                                                  points[static_cast<std::size_t>(e.b)]));
    }
  }
  return result;
}

std::vector<std::vector<std::size_t>> OverlapGroups(const std::vector<const Polygon*>& footprints,
                                                    const std::vector<bool>& bottom) {
  std::vector<std::size_t> parent(footprints.size());
  std::iota(parent.begin(), parent.end(), 0);
  std::vector<bool> grouped(footprints.size(), false);
  for (const auto& [i, j] : NearPairs(footprints, kCellSnap)) {
    // Only footprints of opposite sides link directly, but links chain: if top 0 and top 2 both
    // touch bottom 1, all three form one group.
    if (bottom[i] == bottom[j] || Gap(*footprints[i], *footprints[j]) > kCellSnap) continue;
    parent[Root(parent, i)] = Root(parent, j);
    grouped[i] = grouped[j] = true;
  }
  std::map<std::size_t, std::size_t> groupOfRoot;
  std::vector<std::vector<std::size_t>> groups;
  for (std::size_t i = 0; i < footprints.size(); ++i) {
    if (!grouped[i]) continue;
    // A root gets its group number when its lowest member comes up, which gives the promised
    // order. The geometry writer relies on it, writing a group's cells when it reaches the group's
    // first member.
    const auto [it, fresh] = groupOfRoot.emplace(Root(parent, i), groups.size());
    if (fresh) groups.emplace_back();
    groups[it->second].push_back(i);
  }
  return groups;
}

}  // namespace tqs::layout
