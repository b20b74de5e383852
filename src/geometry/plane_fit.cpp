// The shape of a triangle of nodes and the least-squares plane through a set of nodes.
#include "geometry/plane_fit.h"

#include <algorithm>
#include <cmath>

namespace tqs {
namespace {

double Distance(const TQS_Point& a, const TQS_Point& b) {
  return std::hypot(a.GetX() - b.GetX(), a.GetY() - b.GetY(), a.GetZ() - b.GetZ());
}

}  // namespace

double LongestSide(const TQS_Point& a, const TQS_Point& b, const TQS_Point& c) {
  return std::max({Distance(a, b), Distance(b, c), Distance(c, a)});
}

double TriangleShape(const TQS_Point& a, const TQS_Point& b, const TQS_Point& c) {
  const double longest = LongestSide(a, b, c);
  if (longest == 0) return 0;
  const double ux = b.GetX() - a.GetX(), uy = b.GetY() - a.GetY(), uz = b.GetZ() - a.GetZ();
  const double vx = c.GetX() - a.GetX(), vy = c.GetY() - a.GetY(), vz = c.GetZ() - a.GetZ();
  // Twice the area is the length of the cross product; the smallest altitude stands on the
  // longest side.
  const double twiceArea = std::hypot(uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx);
  return twiceArea / (longest * longest);
}

std::optional<PlaneFit> FitPlane(const std::vector<TQS_Point>& points) {
  return FitPlane(points, {});
}

std::optional<PlaneFit> FitPlane(const std::vector<TQS_Point>& points,
                                 const std::vector<double>& weights) {
  if (points.size() < 3) return std::nullopt;
  double total = 0;
  if (weights.size() == points.size()) {
    for (const double w : weights) total += w;
  }
  const bool weighted = total > 0 && std::isfinite(total);
  const auto weight = [&](std::size_t i) { return weighted ? weights[i] : 1.0; };
  if (!weighted) total = static_cast<double>(points.size());
  double cx = 0, cy = 0, cz = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TQS_Point& p = points[i];
    cx += weight(i) * p.GetX();
    cy += weight(i) * p.GetY();
    cz += weight(i) * p.GetZ();
  }
  cx /= total;
  cy /= total;
  cz /= total;
  // Centred sums, so that coordinates far from the origin cost no precision.
  double sxx = 0, sxy = 0, syy = 0, sxz = 0, syz = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const TQS_Point& p = points[i];
    const double w = weight(i);
    const double dx = p.GetX() - cx, dy = p.GetY() - cy, dz = p.GetZ() - cz;
    sxx += w * dx * dx;
    sxy += w * dx * dy;
    syy += w * dy * dy;
    sxz += w * dx * dz;
    syz += w * dy * dz;
  }
  // The eigenvalues of the xy scatter give the spread along and across the points' main line.
  const double mean = (sxx + syy) / 2;
  const double gap = std::hypot((sxx - syy) / 2, sxy);
  const double largest = mean + gap;
  const double smallest = std::max(0.0, mean - gap);
  if (largest <= 0) return std::nullopt;
  const double det = sxx * syy - sxy * sxy;
  if (det <= largest * largest * 1e-24) return std::nullopt;
  const double a = (sxz * syy - syz * sxy) / det;
  const double b = (syz * sxx - sxz * sxy) / det;
  PlaneFit fit;
  fit.shape = std::sqrt(smallest / largest);
  fit.span[0].Set(0, cx, cy, cz);
  fit.span[1].Set(0, cx + 1, cy, cz + a);
  fit.span[2].Set(0, cx, cy + 1, cz + b);
  return fit;
}

}  // namespace tqs
