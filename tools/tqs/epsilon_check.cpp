// The solver epsilon against the board thickness and the parts' outlines.
#include "tqs/epsilon_check.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "boardmap/board_inputs.h"
#include "tqsolver/host.h"

namespace tqs::cli {
namespace {

// The shortest positive side of the parts' outline boxes, or 0 when there is none. The library's
// run reports the lines it cannot read; this look ahead stays silent.
double ShortestPartSide(const std::string& bboxPath) {
  TQS_SetDiagnosticHandler({});
  const auto parts = ReadPartOutlines(bboxPath);
  double shortest = 0;
  if (!parts) return shortest;
  for (const MapPart& part : *parts) {
    const auto [minX, maxX] =
        std::minmax({part.corners[0].x, part.corners[1].x, part.corners[2].x, part.corners[3].x});
    const auto [minY, maxY] =
        std::minmax({part.corners[0].y, part.corners[1].y, part.corners[2].y, part.corners[3].y});
    for (const double side : {maxX - minX, maxY - minY}) {
      if (side > 0 && (shortest == 0 || side < shortest)) shortest = side;
    }
  }
  return shortest;
}

}  // namespace

std::optional<std::string> EpsilonConcern(double epsilon, double thickness,
                                          const std::string& bboxPath) {
  const double side = ShortestPartSide(bboxPath);
  const double smallest = side > 0 ? std::min(thickness, side) : thickness;
  if (epsilon < kEpsilonShare * smallest) return std::nullopt;
  std::ostringstream text;
  text << "--epsilon " << epsilon << " is not small against the board thickness " << thickness;
  if (side > 0) text << " and the shortest part side " << side;
  text << " (keep it below " << kEpsilonShare * smallest
       << "): nodes off the board's faces count as on them and distinct corners as one, so the "
          "verdicts cannot be trusted";
  return text.str();
}

}  // namespace tqs::cli
