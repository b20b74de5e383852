// The colours the board map paints, as the pixels of a rendered map show them: for the map's
// tests and for the report's, which find the same map on its page.
#pragma once

#include "boardmap/severity_palette.h"
#include "support/png_image.h"

namespace tqs_test {

// The fill of a part of this severity (0 to 3).
inline Rgb SeverityFill(int severity) {
  return ParseHexColour(tqs::cli::kSeverityStyles.at(severity).fill);
}

// The fill of the bare board.
inline Rgb BoardFill() { return ParseHexColour(tqs::cli::kBoardFill); }

}  // namespace tqs_test
