// tqs placement from a KiCad board file: the parts at their courtyards with the table's or the
// courtyard's sizes and the table's or the 3D model's heights, the board file skeleton for tqs
// model, and the boards it refuses without writing anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "layout/step_model.h"
#include "support/test_files.h"
#include "tools/layout/solver_programs.h"
#include "tools/tqs/tqs_runner.h"

#ifndef _WIN32
#include <gmsh.h>
#endif

namespace {

using tqs_test::ReadFile;
using tqs_test::RunTqs;
using tqs_test::TempDir;

// A 60 × 40 board with one rounded corner (radius 5) and a round cut-out of 6 mm, its
// drill/place origin at its lower left corner (10, 50) on the page.
std::string Board(const std::string& footprints) {
  return "(kicad_pcb (version 20211014) (generator pcbnew)\n"
         "  (general (thickness 1.2))\n"
         "  (setup (aux_axis_origin 10 50))\n"
         "  (gr_line (start 10 50) (end 70 50) (layer \"Edge.Cuts\") (width 0.1))\n"
         "  (gr_line (start 70 50) (end 70 15) (layer \"Edge.Cuts\") (width 0.1))\n"
         "  (gr_arc (start 70 15) (mid 68.535534 11.464466) (end 65 10) (layer \"Edge.Cuts\"))\n"
         "  (gr_line (start 10 10) (end 65 10) (layer \"Edge.Cuts\") (width 0.1))\n"
         "  (gr_line (start 10 10) (end 10 50) (layer \"Edge.Cuts\") (width 0.1))\n"
         "  (gr_circle (center 55 40) (end 58 40) (layer \"Edge.Cuts\") (width 0.1))\n" +
         footprints + ")\n";
}

// A footprint with a courtyard of l × w centred on its origin, when l > 0.
std::string Footprint(const std::string& ref, const std::string& name, double x, double y,
                      double angle, bool bottom, double l, double w,
                      const std::string& extra = "") {
  std::ostringstream out;
  out << "  (footprint \"Lib:" << name << "\" (layer \"" << (bottom ? "B" : "F") << ".Cu\") (at "
      << x << ' ' << y << ' ' << angle << ")\n"
      << "    (fp_text reference \"" << ref << "\" (at 0 0) (layer \"F.SilkS\"))\n"
      << "    (fp_text value \"v" << ref << "\" (at 0 0) (layer \"F.Fab\"))\n";
  if (l > 0) {
    out << "    (fp_rect (start " << -l / 2 << ' ' << -w / 2 << ") (end " << l / 2 << ' ' << w / 2
        << ") (layer \"" << (bottom ? "B" : "F") << ".CrtYd\"))\n";
  }
  out << extra << "  )\n";
  return out.str();
}

const std::string kMountingHole =
    "  (footprint \"Lib:MountingHole_2.7mm_M2.5\" (layer \"F.Cu\") (at 14 46 90)\n"
    "    (attr exclude_from_pos_files exclude_from_bom)\n"
    "    (fp_text reference \"H1\" (at 0 0) (layer \"F.SilkS\"))\n"
    "    (pad \"\" np_thru_hole circle (at 0 0) (size 2.7 2.7) (drill 2.7) (layers *.Cu)))\n";

const char* kParts =
    "package,length,width,height,grading,fpartnum,vpartnum,material,lead_height,lead_modulus\n"
    "R_0603,1.6,0.8,0.5,0,,,ceramic,,\n"
    "SOIC-8,,,1.75,1,,,mold,,\n"
    "QFN,4,4,,1,,,mold,,\n";

class KicadPlacement : public ::testing::Test {
 protected:
  tqs_test::TqsResult Place(const std::string& board, std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"placement", in.write("board.kicad_pcb", board),
                                     "--parts",   in.write("parts.csv", parts),
                                     "--out",     out.str()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunTqs(args);
  }
  TempDir in;
  TempDir out;
  std::string parts = kParts;
};

TEST_F(KicadPlacement, PartsOnBothSidesAtTheirCourtyardsWithTheTableWinning) {
  // Page (x, y) is (x - 10, 50 - y) in the model. R1: the table's 1.6 × 0.8 at 90 degrees at
  // (20, 20). U1 on the bottom at 45 degrees: its courtyard's 4 × 2 (the table gives no size)
  // about (30, 20), corners (30 ± (1.414214 ∓ 0.707107), 20 ± ...). U2 at 180 degrees, its
  // courtyard 6 × 3 at (45, 25). R2 at 0 on the bottom. FID1 is board-only.
  const auto r = Place(
      Board(Footprint("R1", "R_0603", 30, 30, 90, false, 3, 1.5) +
            Footprint("U1", "SOIC-8", 40, 30, 45, true, 4, 2) +
            Footprint("U2", "SOIC-8", 55, 25, 180, false, 6, 3) +
            Footprint("R2", "R_0603", 20, 40, 0, true, 0, 0) +
            Footprint("FID1", "Fiducial", 60, 20, 0, false, 1, 1, "    (attr smd board_only)\n") +
            kMountingHole));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Placed 4 parts into " + out.str() +
                       ": bbox.txt, bbox_simplified.txt, part_bodies.csv\n"
                       "Left out 1 footprint marked board-only or excluded from position files\n");
  EXPECT_EQ(ReadFile(out.path() / "bbox.txt"),
            "# Refdes FPartNum VPartNum ITHS Side Height Corner1 Corner2 Corner3 Corner4\n"
            "# Written by tqs placement from board.kicad_pcb and parts.csv.\n"
            "R1 R_0603 vR1 0 Top 0.5 (20.4,19.2,0) (20.4,20.8,0) (19.6,20.8,0) (19.6,19.2,0)\n"
            "R2 R_0603 vR2 0 Bottom 0.5 (9.2,9.6,-1.2) (10.8,9.6,-1.2) (10.8,10.4,-1.2) "
            "(9.2,10.4,-1.2)\n"
            "U1 SOIC-8 vU1 1 Bottom 1.75 (29.2929,17.8787,-1.2) (32.1213,20.7071,-1.2) "
            "(30.7071,22.1213,-1.2) (27.8787,19.2929,-1.2)\n"
            "U2 SOIC-8 vU2 1 Top 1.75 (48,26.5,0) (42,26.5,0) (42,23.5,0) (48,23.5,0)\n");
  // The board line is the outline's box and the board file's thickness.
  EXPECT_NE(ReadFile(out.path() / "bbox_simplified.txt")
                .find("\nboard_outline board - - 0 0 60 40 1.2 -\n"),
            std::string::npos);
}

