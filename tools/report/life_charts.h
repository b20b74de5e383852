// The SVG pictures of the life section: a chart on log-log axes, and the board with every part
// coloured by its damage on a log scale.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "boardmap/board_picture.h"
#include "tqsolver/life.h"

namespace tqs::cli {

struct ChartSeries {
  std::string name;
  std::string colour;
  // (x, y) with both above zero; other points are left out.
  std::vector<std::pair<double, double>> points;
};

// One <svg> of the series on log-log axes, a decade gridline each, with the axes' titles.
void WriteLogLogChart(std::ostream& out, const std::string& cssClass,
                      const std::vector<ChartSeries>& series, const std::string& xTitle,
                      const std::string& yTitle);

// The colour of a damage on the map's scale: below 1e-6 the coolest, 1 and above the hottest,
// each decade between one step.
std::string DamageColour(double damage);

// The board outline and every part of `picture` that `life` holds, filled by its damage, with the
// scale beside it.
void WriteDamageMap(std::ostream& out, const BoardPicture& picture, const LifeResults& life);

}  // namespace tqs::cli
