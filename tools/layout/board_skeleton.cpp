// Writing the board file skeleton from what the KiCad board gives.
#include "layout/board_skeleton.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>
#include <vector>

#include "text/analysis_files.h"

namespace tqs::layout {

namespace {

// The parts' bodies and the holes keep this far apart on the board face, as tqs model asks.
constexpr double kBodyClearance = 0.5;

// A coordinate to KiCad's resolution of a nanometre, in its shortest form.
std::string Number(double v) {
  // Rounding in units of 1e-6 mm drops the noise of binary arithmetic: 0.1 + 0.2 is
  // 0.30000000000000004 as a double and comes out as 0.3.
  v = std::round(v * 1e6) / 1e6;
  if (v == 0.0) v = 0.0;  // no "-0"
  // The shortest form of a double has at most 24 characters, so the conversion cannot run out of
  // room. to_chars writes no terminating zero, hence the string is built up to the returned end;
  // it also ignores the locale, so the decimal mark is always the point TOML needs.
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
  return std::string(buffer, end);
}

std::string PointText(Point2 q) { return "[" + Number(q.x) + ", " + Number(q.y) + "]"; }

// A contour as the board file's polygon: its corners, an arc's side as {through = [X, Y]}; one
// corner and its arc a line, indented by `indent`, when the whole would be a long line.
std::string ContourText(const Contour& c, const std::string& indent) {
  std::vector<std::string> items;
  std::size_t length = 0;
  for (std::size_t i = 0; i < c.corners.size(); ++i) {
    std::string item = PointText(c.corners[i]);
    // `through` may be shorter than `corners`; a side without an entry is straight. The size test
    // must come before the indexing.
    if (i < c.through.size() && c.through[i])
      item += ", {through = " + PointText(*c.through[i]) + "}";
    length += item.size() + 2;
    items.push_back(std::move(item));
  }
  // The length counts each item and its separator, without brackets or indent. Four corners like
  // [100.5, 100.5] make 4 x 16 = 64 and stay on one line; six make 96 and are wrapped.
  const bool wrap = length > 90;  // a line of about 100 characters
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += wrap ? "\n" + indent + "  " : (i == 0 ? "" : ", ");
    text += items[i] + (wrap ? "," : "");
  }
  return text + (wrap ? "\n" + indent + "]" : "]");
}

// Sets `refdes` only when it returns true, and to the first part that matches, so a hole near two
// bodies is counted once.
bool UnderABody(const KicadHole& h, const std::vector<PlacedPart>& parts, std::string& refdes) {
  const Polygon hole = CircleHull(h.centre, h.drill / 2);
  for (const PlacedPart& p : parts) {
    const Polygon body(p.corners.begin(), p.corners.end());
    // A hole beside a body counts too when the gap is below the clearance: 0.3 mm away it is left
    // out, at exactly 0.5 mm it stays.
    if (Gap(body, hole) < kBodyClearance) {
      refdes = p.placement.refdes;
      return true;
    }
  }
  return false;
}

}  // namespace

