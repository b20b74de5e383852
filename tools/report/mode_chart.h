// The mode frequencies as a small bar chart, an inline SVG element.
#pragma once

#include <iosfwd>
#include <vector>

#include "report/report_model.h"

namespace tqs::cli {

// One bar per mode, its height the mode's frequency, on an axis from 0 with a few labelled grid
// lines; a mode without a known, finite frequency has no bar. Writes nothing when no mode has
// one. The element uses no ids and carries its size, so that it can stand in any page.
void WriteModeChart(std::ostream& out, const std::vector<ModeRow>& modes);

}  // namespace tqs::cli
