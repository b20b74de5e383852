// A uniform grid over the shapes' boxes, its cell as large as a typical shape: each shape lies in
// a few cells, and a pair is looked at in the one cell where the overlap of its boxes begins.
#include "layout/near_pairs.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace tqs::layout {

namespace {

struct Box {
  double x0, y0, x1, y1;
};

Box BoxOf(const Polygon& p, double widen) {
  Box b{p.front().x, p.front().y, p.front().x, p.front().y};
  for (const Point2& q : p) {
    b.x0 = std::min(b.x0, q.x), b.y0 = std::min(b.y0, q.y);
    b.x1 = std::max(b.x1, q.x), b.y1 = std::max(b.y1, q.y);
  }
  return {b.x0 - widen, b.y0 - widen, b.x1 + widen, b.y1 + widen};
}

bool Overlap(const Box& a, const Box& b) {
  return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

}  // namespace

std::vector<std::pair<std::size_t, std::size_t>> NearPairs(
    const std::vector<const Polygon*>& shapes, double reach) {
  std::vector<std::pair<std::size_t, std::size_t>> pairs;
  if (shapes.size() < 2) return pairs;
  // Each box widened by half the reach: two come within `reach` when the widened ones overlap.
  std::vector<Box> boxes;
  boxes.reserve(shapes.size());
  for (const Polygon* p : shapes) boxes.push_back(BoxOf(*p, reach / 2));
  // The median extent as the cell: large shapes cover a few more cells, small ones share one.
  std::vector<double> extents;
  extents.reserve(boxes.size());
  for (const Box& b : boxes) extents.push_back(std::max(b.x1 - b.x0, b.y1 - b.y0));
  std::nth_element(extents.begin(), extents.begin() + static_cast<long>(extents.size() / 2),
                   extents.end());
  // No shape covers more than about a thousand cells a side, however small the others.
  const double largest = *std::max_element(extents.begin(), extents.end());
  const double cell = std::max({extents[extents.size() / 2], largest / 1024, 1e-6});
  double ox = boxes.front().x0, oy = boxes.front().y0;
  for (const Box& b : boxes) ox = std::min(ox, b.x0), oy = std::min(oy, b.y0);
  const auto column = [&](double x) { return static_cast<long long>(std::floor((x - ox) / cell)); };
  const auto row = [&](double y) { return static_cast<long long>(std::floor((y - oy) / cell)); };
  const auto key = [](long long c, long long r) { return (c << 32) ^ (r & 0xffffffffLL); };

  std::unordered_map<long long, std::vector<std::size_t>> grid;
  grid.reserve(shapes.size() * 2);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    for (long long c = column(boxes[i].x0); c <= column(boxes[i].x1); ++c) {
      for (long long r = row(boxes[i].y0); r <= row(boxes[i].y1); ++r) grid[key(c, r)].push_back(i);
    }
  }
  for (const auto& [at, members] : grid) {
    for (std::size_t m = 0; m < members.size(); ++m) {
      for (std::size_t n = m + 1; n < members.size(); ++n) {
        const Box& a = boxes[members[m]];
        const Box& b = boxes[members[n]];
        // Only in the cell holding the lower-left corner of the boxes' overlap.
        if (!Overlap(a, b) || key(column(std::max(a.x0, b.x0)), row(std::max(a.y0, b.y0))) != at) {
          continue;
        }
        pairs.emplace_back(std::min(members[m], members[n]), std::max(members[m], members[n]));
      }
    }
  }
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

}  // namespace tqs::layout
