// The text of the bounding-box files and of the part bodies file.
#include "layout/bbox_files.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "layout/text_fields.h"
#include "tqsolver/board_files.h"

namespace tqs::layout {

namespace {

// Rounding noise of the rotation would otherwise be written as, say, 1e-15.
double Clean(double v) { return std::abs(v) < 1e-9 ? 0.0 : v; }

const char* SideWord(const PlacedPart& p) { return p.placement.bottom ? "Bottom" : "Top"; }

// A comment too long for the readers would end their reading before the first part.
std::string CommentLine(const std::string& text) {
  std::string line = "# " + text;
  // The limit includes the leading "# ", so the whole line fits, not just the text.
  if (line.size() > kMaxReadableLine) line.resize(kMaxReadableLine);
  return line;
}

}  // namespace

// Only words the error; deciding whether the place lies outside the outline is left to the caller.
std::string OffBoard(const std::string& refdes, Point2 place) {
  std::ostringstream what;
  what << "part " << refdes << " is placed at (" << place.x << ", " << place.y
       << "), outside the board outline; a body may reach beyond the board's edge, but its place "
          "must lie on the board";
  return what.str();
}

// Turns the corners about the body's centre, then moves them to the placement. For length 4, width
// 2 at (10, 5) with c = 0 and s = 1, the lower left (-2, -1) becomes (11, 3). The order of the
// corners is kept.
std::array<Point2, 4> PartCorners(const Placement& p, double length, double width) {
  const auto [c, s] = TurnOf(p.rotation);
  const double hl = length / 2.0, hw = width / 2.0;
  const std::array<Point2, 4> local = {{{-hl, -hw}, {hl, -hw}, {hl, hw}, {-hl, hw}}};
  std::array<Point2, 4> corners;
  for (std::size_t i = 0; i < 4; ++i) {
    corners[i] = {Clean(p.x + c * local[i].x - s * local[i].y),
                  Clean(p.y + s * local[i].x + c * local[i].y)};
  }
  return corners;
}

BoardRect CornerBox(const std::array<Point2, 4>& corners) {
  // Starts from the first corner rather than from zeros, which would stretch the box to the
  // origin.
  BoardRect box{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Point2& q : corners) {
    box.x0 = std::min(box.x0, q.x);
    box.y0 = std::min(box.y0, q.y);
    box.x1 = std::max(box.x1, q.x);
    box.y1 = std::max(box.y1, q.y);
  }
  return box;
}

// The table's number comes first, then the placement's package. The "-" and OneWord keep it a
// single field, since the lines separate their fields by blanks.
std::string FPartNumOf(const PlacedPart& part) {
  const std::string& n = part.body.fpartnum.empty() ? part.placement.package : part.body.fpartnum;
  return n.empty() ? "-" : OneWord(n);
}

std::string VPartNumOf(const PlacedPart& part) {
  const std::string& n = part.body.vpartnum.empty() ? part.placement.value : part.body.vpartnum;
  return n.empty() ? "-" : OneWord(n);
}

std::string BBoxLine(const PlacedPart& p, double thickness) {
  std::ostringstream out;
  // All four corners lie on the face of the board that carries the part; the body's height is a
  // field of its own.
  const double z = p.placement.bottom ? -thickness : 0.0;
  out << p.placement.refdes << ' ' << FPartNumOf(p) << ' ' << VPartNumOf(p) << ' ' << p.body.grading
      << ' ' << SideWord(p) << ' ' << p.body.height;
  for (const Point2& q : p.corners) out << " (" << q.x << ',' << q.y << ',' << z << ')';
  return out.str();
}

// Same part numbers as BBoxLine but another field order: the side comes before the box, and the
// grading goes last. A turned part is given by its enclosing box, which can be larger than its
// body.
std::string SimplifiedLine(const PlacedPart& p) {
  std::ostringstream out;
  const BoardRect box = CornerBox(p.corners);
  out << p.placement.refdes << ' ' << FPartNumOf(p) << ' ' << VPartNumOf(p) << ' ' << SideWord(p)
      << ' ' << box.x0 << ' ' << box.y0 << ' ' << box.x1 << ' ' << box.y1 << ' ' << p.body.height
      << ' ' << p.body.grading;
  return out.str();
}

// Looks for control characters first, then at the length, and reports only the first problem
// found. It checks the part numbers as they are written, after the fallbacks.
std::optional<std::string> PartLinesProblem(const PlacedPart& p, double thickness) {
  const std::string fields[] = {FPartNumOf(p), VPartNumOf(p)};
  const char* names[] = {"FPartNum", "VPartNum"};
  for (std::size_t i = 0; i < 2; ++i) {
    if (const auto control = ControlCharacterIn(fields[i])) {
      return "part " + p.placement.refdes + ": its " + names[i] + " '" + Printable(fields[i]) +
             "' holds the control character " + *control +
             ", which the bounding-box readers would take for a blank or the end of the word";
    }
  }
  // Builds both lines with the functions that write them, so the measured length is the real one.
  // The longer of the two decides: 511 characters pass, 512 do not.
  const std::size_t longest = std::max(BBoxLine(p, thickness).size(), SimplifiedLine(p).size());
  if (longest <= kMaxReadableLine) return std::nullopt;
  // On equal lengths the FPartNum is named.
  const std::size_t field = fields[0].size() >= fields[1].size() ? 0 : 1;
  return "part " + p.placement.refdes + ": its bounding-box line would be " +
         std::to_string(longest) + " characters, more than the " +
         std::to_string(kMaxReadableLine) +
         " the readers take (a longer line ends the reading there, and the parts after it are "
         "lost); its " +
         names[field] + " is " + std::to_string(fields[field].size()) + " characters long";
}

// One line per part, in the order of `parts`. Parts are not checked here, so PartLinesProblem has
// to be asked beforehand.
std::string BBoxText(const std::vector<PlacedPart>& parts, double thickness,
                     const std::string& origin) {
  std::ostringstream out;
  out << "# Refdes FPartNum VPartNum ITHS Side Height Corner1 Corner2 Corner3 Corner4\n";
  out << CommentLine(origin) << '\n';
  for (const PlacedPart& p : parts) out << BBoxLine(p, thickness) << '\n';
  return out.str();
}

std::string SimplifiedText(const std::vector<PlacedPart>& parts, const BoardRect& board,
                           double thickness, const std::string& boardName,
                           const std::string& origin) {
  std::ostringstream out;
  out << "# Refdes FPartNum VPartNum Side MinX MinY MaxX MaxY Height ITHS\n";
  out << CommentLine(origin) << '\n';
  // The board's line goes before the parts, its name made one word like the part numbers.
  out << TQS_BoardLineText(
      {OneWord(boardName), TQS_MeshExtent{board.x0, board.y0, board.x1, board.y1}, thickness, 0});
  for (const PlacedPart& p : parts) out << SimplifiedLine(p) << '\n';
  return out.str();
}

// The values in each row must follow the order of the header line, and parts keep the order of
// `parts`.
std::string PartBodiesText(const std::vector<PlacedPart>& parts) {
  std::ostringstream out;
  out << "refdes,material,lead_height,lead_modulus,package_class,steinberg_c\n";
  for (const PlacedPart& p : parts) {
    out << p.placement.refdes << ',' << p.body.material << ',' << p.body.leadHeight << ','
        << p.body.leadModulus << ',' << p.body.packageClass << ',' << p.body.steinbergC << '\n';
  }
  return out.str();
}

// The tolerance is 1e-6 for values up to 1 and grows with the larger one beyond that: 1.6 and
// 1.600001 are the same, 1.6 and 1.60001 are not.
bool SameThickness(double a, double b) {
  return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

}  // namespace tqs::layout
