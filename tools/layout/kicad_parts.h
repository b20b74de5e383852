// The parts of a KiCad board: every footprint placed with its body from the parts table, else
// its courtyard and its 3D model's height.
#pragma once

#include <vector>

#include "layout/bbox_files.h"
#include "layout/kicad_board.h"
#include "layout/parts_table.h"

namespace tqs::layout {

struct KicadParts {
  std::vector<PlacedPart> parts;
  int excluded = 0;  // footprints marked board-only or excluded from position files
  int skipped = 0;   // parts left out with skipUnknown
};

// Places every footprint but the mounting holes and those marked board_only or
// exclude_from_pos_files, at its courtyard's centre (its origin without one) and its rotation.
// The parts table's row wins; the length and width it leaves empty come from the courtyard, the
// height from the STEP file of the footprint's 3D model (a model that cannot be read is a
// warning). Parts without a size or a height are listed in one error each, or left out and
// listed as a warning with `skipUnknown`; a part outside the outline is an error naming its line.
KicadParts PlaceKicadParts(const KicadBoard& board, const PartsTable& table, bool skipUnknown,
                           Findings& findings);

}  // namespace tqs::layout