// Sorts the holes once into too small, under a body and kept. The kept list's order numbers the
// holes for the supports, so both loops over it must see the same list.
std::string BoardSkeletonText(const KicadBoard& board, const std::vector<PlacedPart>& parts,
                              const std::vector<std::string>& partMaterials,
                              const std::string& partsName, const std::string& origin) {
  std::ostringstream out;
  out << "# " << origin << "\n"
      << "# The board's outline, thickness, holes and a ring round every mounting hole, clamped "
         "on\n"
      << "# both faces as its screw holds it, in the frame of " << files::kBBox
      << ". Edit it as the board needs;\n"
      << "# tqs model reads it.\n"
      << "# Units: mm, MPa, t/mm³.\n"
      << "[board]\n"
      << "polygon = " << ContourText(board.outline.outer, "") << "\n";
  if (!board.outline.cutouts.empty()) {
    out << "cutouts = [\n";
    for (const Contour& c : board.outline.cutouts) out << "  " << ContourText(c, "  ") << ",\n";
    out << "]\n";
  }
  // No line end here: the dielectrics' comment may follow on the same line, and the newline before
  // `material` closes it either way.
  out << "thickness = " << Number(board.thickness);
  if (!board.dielectrics.empty()) {
    out << "                  # the stackup's dielectrics:";
    for (std::size_t i = 0; i < board.dielectrics.size(); ++i) {
      out << (i == 0 ? " " : ", ") << board.dielectrics[i];
    }
  }
  out << "\nmaterial = \"fr4\"\n\n"
      << "[materials.fr4]                   # FR-4 glass-epoxy laminate\n"
      << "modulus = 22000                   # Young's modulus, MPa\n"
      << "poisson = 0.15\n"
      << "density = 1.9e-9                  # t/mm³ (1.9 g/cm³)\n";
  bool named = false;
  for (const std::string& m : partMaterials) {
    if (m == "fr4") continue;
    if (!named) {
      out << "\n# " << partsName << " names these materials; tqs model needs a table for each:\n";
      named = true;
    }
    // Written as a comment because a question mark is no TOML value; the skeleton still parses
    // before these are filled in.
    out << "# [materials." << m << "]  modulus = ?, poisson = ?, density = ?\n";
  }

  // These point into `board.holes`, which outlives them.
  std::vector<const KicadHole*> holes;
  std::map<std::string, int> underBodies;  // designator → holes under its body
  int small = 0, under = 0;
  for (const KicadHole& h : board.holes) {
    if (h.drill < kModelHoleDiameter) {
      ++small;
      continue;
    }
    std::string refdes;
    // A mounting hole is kept even under a body, since its support ring refers to it.
    if (!h.mounting && UnderABody(h, parts, refdes)) {
      ++underBodies[refdes];
      ++under;
      continue;
    }
    holes.push_back(&h);
  }
  for (const KicadHole* h : holes) {
    out << "\n[[holes]]                         # " << (h->mounting ? "mounting hole" : "hole")
        << (h->footprint.empty() ? "" : " of " + h->footprint) << ", " << (h->plated ? "" : "non-")
        << "plated, line " << h->line << "\n"
        << "x = " << Number(h->centre.x) << "\ny = " << Number(h->centre.y)
        << "\ndiameter = " << Number(h->drill) << "\n";
  }
  if (small > 0) {
    out << "\n# Left out: " << small << (small == 1 ? " hole" : " holes") << " smaller than "
        << Number(kModelHoleDiameter) << " mm.\n";
  }
  if (under > 0) {
    // The blank line is needed only when the note on small holes has not already opened the block.
    out << (small > 0 ? "" : "\n") << "# Left out: " << under << (under == 1 ? " hole" : " holes")
        << " under parts' bodies, which the model bonds to the board over them:\n#";
    bool first = true;
    for (const auto& [refdes, count] : underBodies) {
      out << (first ? "   " : ", ") << count << " under " << refdes;
      first = false;
    }
    out << ".\n";
  }
  bool supported = false;
  for (std::size_t i = 0; i < holes.size(); ++i) {
    const KicadHole& h = *holes[i];
    if (!h.mounting) continue;
    supported = true;
    const bool pad = h.copper > h.drill;
    // Supports name a hole by its place in the [[holes]] tables, counted from 1, with the holes
    // that are not for mounting included.
    out << "\n[[supports]]                      # the screw of hole " << i + 1 << ": "
        << (pad ? "its copper pad" : Number(kRingPerDrill) + " x its drill") << "\n"
        << "type = \"ring\"\nhole = " << i + 1
        << "\ndiameter = " << Number(pad ? h.copper : kRingPerDrill * h.drill) << "\n"
        << "faces = \"both\"                    # its head or washer on top, its standoff below\n";
  }
  if (!supported) {
    out << "\n# The board has no mounting hole: add the [[supports]] that hold it (ring, pad, edge "
           "or\n"
        << "# point), which tqs model needs.\n";
  }
  return out.str();
}

}  // namespace tqs::layout
