// Reading a KiCad board file: the outline chained from its pieces, the holes and the
// footprints in the model's frame, and the boards it refuses with the line that is wrong.
#include "layout/kicad_board.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace {

using tqs::layout::Findings;
using tqs::layout::KicadBoard;
using tqs::layout::ParseKicadBoard;
using tqs::layout::Point2;
using tqs::layout::Polygonise;
using tqs::layout::SignedArea2;

// A board of KiCad 6 whose drill/place origin is at (10, 110) on the page: page (x, y) is
// (x - 10, 110 - y) in the model's frame.
std::string Board(const std::string& body) {
  return "(kicad_pcb (version 20211014) (generator pcbnew)\n"
         "  (general (thickness 1.6))\n"
         "  (setup (stackup (layer \"dielectric 1\" (type \"core\") (thickness 1.51) (material "
         "\"FR4\")))\n"
         "    (aux_axis_origin 10 110))\n" +
         body + ")\n";
}

// Takes page coordinates and writes one piece on one line of text, start to end as given. The
// expected line numbers in BadBoardsAreNamedByLine count on that single line break.
std::string Line(double x0, double y0, double x1, double y1) {
  std::ostringstream out;
  out << "  (gr_line (start " << x0 << ' ' << y0 << ") (end " << x1 << ' ' << y1
      << ") (layer \"Edge.Cuts\") (width 0.1))\n";
  return out.str();
}

// The board 100 × 80 from (10, 30) to (110, 110) on the page: (0, 0)–(100, 80) in the model.
const std::string kRectangle = Line(10, 30, 110, 30) + Line(110, 30, 110, 110) +
                               Line(110, 110, 10, 110) + Line(10, 110, 10, 30);

// Empty when the board is refused; the reasons are then in `findings`, which the caller owns and
// inspects after the call.
std::optional<KicadBoard> Read(const std::string& text, Findings& findings) {
  return ParseKicadBoard(text, "board.kicad_pcb", findings);
}

// SignedArea2 gives twice the area, hence the division. The sign is kept on purpose: kRectangle
// runs clockwise in the model and the gr_poly case counter-clockwise, yet both must come out
// positive, so the reader has to bring loops to one direction.
double Area(const tqs::layout::Contour& c) { return SignedArea2(Polygonise(c)) / 2.0; }

