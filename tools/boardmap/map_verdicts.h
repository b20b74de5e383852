// The verdicts on the board map, matched to the parts drawn.
#pragma once

#include <vector>

#include "boardmap/board_picture.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

// Gives every part the verdict of the first record of its designator (the rule of the library's
// queries); parts without one keep severity 0. Records that name no part drawn go to `undrawn`.
void AttachVerdicts(BoardPicture& picture, const std::vector<PartVerdict>& verdicts);

}  // namespace tqs::cli
