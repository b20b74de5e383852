// Shows what the board map had to tell, and turns its outcome into the command's exit status.
#pragma once

#include <iosfwd>

#include "boardmap/board_map.h"

namespace tqs::cli {

// Prints every message of `outcome` on `err`, in order, as "tqs: note|warning|error: FILE[:LINE]:
// text". Returns 0, or the exit status of the failure: kNoInput, kCannotCreate, kInternalError.
int ReportMapOutcome(const MapOutcome& outcome, std::ostream& err);

}  // namespace tqs::cli
