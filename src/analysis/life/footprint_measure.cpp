// The footprint's nodes and the least-squares weights of the plane and the quadratic surface.
#include "analysis/life/footprint_measure.h"

#include <algorithm>
#include <cmath>

#include "geometry/footprint.h"
#include "geometry/point.h"

namespace tqs::life {

namespace {

// Works out, for each part, the mesh nodes within its outline and the weights that turn their
// values into the value and the lengthwise curvature at the part's centre. FrameOf reduces an
// outline to a centre, a length, a width and a long axis. A FootprintNodes is built over all
// frames, takes the mesh nodes one by one through Offer, and answers WeightsOf from what it has
// collected, so the nodes must be offered first. FitWeights does the least squares for both
// surfaces.
constexpr std::size_t kNearest = 8;

double Cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Inside the convex outline or within `tolerance` of it.
bool InClosedOutline(const PartFrame& part, double x, double y, double tolerance) {
  // 0 means the turning sense is not known yet; it is set at the first edge that has a length, so
  // the corners may run either way round.
  double sign = 0.0;
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& a = part.corners[i];
    const auto& b = part.corners[(i + 1) % 4];
    const double ex = b[0] - a[0];
    const double ey = b[1] - a[1];
    const double len = std::hypot(ex, ey);
    if (len == 0.0) continue;
    // For the square (0,0), (10,0), (10,10), (0,10) the point (5,-0.1) gives 10 · -0.1 / 10 = -0.1
    // at the first edge, with sign 1; it is refused when the tolerance is below 0.1.
    const double side = Cross(ex, ey, x - a[0], y - a[1]) / len;  // signed distance
    if (sign == 0.0) {
      // The outline's turning sense, from its first two edges.
      const auto& c = part.corners[(i + 2) % 4];
      sign = Cross(ex, ey, c[0] - a[0], c[1] - a[1]) >= 0.0 ? 1.0 : -1.0;
    }
    if (side * sign < -tolerance) return false;
  }
  return true;
}

// The box of the part's outline corners and its centre.
TQS_BBox OutlineBox(const PartFrame& part) {
  TQS_BBox box{part.centreX, part.centreX, part.centreY, part.centreY};
  for (const auto& corner : part.corners) {
    box.minX = std::min(box.minX, corner[0]);
    box.maxX = std::max(box.maxX, corner[0]);
    box.minY = std::min(box.minY, corner[1]);
    box.maxY = std::max(box.maxY, corner[1]);
  }
  return box;
}

}  // namespace

std::optional<PartFrame> FrameOf(const TQS_PartOutline& outline) {
  if (!outline.complete) return std::nullopt;
  PartFrame part;
  part.refdes = outline.refdes;
  part.line = outline.line;
  for (std::size_t i = 0; i < 4; ++i) {
    part.corners[i] = {outline.corners[i][0], outline.corners[i][1]};
    part.centreX += outline.corners[i][0] / 4.0;
    part.centreY += outline.corners[i][1] / 4.0;
    part.faceZ += outline.corners[i][2] / 4.0;
  }
  // The edges from corner 0 to corners 1 and 3; the corners must follow each other around the
  // outline, or one of these would be a diagonal.
  const double ax = outline.corners[1][0] - outline.corners[0][0];
  const double ay = outline.corners[1][1] - outline.corners[0][1];
  const double bx = outline.corners[3][0] - outline.corners[0][0];
  const double by = outline.corners[3][1] - outline.corners[0][1];
  const double a = std::hypot(ax, ay);
  const double b = std::hypot(bx, by);
  if (!(a > 0.0) || !(b > 0.0) || !std::isfinite(a + b + part.faceZ)) return std::nullopt;
  const bool aLonger = a >= b;
  part.length = aLonger ? a : b;
  part.width = aLonger ? b : a;
  part.axisX = (aLonger ? ax : bx) / part.length;
  part.axisY = (aLonger ? ay : by) / part.length;
  return part;
}

