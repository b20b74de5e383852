// Placing a graded figure among its band limits.
#include "analysis/common/deciding_figure.h"

#include <cmath>
#include <cstddef>

namespace tqs {

// Places one figure among falling band limits, then picks a part's deciding and nearest modes from
// the results. Band and nearest limit come from one scan but independently: 90 against limits 100
// and 50 has distances -0.1 and 0.8, so it gets band 2 but limit 100. ChooseFigures compares these
// stored distances, so it must run after the modes were placed.
TQS_ModeFigure PlaceFigure(int sfid, double figure, int node, std::span<const double> limits,
                           bool strict) {
  TQS_ModeFigure placed;
  placed.sfid = sfid;
  placed.figure = figure;
  placed.node = node;
  bool nearestSet = false;
  for (std::size_t i = 0; i < limits.size(); ++i) {
    const double limit = limits[i];
    const bool reached = strict ? figure > limit : figure >= limit;
    if (reached && placed.band == 0) placed.band = static_cast<int>(i) + 1;
    // A limit of 0 has no relative distance; it is then the distance itself.
    const double distance = limit != 0 ? (figure - limit) / std::fabs(limit) : figure;
    if (!nearestSet || std::fabs(distance) < std::fabs(placed.distance)) {
      placed.limit = limit;
      placed.distance = distance;
      nearestSet = true;
    }
  }
  return placed;
}

void ChooseFigures(TQS_PartFigures& part) {
  // -1 marks a part without modes; otherwise both start at mode 0.
  part.deciding = part.nearest = part.modes.empty() ? -1 : 0;
  for (std::size_t i = 1; i < part.modes.size(); ++i) {
    const TQS_ModeFigure& m = part.modes[i];
    if (m.figure > part.modes[static_cast<std::size_t>(part.deciding)].figure)
      part.deciding = static_cast<int>(i);
    if (std::fabs(m.distance) <
        std::fabs(part.modes[static_cast<std::size_t>(part.nearest)].distance))
      part.nearest = static_cast<int>(i);
  }
}

}  // namespace tqs
