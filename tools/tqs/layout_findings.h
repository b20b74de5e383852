// Printing what the layout commands found in their inputs.
#pragma once

#include <iosfwd>

#include "layout/finding.h"

namespace tqs::cli {

// Each finding as "tqs: error: FILE:LINE: message" or "tqs: warning: ...", the place left out
// where the finding has none.
void PrintFindings(std::ostream& err, const layout::Findings& findings);

}  // namespace tqs::cli