std::optional<std::vector<double>> FitWeights(const std::vector<std::vector<double>>& basisRows,
                                              const std::vector<double>& rowWeights,
                                              const std::vector<double>& at) {
  // The weights satisfy Σ wₖ·bₖ = `at`, so values that are a combination of the basis are
  // reproduced exactly. With the single basis function 1, `at` = 1 and two unweighted rows, A = 2
  // and y = 0.5, so both weights are 0.5: the mean.
  const std::size_t p = at.size();
  if (basisRows.size() < p) return std::nullopt;
  const auto rowWeight = [&](std::size_t k) { return rowWeights.empty() ? 1.0 : rowWeights[k]; };
  // Normal matrix A = Σ ωₖ bₖ bₖᵀ; y = A⁻¹·at by Gaussian elimination with partial pivoting;
  // then the weight of row k is ωₖ·yᵀ·bₖ.
  std::vector<double> a(p * p, 0.0);
  for (std::size_t k = 0; k < basisRows.size(); ++k) {
    const auto& b = basisRows[k];
    for (std::size_t i = 0; i < p; ++i)
      for (std::size_t j = 0; j < p; ++j) a[i * p + j] += rowWeight(k) * b[i] * b[j];
  }
  double scale = 0.0;
  // The largest diagonal entry makes the pivot limit relative, so that it does not depend on the
  // size of the row weights.
  for (std::size_t i = 0; i < p; ++i) scale = std::max(scale, std::abs(a[i * p + i]));
  std::vector<double> y = at;
  for (std::size_t col = 0; col < p; ++col) {
    std::size_t pivot = col;
    for (std::size_t r = col + 1; r < p; ++r)
      if (std::abs(a[r * p + col]) > std::abs(a[pivot * p + col])) pivot = r;
    // A pivot this small means nodes on a line (or too few for the surface).
    if (!(std::abs(a[pivot * p + col]) > 1e-9 * scale)) return std::nullopt;
    if (pivot != col) {
      for (std::size_t j = 0; j < p; ++j) std::swap(a[col * p + j], a[pivot * p + j]);
      std::swap(y[col], y[pivot]);
    }
    // Clears the column above the pivot as well as below it, so that the matrix ends up diagonal
    // and one division per row finishes the solution.
    for (std::size_t r = 0; r < p; ++r) {
      if (r == col) continue;
      const double f = a[r * p + col] / a[col * p + col];
      if (f == 0.0) continue;
      for (std::size_t j = col; j < p; ++j) a[r * p + j] -= f * a[col * p + j];
      y[r] -= f * y[col];
    }
  }
  for (std::size_t i = 0; i < p; ++i) y[i] /= a[i * p + i];
  std::vector<double> weights;
  weights.reserve(basisRows.size());
  for (std::size_t k = 0; k < basisRows.size(); ++k) {
    double w = 0.0;
    for (std::size_t i = 0; i < p; ++i) w += y[i] * basisRows[k][i];
    weights.push_back(rowWeight(k) * w);
  }
  return weights;
}

FootprintNodes::FootprintNodes(const std::vector<PartFrame>& parts, double faceTolerance,
                               double tolerance, double reach)
    : parts_(parts),
      collected_(parts.size()),
      faceTolerance_(faceTolerance),
      tolerance_(tolerance) {
  for (const PartFrame& part : parts_) {
    const TQS_BBox box = OutlineBox(part);
    // The collecting box reaches at least one part length beyond the outline, so that near nodes
    // can be found when the mesh has none inside: length 10 and reach 3 grow it by 10.
    const double grow = std::max(part.length, reach);
    reach_.push_back({box.minX - grow, box.maxX + grow, box.minY - grow, box.maxY + grow});
  }
  grid_ = std::make_unique<BoxGrid>(BoxGrid::Of(reach_));
}

FootprintNodes::~FootprintNodes() = default;

