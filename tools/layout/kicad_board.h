// What a KiCad board file (.kicad_pcb, KiCad 6 and later) holds for a board model: the outline
// from Edge.Cuts, the thickness and stackup, the drilled holes and the footprints.
//
// The board file is in mm with y pointing down the page. Everything here is in the model's
// frame: x to the right, y up, relative to the board's drill/place file origin when the board
// sets one (the origin KiCad's position files can be written relative to), else to the page's
// origin: x_model = x - x_origin, y_model = y_origin - y. Angles stay as KiCad gives them, in
// degrees counter-clockwise as seen from the top.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/finding.h"
#include "layout/outline_chain.h"

namespace tqs::layout {

// The oldest format version read: KiCad 6.0's.
inline constexpr long kKicadFormatVersion = 20211014;

// A hole at least this large (mm) that no net connects is a mounting hole.
inline constexpr double kMountingDrill = 2.0;

struct KicadHole {
  Point2 centre;
  double drill = 0.0;   // diameter; a slot's width
  double copper = 0.0;  // the plated pad's diameter round it, 0 when it has none
  bool plated = false;
  // A footprint named MountingHole* (its largest hole), or an unconnected hole of kMountingDrill
  // or more.
  bool mounting = false;
  std::string footprint;  // the designator of the footprint it belongs to
  long line = 0;          // of its pad
};

struct KicadModel {
  std::string path;  // as written, with its ${VARIABLES}
  double offsetZ = 0.0;
  double scale[3] = {1.0, 1.0, 1.0};
  double rotate[3] = {0.0, 0.0, 0.0};  // degrees about x, y, z
  long line = 0;
};

struct KicadFootprint {
  std::string refdes, value;
  std::string package;  // the footprint's name without its library, as position files give it
  bool bottom = false;
  double rotation = 0.0;  // degrees, counter-clockwise from the top
  // The centre of the courtyard's box when the footprint has a courtyard, else its origin.
  Point2 centre;
  // The courtyard box's size along the footprint's own x and y (0 without a courtyard).
  double courtyardLength = 0.0, courtyardWidth = 0.0;
  bool hasCourtyard = false;
  bool boardOnly = false;        // attribute board_only
  bool excludedFromPos = false;  // attribute exclude_from_pos_files
  bool mountingHole = false;     // named MountingHole*
  std::vector<KicadModel> models;
  long line = 0;
};

struct KicadBoard {
  std::string path;
  long version = 0;
  double thickness = 0.0;
  std::vector<std::string> dielectrics;  // the stackup's dielectric materials, each once
  BoardOutline outline;
  std::vector<KicadHole> holes;            // by their footprints' designators
  std::vector<KicadFootprint> footprints;  // by designator ("R2" before "R10")
};

// Whether the file is an s-expression file, as a board file is: its first character that is
// not blank is '('.
bool IsSExpressionFile(const std::string& path);

// Reads the board file. A malformed s-expression, a file that is not a KiCad board or of a
// format older than KiCad 6's, an outline that does not close, two outer loops, a hole outside
// the outline: each is an error naming its line. Empty when anything was wrong.
std::optional<KicadBoard> ReadKicadBoard(const std::string& path, Findings& findings);
std::optional<KicadBoard> ParseKicadBoard(std::string_view text, const std::string& path,
                                          Findings& findings);

}  // namespace tqs::layout
