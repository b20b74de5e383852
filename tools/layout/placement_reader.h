// The part positions of a layout: KiCad's footprint position file, as CSV or as its ASCII
// ".pos" form, or any CSV whose column names are given.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "layout/finding.h"

namespace tqs::layout {

inline constexpr double kMillimetresPerInch = 25.4;

struct Placement {
  std::string refdes;
  std::string value;
  std::string package;
  double x = 0.0;  // centre of the part, in mm
  double y = 0.0;
  double rotation = 0.0;  // degrees, counter-clockwise seen from the top
  bool bottom = false;
  long line = 0;  // line of the position file
};

// The column names of a CSV position file; KiCad's by default. Value, rotation and side may be
// absent from the file (empty value, rotation 0, top side); the others must be there.
struct PositionColumns {
  std::string ref = "Ref";
  std::string value = "Val";
  std::string package = "Package";
  std::string x = "PosX";
  std::string y = "PosY";
  std::string rotation = "Rot";
  std::string side = "Side";
};

// Reads every part of the position file, in file order. The ASCII form is recognised by its
// first line that is not a comment holding no comma; its fields are KiCad's seven in their
// order, in millimetres or, under a "## Unit = in" line, in inches. A malformed line is an error
// naming the file and the line; an empty result with errors means nothing should be written.
std::vector<Placement> ReadPlacements(const std::string& path, const PositionColumns& columns,
                                      Findings& findings);

// What keeps a designator from a bounding-box line, if anything.
std::optional<std::string> DesignatorProblem(const std::string& ref);

// "top"/"front" or "bottom"/"back" (any case, or their first letters) as bottom = false/true.
std::optional<bool> ParseSide(std::string_view word);

}  // namespace tqs::layout
