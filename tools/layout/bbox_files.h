// The two bounding-box files of an analysis directory, and the parts' model data beside them,
// as text from placed parts.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/parts_table.h"
#include "layout/placement_reader.h"
#include "layout/plane_shapes.h"
#include "text/analysis_files.h"

namespace tqs::layout {

struct BoardRect {
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

struct PlacedPart {
  Placement placement;
  PartBody body;
  // The outline at rotation 0, counter-clockwise from the lower left, turned about the centre.
  std::array<Point2, 4> corners;
};

// The four corners of a body of `length` × `width` centred on the placement and turned by its
// rotation; quarter turns are exact.
std::array<Point2, 4> PartCorners(const Placement& p, double length, double width);

// The error of a part placed off the board: its body may reach beyond the board's edge (tqs model
// stands it on its part over the board), its place may not.
std::string OffBoard(const std::string& refdes, Point2 place);

// The box of the corners.
BoardRect CornerBox(const std::array<Point2, 4>& corners);

// The longest line the bounding-box readers take.
inline constexpr std::size_t kMaxReadableLine = 511;

// A part's line of bbox.txt and of bbox_simplified.txt, without the line end.
std::string BBoxLine(const PlacedPart& p, double thickness);
std::string SimplifiedLine(const PlacedPart& p);
// Why the readers would not read a part's lines as written: a part number holding a control
// character, or a line longer than they take (naming the longer part number); empty when they
// would.
std::optional<std::string> PartLinesProblem(const PlacedPart& p, double thickness);

// The parts' materials and lead layers, beside the bounding-box files, for tqs model.
inline constexpr std::string_view kPartBodiesFile = tqs::files::kPartBodies;

// bbox.txt: "Refdes FPartNum VPartNum ITHS Side Height" and the four corners, at z = 0 on the top
// side and z = −thickness on the bottom side. `origin` names the inputs in a comment.
std::string BBoxText(const std::vector<PlacedPart>& parts, double thickness,
                     const std::string& origin);

// bbox_simplified.txt: the board line "board_outline NAME - - MinX MinY MaxX MaxY Thickness -",
// then "Refdes FPartNum VPartNum Side MinX MinY MaxX MaxY Height ITHS" per part.
std::string SimplifiedText(const std::vector<PlacedPart>& parts, const BoardRect& board,
                           double thickness, const std::string& boardName,
                           const std::string& origin);

// Whether two board thicknesses are the same but for the digits a file writes.
bool SameThickness(double a, double b);

// part_bodies.csv: "refdes,material,lead_height,lead_modulus,package_class,steinberg_c" per part,
// read by tqs model (the first four) and tqs life (the last two).
std::string PartBodiesText(const std::vector<PlacedPart>& parts);

// The FPartNum and VPartNum a part is written with: the table's, else its package and value
// (blanks made '_', "-" when empty).
std::string FPartNumOf(const PlacedPart& part);
std::string VPartNumOf(const PlacedPart& part);

}  // namespace tqs::layout
