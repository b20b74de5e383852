// Every part's status for the report: the parts of the bounding-box file with their verdicts.
#pragma once

#include <vector>

#include "boardmap/board_picture.h"
#include "report/report_model.h"

namespace tqs::cli {

// Every part drawn in `picture`, and every verdict of a part it does not draw, ranked: failed
// parts first by the verdict table's order, then the rest in the bounding-box file's order.
std::vector<ReportPart> RankedReportParts(const BoardPicture& picture);

// "failed", "passed", "not examined", "not failed", "no verdict".
const char* StateName(PartState state);

}  // namespace tqs::cli
