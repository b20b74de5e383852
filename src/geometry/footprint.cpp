// Closed footprints, the area weights of their nodes (clipped Voronoi cells) and the index that
// finds the footprints holding a node.
#include "geometry/footprint.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/tolerance.h"

namespace tqs {
namespace {

struct XY {
  double x, y;
};

// Keeps the part of the convex polygon where (q - p) . d <= limit: the side of the bisector of p
// and p + d that holds p, for limit = |d|^2 / 2.
void Clip(std::vector<XY>& poly, const XY& p, const XY& d, double limit, std::vector<XY>& out) {
  out.clear();
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const XY& a = poly[i];
    const XY& b = poly[(i + 1) % n];
    const double fa = (a.x - p.x) * d.x + (a.y - p.y) * d.y - limit;
    const double fb = (b.x - p.x) * d.x + (b.y - p.y) * d.y - limit;
    if (fa <= 0) out.push_back(a);
    if ((fa < 0 && fb > 0) || (fa > 0 && fb < 0)) {
      const double t = fa / (fa - fb);
      out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
    }
  }
  poly.swap(out);
}

double Area(const std::vector<XY>& poly) {
  double twice = 0;
  for (std::size_t i = 0, n = poly.size(); i < n; ++i) {
    const XY& a = poly[i];
    const XY& b = poly[(i + 1) % n];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::fabs(twice) / 2;
}

double FarthestSquared(const std::vector<XY>& poly, const XY& p) {
  double far = 0;
  for (const XY& q : poly)
    far = std::max(far, (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
  return far;
}

}  // namespace

bool InClosedFootprint(const TQS_BBox& box, double x, double y) {
  const double e = Tolerance();
  return box.minX - e < x && x < box.maxX + e && box.minY - e < y && y < box.maxY + e;
}

TQS_BBox ExtentOf(const std::vector<TQS_Point>& points) {
  if (points.empty()) return {};
  TQS_BBox box{points[0].GetX(), points[0].GetX(), points[0].GetY(), points[0].GetY()};
  for (const TQS_Point& p : points) {
    box.minX = std::min(box.minX, p.GetX());
    box.maxX = std::max(box.maxX, p.GetX());
    box.minY = std::min(box.minY, p.GetY());
    box.maxY = std::max(box.maxY, p.GetY());
  }
  return box;
}

std::vector<double> AreaWeights(const std::vector<TQS_Point>& points, const TQS_BBox& region) {
  std::vector<double> weights(points.size(), 0.0);
  if (points.empty()) return weights;
  const TQS_BBox extent = ExtentOf(points);
  const TQS_BBox box{std::min(region.minX, extent.minX), std::max(region.maxX, extent.maxX),
                     std::min(region.minY, extent.minY), std::max(region.maxY, extent.maxY)};
  const double w = box.maxX - box.minX, h = box.maxY - box.minY;
  if (!std::isfinite(w) || !std::isfinite(h)) return weights;
  // Points closer than this in x and y count as one place.
  const double same = 1e-12 * std::max({w, h, 1.0});

  // A grid of about one point per cell, searched ring by ring outwards from a point's cell: once
  // a ring lies farther than twice the cell's farthest corner, no point beyond it can cut it.
  const double n = static_cast<double>(points.size());
  const double cell = std::max({std::sqrt(w * h / n), std::max(w, h) / n, same});
  const auto cols = static_cast<long>(std::min(w / cell, n)) + 1;
  const auto rows = static_cast<long>(std::min(h / cell, n)) + 1;
  const auto colOf = [&](double x) {
    return std::clamp(static_cast<long>((x - box.minX) / cell), 0L, cols - 1);
  };
  const auto rowOf = [&](double y) {
    return std::clamp(static_cast<long>((y - box.minY) / cell), 0L, rows - 1);
  };
  std::vector<std::vector<std::size_t>> grid(static_cast<std::size_t>(cols * rows));
  for (std::size_t i = 0; i < points.size(); ++i)
    grid[static_cast<std::size_t>(rowOf(points[i].GetY()) * cols + colOf(points[i].GetX()))]
        .push_back(i);

  std::vector<XY> poly, scratch;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const XY p{points[i].GetX(), points[i].GetY()};
    poly = {{box.minX, box.minY}, {box.maxX, box.minY}, {box.maxX, box.maxY}, {box.minX, box.maxY}};
    int sharing = 1;
    const long c0 = colOf(p.x), r0 = rowOf(p.y);
    for (long ring = 0;; ++ring) {
      for (long r = r0 - ring; r <= r0 + ring; ++r) {
        if (r < 0 || r >= rows) continue;
        const bool edgeRow = r == r0 - ring || r == r0 + ring;
        for (long c = c0 - ring; c <= c0 + ring; c += (edgeRow || ring == 0) ? 1 : 2 * ring) {
          if (c < 0 || c >= cols) continue;
          for (const std::size_t j : grid[static_cast<std::size_t>(r * cols + c)]) {
            if (j == i) continue;
            const XY d{points[j].GetX() - p.x, points[j].GetY() - p.y};
            if (std::fabs(d.x) <= same && std::fabs(d.y) <= same) {
              ++sharing;
              continue;
            }
            Clip(poly, p, d, (d.x * d.x + d.y * d.y) / 2, scratch);
          }
        }
      }
      const double reach = static_cast<double>(ring) * cell;
      const bool past = ring >= cols && ring >= rows;
      if (past || poly.empty() || reach * reach > 4 * FarthestSquared(poly, p)) break;
    }
    weights[i] = Area(poly) / sharing;
  }
  return weights;
}

FootprintIndex::FootprintIndex(std::vector<TQS_BBox> footprints)
    : footprints_(std::move(footprints)) {
  // Each box widened by the tolerance, so that a node on an edge finds the box in its cell.
  std::vector<TQS_BBox> grown = footprints_;
  // No wider than the boxes' own span: an absurd tolerance (which the run warns of) would
  // otherwise make the grid's extent infinite.
  double span = 0;
  for (const TQS_BBox& b : footprints_)
    span = std::max(
        {span, std::fabs(b.minX), std::fabs(b.maxX), std::fabs(b.minY), std::fabs(b.maxY)});
  const double e = std::min(Tolerance(), 2 * span + 1);
  for (TQS_BBox& b : grown) b = {b.minX - e, b.maxX + e, b.minY - e, b.maxY + e};
  grid_ = BoxGrid::Of(grown);
}

const std::vector<int>& FootprintIndex::Holding(double x, double y) {
  found_.clear();
  if (footprints_.empty()) return found_;
  for (const int i : grid_.Ids(grid_.CellOf(x, y))) {
    if (InClosedFootprint(footprints_[static_cast<std::size_t>(i)], x, y) &&
        (found_.empty() || found_.back() != i))
      found_.push_back(i);
  }
  return found_;
}

}  // namespace tqs