void FootprintNodes::Offer(int id, double x, double y, double z) {
  for (const int i : grid_->Ids(grid_->CellOf(x, y))) {
    const std::size_t k = static_cast<std::size_t>(i);
    const PartFrame& part = parts_[k];
    if (!(std::abs(z - part.faceZ) <= faceTolerance_)) continue;
    const TQS_BBox& r = reach_[k];
    if (x < r.minX || x > r.maxX || y < r.minY || y > r.maxY) continue;
    Collected& c = collected_[k];
    const Node node{id, x, y};
    // A node inside goes on to the nearest list as well, because WeightsOf can need that list even
    // when some nodes lie inside.
    if (InClosedOutline(part, x, y, tolerance_)) c.inside.push_back(node);
    const double d2 =
        (x - part.centreX) * (x - part.centreX) + (y - part.centreY) * (y - part.centreY);
    if (c.nearest.size() < kNearest) {
      c.nearest.push_back({d2, node});
    } else {
      auto far = std::max_element(c.nearest.begin(), c.nearest.end(),
                                  [](const auto& a, const auto& b) { return a.first < b.first; });
      // Replaces the farthest of the kept nodes; at an equal distance the earlier one stays, so
      // the choice can depend on the order of the offers.
      if (d2 < far->first) *far = {d2, node};
    }
  }
}

std::optional<FootprintWeights> FootprintNodes::WeightsOf(std::size_t i) const {
  const PartFrame& part = parts_[i];
  const Collected& c = collected_[i];
  // Local coordinates along and across the part, scaled to about ±1 over it.
  const double s = std::max(part.length / 2.0, 1e-12);
  const auto local = [&](const Node& n) {
    const double dx = n.x - part.centreX;
    const double dy = n.y - part.centreY;
    return std::pair{(dx * part.axisX + dy * part.axisY) / s,
                     (-dx * part.axisY + dy * part.axisX) / s};
  };
  const auto plane = [&](const std::vector<Node>& nodes, const std::vector<double>& area) {
    std::vector<std::vector<double>> rows;
    for (const Node& n : nodes) {
      const auto [u, v] = local(n);
      rows.push_back({1.0, u, v});
    }
    return FitWeights(rows, area, {1.0, 0.0, 0.0});
  };
  // Each footprint node weighs by the area it stands for, so that a mesh crowding nodes along
  // the outline does not pull the fits towards it.
  std::vector<TQS_Point> points;
  for (const Node& n : c.inside) points.emplace_back(n.x, n.y, 0.0);
  const TQS_BBox box = OutlineBox(part);
  const std::vector<double> area =
      points.empty() ? std::vector<double>() : AreaWeights(points, box);
  FootprintWeights weights;
  auto centre = plane(c.inside, area);
  if (centre) {
    // The ids follow the order of the rows, so weight k belongs to id k in `centre` and, when it
    // is filled, in `curvature`.
    for (const Node& n : c.inside) weights.ids.push_back(n.id);
    // The surface has six terms, so with three to five nodes, or an arrangement that cannot fix
    // all six, the curvature stays empty while the centre is still given. For length 10, s = 5 and
    // the factor is 2/25 = 0.08.
    std::vector<std::vector<double>> rows;
    for (const Node& n : c.inside) {
      const auto [u, v] = local(n);
      rows.push_back({1.0, u, v, u * u, u * v, v * v});
    }
    // w = … + d·u² + …, u in units of s: ∂²w/∂x_along² = 2d/s².
    if (auto curvature = FitWeights(rows, area, {0.0, 0.0, 0.0, 2.0 / (s * s), 0.0, 0.0}))
      weights.curvature = std::move(*curvature);
  } else {
    // Reached with fewer than three footprint nodes or with nodes on a line. The plane is then
    // fitted to the nearest nodes, all weighing alike, and there is no curvature.
    std::vector<Node> nearest;
    for (const auto& [d2, n] : c.nearest) nearest.push_back(n);
    centre = plane(nearest, {});
    if (!centre) return std::nullopt;
    for (const Node& n : nearest) weights.ids.push_back(n.id);
    weights.nearest = true;
  }
  weights.centre = std::move(*centre);
  return weights;
}

}  // namespace tqs::life