// Each way of drawing the same 100 × 80 board is parsed, then checked by enclosed area, number of
// cut-outs and the range of its corners, so neither the starting piece nor the order of corners
// matters.
TEST(KicadBoard, OutlinesChainIntoTheBoardAndItsCutouts) {
  const double pi = std::numbers::pi;
  // Corners rounded with radius 5: the rectangle less four corners of (1 - pi/4) 25.
  const std::string rounded =
      Line(15, 30, 105, 30) + Line(110, 35, 110, 105) + Line(105, 110, 15, 110) +
      Line(10, 105, 10, 35) +
      "  (gr_arc (start 105 30) (mid 108.535534 31.464466) (end 110 35) (layer \"Edge.Cuts\"))\n"
      "  (gr_arc (start 110 105) (mid 108.535534 108.535534) (end 105 110) (layer "
      "\"Edge.Cuts\"))\n"
      "  (gr_arc (start 15 110) (mid 11.464466 108.535534) (end 10 105) (layer \"Edge.Cuts\"))\n"
      "  (gr_arc (start 35 30) (mid 31.464466 31.464466) (end 30 35) (layer \"Edge.Cuts\"))\n";
  // Areas are in mm². `cutoutArea` is compared only when `cutouts` is above 0, and then with the
  // first cut-out alone.
  struct Case {
    const char* what;
    std::string body;
    double area;
    std::size_t cutouts;
    double cutoutArea;
  };
  // The rounded case swaps the last arc of `rounded` for one from (15, 30) to (10, 35), which
  // meets the line ends there. The circle's radius is 63 - 60 = 3, so its area is 9 pi. The
  // footprint's outline is 80 wide and 100 high in its own frame; only with the 90 degree turn
  // does it become 100 × 80 about page (60, 70), the model's (50, 40).
  const Case cases[] = {
      {"a rectangle from four lines", kRectangle, 8000, 0, 0},
      {"lines in shuffled order and direction",
       Line(10, 110, 110, 110) + Line(10, 30, 110, 30) + Line(10, 30, 10, 110) +
           Line(110, 110, 110, 30),
       8000, 0, 0},
      {"a rectangle drawn as gr_rect",
       "  (gr_rect (start 110 110) (end 10 30) (layer \"Edge.Cuts\") (width 0.1) (fill none))\n",
       8000, 0, 0},
      {"rounded corners",
       rounded.substr(0, rounded.rfind("  (gr_arc (start 35")) +
           "  (gr_arc (start 15 30) (mid 11.464466 31.464466) (end 10 35) "
           "(layer \"Edge.Cuts\"))\n",
       8000 - 4 * (25 - 25 * pi / 4), 0, 0},
      {"a circle cut-out",
       kRectangle + "  (gr_circle (center 60 70) (end 63 70) (layer \"Edge.Cuts\") (width 0.1))\n",
       8000, 1, 9 * pi},
      {"a gr_poly with an arc among its points",
       "  (gr_poly (pts (xy 10 110) (xy 110 110) (arc (start 110 30) (mid 70 20) (end 30 30)) (xy "
       "10 30)) (layer \"Edge.Cuts\") (width 0.1))\n",
       8000 + 0.0, 0, 0},
      {"an outline drawn inside a footprint, rotated 90 degrees",
       "  (footprint \"Outline:Frame\" (layer \"F.Cu\") (at 60 70 90)\n"
       "    (fp_line (start -40 -50) (end 40 -50) (layer \"Edge.Cuts\") (width 0.1))\n"
       "    (fp_line (start 40 -50) (end 40 50) (layer \"Edge.Cuts\") (width 0.1))\n"
       "    (fp_line (start 40 50) (end -40 50) (layer \"Edge.Cuts\") (width 0.1))\n"
       "    (fp_line (start -40 50) (end -40 -50) (layer \"Edge.Cuts\") (width 0.1)))\n",
       8000, 0, 0},
  };
  for (const Case& c : cases) {
    Findings findings;
    const auto board = Read(Board(c.body), findings);
    // The board is dereferenced below, so a refusal has to end the test here. The message is built
    // only on failure and takes the first finding, which a refusal is expected to leave.
    ASSERT_TRUE(board) << c.what << ": " << findings.Items().front().message;
    double area = c.area;
    // The case is picked out by the start of its name, here and in the y limit below; renaming it
    // in the table means changing both places.
    if (std::string(c.what).starts_with("a gr_poly")) {
      // The arc through (70, 20) over the chord from (110, 30) to (30, 30): radius 85, its
      // segment's area added to the rectangle.
      const double r = 85.0, half = std::asin(40.0 / r);
      // Half the chord is 40 and the arc rises 10 above it, so r = (40² + 10²) / 20 = 85. The
      // segment adds about 540 mm², for an area near 8540.
      area = 8000 + r * r * (half - std::sin(half) * std::cos(half));
    }
    // The tolerance is relative, 0.8 mm² on 8000, because arcs are measured through their chords
    // and miss a little of the true area.
    EXPECT_NEAR(Area(board->outline.outer), area, area * 1e-4) << c.what;
    ASSERT_EQ(board->outline.cutouts.size(), c.cutouts) << c.what;
    // In the tolerance, 6 pi is the circumference of the radius 3 circle and 0.01 the chord error
    // in mm: a strip of that width along the whole edge is about 0.19 mm².
    if (c.cutouts > 0) {
      // The chords lie inside the circle, at most the chord error from it.
      EXPECT_NEAR(Area(board->outline.cutouts[0]), c.cutoutArea, 6 * pi * 0.01) << c.what;
    }
    // The model's frame: x from 0 to 100, y from 0 to 80.
    for (const Point2& q : board->outline.outer.corners) {
      EXPECT_GE(q.x, -1e-9) << c.what;
      EXPECT_LE(q.x, 100 + 1e-9) << c.what;
      EXPECT_GE(q.y, -1e-9) << c.what;
      // The arc's midpoint at page y = 20 is y = 90 in the model, so that case may reach 10 above
      // the rectangle.
      EXPECT_LE(q.y, 80 + 1e-9 + (std::string(c.what).starts_with("a gr_poly") ? 10 : 0)) << c.what;
    }
  }
}

