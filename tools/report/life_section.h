// The report's life section, shown when the analysis directory holds a life result.
#pragma once

#include <iosfwd>
#include <string_view>

#include "boardmap/board_picture.h"
#include "tqsolver/life.h"

namespace tqs::cli {

// `note` (HTML) says where the results come from, below the section's heading.
void WriteLifeSection(std::ostream& out, const LifeResults& life, const BoardPicture& picture,
                      std::string_view note);

}  // namespace tqs::cli
