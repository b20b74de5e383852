// The report's life section, shown when the analysis directory holds a life result.
#pragma once

#include <iosfwd>

#include "boardmap/board_picture.h"
#include "tqsolver/life.h"

namespace tqs::cli {

void WriteLifeSection(std::ostream& out, const LifeResults& life, const BoardPicture& picture);

}  // namespace tqs::cli
