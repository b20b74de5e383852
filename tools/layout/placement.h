// From a layout's part positions and a parts table to the bounding-box files of an analysis
// directory.
#pragma once

#include <optional>
#include <string>

#include "layout/bbox_files.h"
#include "layout/finding.h"
#include "layout/placement_reader.h"
#include "layout/replace_files.h"
#include "tqsolver/parameters.h"

namespace tqs::layout {

struct PlacementOptions {
  // A position file, or a KiCad board file (.kicad_pcb, told by its first character '(').
  std::string positionsPath;
  std::string partsPath;
  std::string outDir;
  double thickness = TQS_kDefaultBoardThickness;  // a board file gives its own
  bool thicknessGiven = false;
  // The board outline, in the board's frame; without it the board line gives the extent of the
  // parts.
  std::optional<BoardRect> outline;
  // Where the board's origin lies in the position file's coordinates, and whether y grows
  // downward there: a position (x, y) is placed at (x − X, y − Y), or with flipY at (x − X,
  // Y − y) with its rotation mirrored, so that positions measured from a page's origin land on
  // the board. Not with a board file, which gives its own frame.
  std::optional<Point2> origin;
  bool flipY = false;
  PositionColumns columns;
  // Leave out parts whose package the table does not know (reported) instead of failing.
  bool skipUnknown = false;
  // With a board file: where to write the board file skeleton for tqs model; empty for none.
  std::string boardOut;
};

struct PlacementOutcome : WriteOutcome {
  int skipped = 0;   // parts left out with skipUnknown
  int excluded = 0;  // footprints marked board-only or excluded from position files
};

// Reads and checks everything first; writes bbox.txt, bbox_simplified.txt and part_bodies.csv
// into outDir, each replaced only by its complete new text, and only when no error was found:
// a malformed line, a repeated designator, a part outside the outline, or parts whose package
// the table does not know (all named in one finding). From a board file the parts are its
// footprints (PlaceKicadParts), the board line is the outline's box and the thickness the
// board's; with boardOut the skeleton is written too, in the same all-or-nothing step.
PlacementOutcome RunPlacement(const PlacementOptions& options);

}  // namespace tqs::layout
