// The board's outline, cut-outs and holes as one SVG path.
#include "report/board_path.h"

#include <cmath>
#include <vector>

#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// Turns a board's outline, cut-outs and round holes into one SVG path string, each shape a closed
// subpath of its own. Centres and corners go through toCanvas, radii are only multiplied by scale,
// and both are rounded to two decimals.
std::string Px(double v) { return NumberText(std::round(v * 100) / 100); }

}  // namespace

std::string BoardPathData(const BoardFeatures& features,
                          const std::function<MapPoint(MapPoint)>& toCanvas, double scale) {
  if (features.outline.size() < 3) return {};
  const auto point = [&](MapPoint p) {
    const MapPoint c = toCanvas(p);
    return Px(c.x) + ',' + Px(c.y);
  };
  std::string d;
  const auto loop = [&](const std::vector<MapPoint>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) d += (i == 0 ? "M" : " L") + point(points[i]);
    d += " Z ";
  };
  loop(features.outline);
  for (const std::vector<MapPoint>& cutout : features.cutouts) loop(cutout);
  for (const BoardHole& h : features.holes) {
    const double r = h.diameter / 2;
    const std::string arc = "A" + Px(r * scale) + ',' + Px(r * scale) + " 0 1 0 ";
    const MapPoint east{h.centre.x + r, h.centre.y}, west{h.centre.x - r, h.centre.y};
    // Two half-circle arcs are needed because an SVG arc that ends where it starts draws nothing.
    d += "M" + point(east) + ' ' + arc + point(west) + ' ' + arc + point(east) + " Z ";
  }
  // Drops the space that follows the last Z.
  d.pop_back();
  return d;
}

}  // namespace tqs::cli