TEST_F(KicadPlacement, WritesTheBoardFileSkeletonThatTqsModelReads) {
  parts = std::string(kParts) + "Conn,5,2,8,0,,,plastic,,\n";
  const auto r = Place(Board(Footprint("R1", "R_0603", 30, 30, 0, false, 3, 1.5) +
                             Footprint("J1", "Conn", 30, 20, 0, false, 6, 3,
                                       "    (pad \"1\" thru_hole circle (at 0 0) (size 1.8 1.8) "
                                       "(drill 1.1) (layers *.Cu) (net 1 \"A\"))\n"
                                       "    (pad \"2\" thru_hole circle (at 25 5) (size 2 2) "
                                       "(drill 1.2) (layers *.Cu) (net 1 \"A\"))\n"
                                       "    (pad \"3\" thru_hole circle (at 2 0) (size 1 1) "
                                       "(drill 0.6) (layers *.Cu) (net 1 \"A\"))\n") +
                             kMountingHole),
                       {"--board-out", (out.path() / "board.toml").string()});
  ASSERT_EQ(r.status, 0) << r.err;
  // Page (x, y) is (x - 10, 50 - y): the rounded corner at the top right, the cut-out's centre
  // (45, 10), the mounting hole at (4, 4) with no copper: a ring of 2.2 × 2.7 mm. J1's second
  // hole (at (25, 5) from its origin (20, 30)) stays; its first lies under its body.
  const std::string skeleton = ReadFile(out.path() / "board.toml");
  EXPECT_EQ(
      skeleton,
      "# Written by tqs placement from board.kicad_pcb and parts.csv.\n"
      "# The board's outline, thickness, holes and a ring round every mounting hole, clamped "
      "on\n"
      "# both faces as its screw holds it, in the frame of bbox.txt. Edit it as the board "
      "needs;\n"
      "# tqs model reads it.\n"
      "# Units: mm, MPa, t/mm³.\n"
      "[board]\n"
      "polygon = [[0, 0], [60, 0], [60, 35], {through = [58.535534, 38.535534]}, [55, 40], "
      "[0, 40]]\n"
      "cutouts = [\n"
      "  [[42, 10], {through = [45, 7]}, [48, 10], {through = [45, 13]}],\n"
      "]\n"
      "thickness = 1.2\n"
      "material = \"fr4\"\n"
      "\n"
      "[materials.fr4]                   # FR-4 glass-epoxy laminate\n"
      "modulus = 22000                   # Young's modulus, MPa\n"
      "poisson = 0.15\n"
      "density = 1.9e-9                  # t/mm³ (1.9 g/cm³)\n"
      "\n"
      "# parts.csv names these materials; tqs model needs a table for each:\n"
      "# [materials.ceramic]  modulus = ?, poisson = ?, density = ?\n"
      "# [materials.mold]  modulus = ?, poisson = ?, density = ?\n"
      "# [materials.plastic]  modulus = ?, poisson = ?, density = ?\n"
      "\n"
      "[[holes]]                         # mounting hole of H1, non-plated, line 26\n"
      "x = 4\n"
      "y = 4\n"
      "diameter = 2.7\n"
      "\n"
      "[[holes]]                         # hole of J1, plated, line 20\n"
      "x = 45\n"
      "y = 25\n"
      "diameter = 1.2\n"
      "\n"
      "# Left out: 1 hole smaller than 1 mm.\n"
      "# Left out: 1 hole under parts' bodies, which the model bonds to the board over them:\n"
      "#   1 under J1.\n"
      "\n"
      "[[supports]]                      # the screw of hole 1: 2.2 x its drill\n"
      "type = \"ring\"\n"
      "hole = 1\n"
      "diameter = 5.94\n"
      "faces = \"both\"                    # its head or washer on top, its standoff below\n");

  // With the materials added, tqs model reads the arcs and the cut-out.
  std::string edited = skeleton;
  edited.replace(edited.find("# parts.csv"), 0,
                 "[materials.ceramic]\nmodulus = 100000\npoisson = 0.25\ndensity = 5e-9\n"
                 "[materials.mold]\nmodulus = 20000\npoisson = 0.3\ndensity = 2e-9\n"
                 "[materials.plastic]\nmodulus = 9000\npoisson = 0.35\ndensity = 1.6e-9\n");
  const auto model = RunTqs({"model", out.str(), "--board", in.write("board.toml", edited)});
  ASSERT_EQ(model.status, 0) << model.err;
  const std::string geo = ReadFile(out.path() / "board.geo");
  EXPECT_NE(geo.find("// cut-out 1\n"), std::string::npos);
  // The rounded corner: two arcs about its centre (55, 35), through the arc's midpoint.
  EXPECT_NE(geo.find("Point(6) = {55, 35, 0, 4};\nPoint(7) = {58.5355, 38.5355, 0, 4};\n"
                     "Circle(3) = {3, 6, 7};\nCircle(4) = {7, 6, 4};\n"),
            std::string::npos)
      << geo.substr(0, 1200);

  // And the board solves and runs as a board from a position file does.
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  const auto solve = RunTqs({"solve", out.str(), "--quiet"});
  ASSERT_EQ(solve.status, 0) << solve.err;
  EXPECT_NE(solve.out.find(" equations, 6 modes\n"), std::string::npos) << solve.out;
  const auto run = RunTqs({"run", out.str(), "--quiet"});
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST_F(KicadPlacement, HeightsFromTheTableThenTheStepModelElseOneErrorForAll) {
  // QFN: the table gives its size, not its height. U1's model is a 4 × 4 × 0.9 box made here,
  // U2's path names a missing file, U3 has no model, and U4's STEP file is not one.
  const std::string models = in.path().string();
  std::string step = models + "/qfn.step";
  const bool steps = tqs::layout::ReadsStepFiles();
#ifndef _WIN32
  gmsh::initialize(0, nullptr, false);
  gmsh::option::setNumber("General.Terminal", 0);
  gmsh::model::add("box");
  gmsh::model::occ::addBox(-2, -2, 0, 4, 4, 0.9);
  gmsh::model::occ::synchronize();
  gmsh::write(step);
  gmsh::finalize();
#endif
  in.write("broken.step", "ISO-10303-21;\nnot a model\n");
  const auto model = [](const std::string& path) {
    return "    (model \"" + path +
           "\" (offset (xyz 0 0 0.1)) (scale (xyz 1 1 1)) (rotate (xyz 0 0 "
           "90)))\n";
  };
  const std::string tall =
      Footprint("U1", "QFN", 30, 30, 0, false, 5, 5, model("${KIPRJMOD}/qfn.wrl"));
  const auto good = Place(Board(tall + Footprint("R1", "R_0603", 20, 30, 0, false, 3, 1.5)));
  if (steps) {
    ASSERT_EQ(good.status, 0) << good.err;
    // The box's top, 0.9, lifted by the model's offset of 0.1: 1 high; the table's 0.5 for R1.
    EXPECT_NE(ReadFile(out.path() / "bbox.txt").find("\nU1 QFN vU1 1 Top 1 (18,18,0)"),
              std::string::npos);
    EXPECT_NE(ReadFile(out.path() / "bbox.txt").find("\nR1 R_0603 vR1 0 Top 0.5 "),
              std::string::npos);
    // ${KIPRJMOD} is the board's folder also when the board is named relative to the current one.
    std::filesystem::current_path(in.path());
    const auto relative =
        RunTqs({"placement", "board.kicad_pcb", "--parts", "parts.csv", "--out", out.str()});
    EXPECT_EQ(relative.status, 0) << relative.err;
  }

  tqs_test::WriteFile(out.path() / "bbox.txt", "earlier\n");
  const auto bad =
      Place(Board(tall + Footprint("U2", "QFN", 40, 30, 0, false, 5, 5, model("missing/qfn.step")) +
                  Footprint("U3", "QFN", 50, 30, 0, false, 5, 5) +
                  Footprint("U4", "QFN", 40, 20, 0, false, 5, 5, model("broken.step")) +
                  Footprint("X1", "Odd", 20, 20, 0, false, 0, 0)));
  EXPECT_EQ(bad.status, 65);
  const std::string board = (in.path() / "board.kicad_pcb").string();
  EXPECT_NE(bad.err.find("tqs: error: " + board +
                         ":33: 1 part has no courtyard and no length "
                         "and width in parts.csv: X1 (Odd, line 33); draw a courtyard (F.CrtYd "
                         "or B.CrtYd) or give the sizes in the parts table, or pass "
                         "--skip-unknown\n"),
            std::string::npos)
      << bad.err;
  // Windows builds read no STEP files, and say so in the same places.
  if (steps) {
    EXPECT_NE(bad.err.find("tqs: warning: " + board +
                           ":31: the height of U4 cannot come from its "
                           "3D model: its STEP file " +
                           models + "/broken.step cannot be read"),
              std::string::npos)
        << bad.err;
    EXPECT_NE(bad.err.find(": 3 parts have no height: U2 (QFN, line 16: its 3D model " + models +
                           "/missing/qfn.step is not found), U3 (QFN, line 22: no 3D model), U4 "
                           "(QFN, line 27: its STEP file " +
                           models + "/broken.step cannot be read"),
              std::string::npos)
        << bad.err;
  }
  EXPECT_EQ(ReadFile(out.path() / "bbox.txt"), "earlier\n");

  // With --skip-unknown the four are left out and listed.
  const auto skipped = Place(Board(tall + Footprint("U3", "QFN", 50, 30, 0, false, 5, 5) +
                                   Footprint("X1", "Odd", 20, 20, 0, false, 0, 0)),
                             {"--skip-unknown"});
  if (steps) {
    ASSERT_EQ(skipped.status, 0) << skipped.err;
    EXPECT_EQ(skipped.out.substr(0, 26), "Placed 1 part (2 left out)");
  }
}

// An edge connector's courtyard reaches beyond the board's edge (x = 60 in the model): placed,
// its body whole in the bounding-box files. A part placed off the board is refused at its line.
TEST_F(KicadPlacement, ABodyMayReachBeyondTheEdgeFromAPlaceOnTheBoard) {
  const std::string connector = Footprint("J1", "SOIC-8", 68, 30, 0, false, 8, 4);
  const auto placed = Place(Board(connector));
  ASSERT_EQ(placed.status, 0) << placed.err;
  EXPECT_NE(ReadFile(out.path() / "bbox.txt")
                .find("\nJ1 SOIC-8 vJ1 1 Top 1.75 (54,18,0) (62,18,0) (62,22,0) (54,22,0)\n"),
            std::string::npos);
  const std::string board = Board(connector + Footprint("J2", "SOIC-8", 71, 30, 0, false, 8, 4));
  const auto off = Place(board);
  EXPECT_EQ(off.status, 65);
  EXPECT_NE(off.err.find("tqs: error: " + in.file("board.kicad_pcb") +
                         ":15: part J2 is placed at (61, 20), outside the board outline; a body "
                         "may reach beyond the board's edge, but its place must lie on the "
                         "board\n"),
            std::string::npos)
      << off.err;
}

TEST_F(KicadPlacement, RefusesOptionsTheBoardFileAnswers) {
  const std::string board = Board(Footprint("R1", "R_0603", 30, 30, 0, false, 3, 1.5));
  EXPECT_EQ(Place(board, {"--outline", "0,0,10,10"}).status, 64);
  const auto thick = Place(board, {"--board-thickness", "1.6"});
  EXPECT_EQ(thick.status, 65);
  EXPECT_NE(thick.err.find("--board-thickness 1.6 differs from the board file's thickness 1.2"),
            std::string::npos);
  EXPECT_EQ(Place(board, {"--board-thickness", "1.2"}).status, 0);
}

// The KiCad-written example: its board file gives the parts of its position file.
TEST(KicadExample, BoardFileAndPositionFileGiveTheSameParts) {
  const std::string dir = TQS_EXAMPLES_DIR "/screwed/";
  TempDir kicad, pos;
  const auto a =
      RunTqs({"placement", dir + "board.kicad_pcb", "--parts", dir + "parts.csv", "--out",
              kicad.str(), "--board-out", (kicad.path() / "board.toml").string()});
  ASSERT_EQ(a.status, 0) << a.err;
  const auto b = RunTqs({"placement", dir + "board.pos", "--parts", dir + "parts.csv", "--outline",
                         "0,0,120,90", "--out", pos.str()});
  ASSERT_EQ(b.status, 0) << b.err;
  const auto lines = [](const std::string& text) {
    std::vector<std::string> l;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with("#")) l.push_back(line);
    }
    std::sort(l.begin(), l.end());
    return l;
  };
  // The same lines; KiCad's file lists the parts in designator order.
  EXPECT_EQ(lines(ReadFile(kicad.path() / "bbox.txt")), lines(ReadFile(pos.path() / "bbox.txt")));
  EXPECT_EQ(lines(ReadFile(kicad.path() / "part_bodies.csv")),
            lines(ReadFile(pos.path() / "part_bodies.csv")));
  // The skeleton has the example's outline, holes and rings.
  const std::string skeleton = ReadFile(kicad.path() / "board.toml");
  EXPECT_NE(skeleton.find("polygon = [[0, 0], [120, 0], [120, 78], [108, 90], [0, 90]]\n"),
            std::string::npos);
  const std::string example = ReadFile(dir + "board.toml");
  const auto holes = [](const std::string& text) {
    std::string h;
    for (std::size_t at = text.find("\nx = "); at != std::string::npos;
         at = text.find("\nx = ", at + 1)) {
      h += text.substr(at, text.find("\n\n", at) - at);
    }
    for (std::size_t at = text.find("\ndiameter = 7"); at != std::string::npos;
         at = text.find("\ndiameter = 7", at + 1)) {
      h += "ring";
    }
    return h;
  };
  EXPECT_EQ(holes(skeleton), holes(example));

  // On to the verdicts, with the example's board file: those of the position file's way.
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  ASSERT_EQ(RunTqs({"model", kicad.str(), "--board", dir + "board.toml"}).status, 0);
  const auto solve = RunTqs({"solve", kicad.str(), "--quiet"});
  ASSERT_EQ(solve.status, 0) << solve.err;
  EXPECT_EQ(solve.out, "Solved " + kicad.str() + ": 6934 nodes, 51831 equations, 8 modes\n");
  const auto run =
      RunTqs({"run", kicad.str(), "--quiet", "--report", (kicad.path() / "report.html").string()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "3 failed parts: 2 high, 1 low\n"
            "\n"
            "Refdes  Severity  Mode  Frequency (Hz)  Mode severity\n"
            "Y1      high         1         338.296  high\n"
            "                     2         585.848  high\n"
            "                     4         777.718  high\n"
            "                     6         1046.62  high\n"
            "                     7          1311.8  high\n"
            "U1      high         3         615.759  high\n"
            "                     5         911.862  high\n"
            "C2      low          8         1412.78  high\n");
  EXPECT_TRUE(tqs_test::FileExists(kicad.path() / "report.html"));
}

}  // namespace
