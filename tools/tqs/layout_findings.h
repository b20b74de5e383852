// Printing what the layout commands found in their inputs.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "layout/finding.h"
#include "layout/replace_files.h"

namespace tqs::cli {

// Each finding as "tqs: error: FILE:LINE: message" or "tqs: warning: ...", the place left out
// where the finding has none.
void PrintFindings(std::ostream& err, const layout::Findings& findings);

// Prints the outcome's findings; when nothing was written says so and returns the exit status:
// 73 when the files could not be written, 65 when an input was wrong. Empty on success.
std::optional<int> ReportWriteOutcome(std::ostream& err, const layout::WriteOutcome& outcome,
                                      const std::string& dir);

}  // namespace tqs::cli