// One board mixes the forms a footprint can take: its reference as fp_text or as a property, with
// and without a courtyard, on either side, with surface, plated and non-plated pads.
TEST(KicadBoard, ReadsThicknessStackupHolesAndFootprints) {
  Findings findings;
  const auto board = Read(
      Board(kRectangle +
            "  (footprint \"Lib:R_0603\" (layer \"B.Cu\") (at 30 50 -90)\n"
            "    (attr smd)\n"
            "    (fp_text reference \"R1\" (at 0 0) (layer \"B.SilkS\"))\n"
            "    (fp_text value \"10k\" (at 0 0) (layer \"B.Fab\"))\n"
            "    (fp_rect (start -1.5 0.5) (end 2.5 -0.7) (layer \"B.CrtYd\"))\n"
            "    (pad \"1\" smd rect (at -0.8 0 270) (size 1 1) (layers \"B.Cu\")))\n"
            "  (footprint \"Lib:Conn\" (layer \"F.Cu\") (at 50 50)\n"
            "    (property \"Reference\" \"J1\") (property \"Value\" \"HDR\")\n"
            "    (pad \"1\" thru_hole circle (at 0 0) (size 1.7 1.7) (drill 1) (layers *.Cu) (net "
            "1 \"GND\"))\n"
            "    (pad \"2\" np_thru_hole circle (at 5 0) (size 2.5 2.5) (drill 2.5) (layers "
            "*.Cu)))\n"
            "  (footprint \"Lib:MountingHole_3.2mm_M3_Pad\" (layer \"F.Cu\") (at 100 40 90)\n"
            "    (attr exclude_from_pos_files exclude_from_bom)\n"
            "    (fp_text reference \"H1\" (at 0 0) (layer \"F.SilkS\"))\n"
            "    (pad \"1\" thru_hole circle (at 3 1 90) (size 6.4 6.4) (drill 3.2) (layers "
            "*.Cu))\n"
            "    (pad \"2\" thru_hole circle (at 5 1 90) (size 1.2 1.2) (drill 0.7) (layers "
            "*.Cu)))\n"),
      findings);
  ASSERT_TRUE(board) << findings.Items().front().message;
  EXPECT_EQ(board->thickness, 1.6);
  EXPECT_EQ(board->dielectrics, std::vector<std::string>{"FR4"});
  // Fatal, since the footprints are indexed from here on: H1 is 0, J1 is 1 and R1 is 2, the
  // reverse of the file.
  ASSERT_EQ(board->footprints.size(), 3u);

  // In designator order, whatever the file's order.
  const auto& r1 = board->footprints[2];
  EXPECT_EQ(r1.refdes, "R1");
  EXPECT_EQ(r1.value, "10k");
  // The library's name before the colon is dropped.
  EXPECT_EQ(r1.package, "R_0603");
  EXPECT_TRUE(r1.bottom);
  // The angle stays as the file writes it, not brought to 270.
  EXPECT_EQ(r1.rotation, -90);
  // The courtyard box's centre (0.5, -0.1) in the footprint, turned by -90 degrees on the page
  // (y down): (0.1, 0.5) from the origin, (30.1, 50.5) on the page, (20.1, 59.5) in the model.
  EXPECT_TRUE(r1.hasCourtyard);
  // Sizes are taken along the footprint's own axes, before its turn: 2.5 + 1.5 = 4 and 0.5 + 0.7 =
  // 1.2. The rectangle's start has the larger y, so the corners may come in either order.
  EXPECT_DOUBLE_EQ(r1.courtyardLength, 4.0);
  EXPECT_DOUBLE_EQ(r1.courtyardWidth, 1.2);
  EXPECT_NEAR(r1.centre.x, 20.1, 1e-12);
  EXPECT_NEAR(r1.centre.y, 59.5, 1e-12);

  const auto& j1 = board->footprints[1];
  EXPECT_EQ(j1.refdes, "J1");
  EXPECT_EQ(j1.value, "HDR");
  // Without a courtyard the centre is the footprint's origin, page (50, 50), and not the middle of
  // its pads at 0 and 5.
  EXPECT_FALSE(j1.hasCourtyard);
  EXPECT_EQ(j1.centre.x, 40);
  EXPECT_EQ(j1.centre.y, 60);
  EXPECT_TRUE(board->footprints[0].mountingHole);
  EXPECT_TRUE(board->footprints[0].excludedFromPos);

  // Five pads give four holes, as R1's surface pad has none. They follow the sorted footprints, so
  // H1's two come first although H1 is last in the file.
  ASSERT_EQ(board->holes.size(), 4u);
  struct Expected {
    double x, y, drill, copper;
    bool plated, mounting;
  };
  // The mounting hole's pad at (3, 1) of a footprint turned 90 degrees at (100, 40): (101, 37)
  // on the page, (91, 73) in the model; its ring from the copper pad.
  const Expected expected[] = {
      {91, 73, 3.2, 6.4, true, true},   // the mounting-hole footprint's largest hole
      {91, 75, 0.7, 1.2, true, false},  // one of its small vias
      {40, 60, 1, 1.7, true, false},    // plated, on a net
      {45, 60, 2.5, 0, false, true},    // non-plated, unconnected and 2 mm or more
  };
  // The second hole's pad (5, 1) turns to (1, -5), which is page (101, 35) and (91, 75) in the
  // model.
  for (std::size_t i = 0; i < 4; ++i) {
    const auto& h = board->holes[i];
    EXPECT_NEAR(h.centre.x, expected[i].x, 1e-12) << i;
    EXPECT_NEAR(h.centre.y, expected[i].y, 1e-12) << i;
    EXPECT_EQ(h.drill, expected[i].drill) << i;
    // Copper is the pad's size for a plated hole, but 0 for the non-plated one, even though its
    // pad gives a size of 2.5.
    EXPECT_EQ(h.copper, expected[i].copper) << i;
    EXPECT_EQ(h.plated, expected[i].plated) << i;
    EXPECT_EQ(h.mounting, expected[i].mounting) << i;
  }
}

