// The verdicts on the board map: the failed-parts file read by the library's own reader, and
// matched to the parts drawn.
#pragma once

#include <string>
#include <vector>

#include "boardmap/board_picture.h"
#include "verdicts/failed_parts_source.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

// The parts of the file, through a solver that does not calculate and logs nowhere. The process
// settings are restored afterwards. What the library throws reaches the caller.
std::vector<PartVerdict> ReadFailedParts(const ReadableFailedParts& source);

// Gives every part the verdict of the first record of its designator (the rule of the library's
// queries); parts without one keep severity 0. Records that name no part drawn go to `undrawn`.
void AttachVerdicts(BoardPicture& picture, const std::vector<PartVerdict>& verdicts);

}  // namespace tqs::cli
