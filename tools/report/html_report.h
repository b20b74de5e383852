// Writes a run report as one self-contained HTML page.
#pragma once

#include <iosfwd>

#include "report/report_model.h"

namespace tqs::cli {

// The whole page: the board map and the mode chart as inline SVG, the style sheet inline, no
// script and nothing fetched. Every text taken from the report is escaped, so that a designator
// or a path holding markup characters stays text.
void WriteReportHtml(std::ostream& out, const RunReport& report);

}  // namespace tqs::cli