// Each text has one fault, and the first finding must give both its line and its full wording.
TEST(KicadBoard, BadBoardsAreNamedByLine) {
  struct Case {
    const char* what;
    std::string text;
    long line;
    std::string message;
  };
  const std::string header =
      "(kicad_pcb (version 20211014) (generator pcbnew)\n  (general (thickness 1.6))\n";
  const Case cases[] = {
      {"an outline that does not close",
       header + Line(0, 0, 100, 0) + Line(100, 0, 100, 80) + Line(100, 80, 0, 80) +
           Line(0, 80, 0, 1.5) + ")\n",
       6,
       "the outline on Edge.Cuts does not close: a gap of 1.5 mm from (0, 1.5), the end of the "
       "gr_line on line 6, to (0, 0), the start of the gr_line on line 3"},
      {"two outer loops",
       header + Line(0, 0, 100, 0) + Line(100, 0, 100, 80) + Line(100, 80, 0, 80) +
           Line(0, 80, 0, 0) +
           "  (gr_circle (center 150 40) (end 160 40) (layer \"Edge.Cuts\"))\n)\n",
       7,
       "two outer loops: the loop drawn by the gr_circle on line 7 does not lie inside the "
       "outline drawn by the gr_line on line 3"},
      {"a hole outside the outline",
       header + Line(0, 0, 100, 0) + Line(100, 0, 100, 80) + Line(100, 80, 0, 80) +
           Line(0, 80, 0, 0) +
           "  (footprint \"L:MountingHole_3.2mm\" (layer \"F.Cu\") (at 120 40)\n"
           "    (fp_text reference \"H9\" (at 0 0))\n"
           "    (pad \"\" np_thru_hole circle (at 0 0) (size 3.2 3.2) (drill 3.2)))\n)\n",
       9, "the hole of H9 at (120, -40) lies outside the board outline"},
      {"no outline", header + ")\n", 0, "the board file draws no outline on Edge.Cuts"},
      {"a file that is not a board", "(kicad_sch (version 20211123))\n", 1,
       "is not a KiCad board file: it begins with '(kicad_sch', a board file of KiCad 6 or later "
       "with '(kicad_pcb'"},
      {"an older format version", "(kicad_pcb (version 20171130) (host pcbnew 5.1.9))\n", 1,
       "the board file is of format version 20171130; KiCad 6 or later writes version 20211014 "
       "or later, which is needed: open the board in KiCad 6 or later and save it"},
      {"unbalanced parentheses", header + "  (gr_line (start 0 0) (end 1 0)\n)\n", 1,
       "is not in KiCad's board format (s-expressions): a list begins here and is not closed: 1 "
       "')' is missing"},
      {"a string that is not closed", header + "  (title_block (title \"Board))\n)\n", 3,
       "is not in KiCad's board format (s-expressions): a string begins here and is not closed"},
      {"a position file", "# Ref Val Package PosX PosY Rot Side\nR1 10k R0603 1 2 0 top\n", 1,
       "is not in KiCad's board format (s-expressions): the file does not begin with a list '('"},
  };
  for (const Case& c : cases) {
    Findings findings;
    EXPECT_FALSE(Read(c.text, findings)) << c.what;
    // Stops before front() is called on an empty list.
    ASSERT_FALSE(findings.Items().empty()) << c.what;
    EXPECT_EQ(findings.Items().front().line, c.line) << c.what;
    EXPECT_EQ(findings.Items().front().message, c.message) << c.what;
  }
}

}  // namespace
