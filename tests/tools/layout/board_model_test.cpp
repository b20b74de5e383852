// tqs model and tqs solve: the board file's checks, the geometry and deck of a small board, and
// a real gmsh and ccx run from a position file to verdicts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "layout/child_process.h"
#include "support/test_files.h"
#include "tools/layout/solver_programs.h"
#include "tools/tqs/tqs_runner.h"

namespace {

namespace fs = std::filesystem;
using tqs_test::ReadFile;
using tqs_test::RunTqs;
using tqs_test::TempDir;

// The SOIC-8 row leaves both lead columns empty, so U1 becomes one solid body. The XFMR row gives
// a lead height of 1 and a lead modulus of 60, so T1's height of 8 is split into a lead layer of 1
// and a body of 7, which the geometry and deck checks further down rely on.
constexpr const char* kParts =
    "package,length,width,height,grading,fpartnum,vpartnum,material,lead_height,lead_modulus\n"
    "SOIC-8,5,4,1.75,1,,,mold,,\n"
    "XFMR,6,6,8,1,,,mold,1,60\n";

constexpr const char* kPositions =
    "Ref,Val,Package,PosX,PosY,Rot,Side\n"
    "U1,LM358,SOIC-8,12,20,30,top\n"
    "T1,EE10,XFMR,28,12,0,bottom\n";

// A 40 x 40 board clamped on its four edges, with a hole in its middle.
constexpr const char* kBoard =
    "[board]\n"
    "rectangle = [0, 0, 40, 40]\n"
    "thickness = 1.6\n"
    "material = \"fr4\"\n"
    "[materials.fr4]\n"
    "modulus = 22000\n"
    "poisson = 0.15\n"
    "density = 1.9e-9\n"
    "[materials.mold]\n"
    "modulus = 20000\n"
    "poisson = 0.3\n"
    "density = 2.0e-9\n"
    "[[holes]]\n"
    "x = 30\n"
    "y = 30\n"
    "diameter = 3\n"
    "[[supports]]\n"
    "type = \"edge\"\n"
    "edge = 1\n"
    "[[supports]]\n"
    "type = \"edge\"\n"
    "edge = 2\n"
    "[[supports]]\n"
    "type = \"edge\"\n"
    "edge = 3\n"
    "[[supports]]\n"
    "type = \"edge\"\n"
    "edge = 4\n"
    "[analysis]\n"
    "modes = 3\n";

// Each test gets a fresh fixture, so its two directories start empty and are filled by SetUp. The
// usual path is placement into dir, then Model on dir, then for some tests solve and run on the
// same dir. A test that needs other parts places them into dir again or uses a directory of its
// own.
class BoardModel : public ::testing::Test {
 protected:
  // No board thickness is given here, and the bottom part T1 then stands at z = -1.6, which agrees
  // with the thickness of 1.6 in kBoard. The assertion is fatal: if placement fails, the test body
  // is not run on a directory without parts.
  void SetUp() override {
    const auto r =
        RunTqs({"placement", in.write("board.csv", kPositions), "--parts",
                in.write("parts.csv", kParts), "--out", dir.str(), "--outline", "0,0,40,40"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // Writes board.toml into in, replacing that of an earlier call, so in.file("board.toml") names
  // the file that was modelled last. The result is handed back unchecked because many tests expect
  // a refusal; those that go on to solve must assert the status themselves.
  tqs_test::TqsResult Model(const std::string& board) {
    return RunTqs({"model", dir.str(), "--board", in.write("board.toml", board)});
  }
  // Changes the first occurrence only: "edge = 4" hits the fourth support, while a key that stands
  // in both materials, such as density without its value, would hit fr4. The text must contain
  // from: otherwise find gives npos and replace throws std::out_of_range, so a case that no longer
  // matches kBoard fails instead of testing an unchanged board.
  static std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
  }

  // Holds the files a user would write: positions, part sizes and the board file. It is kept apart
  // from dir, which receives what tqs produces, so that messages can be checked for the right one
  // of the two paths.
  TempDir in;
  TempDir dir;
};

// Parts have a namespace of their own, so that only two designators that the solver would read as
// one still meet: those that differ in case or punctuation alone.
TEST_F(BoardModel, OnlyNamesTheSolverWouldReadAsOneAreRefused) {
  // One designator to add to the two parts of kPositions, and the piece of the message that must
  // name the clash.
  struct Case {
    std::string refdes;
    std::string message;
  };
  // The first case clashes with U1 of kPositions, because PART_u1 and PART_U1 differ in case
  // alone. The second needs a pair of its own: the hyphen of U-1 turns into an underscore in
  // PART_U_1, which is the name that U_1 gets as well.
  for (const Case& c : {
           Case{"u1", "part u1 takes the mesh group name PART_u1 of part U1"},
           Case{"U-1", "part U_1 takes the mesh group name PART_U_1 of part U-1"},
       }) {
    SCOPED_TRACE(c.refdes);
    TempDir other;
    // U_1 is added only for the case of U-1. The added parts stand at (20, 32) and (30, 24), clear
    // of each other, of U1 and of the hole at (30, 30), so that an overlap cannot be the reason
    // for the refusal.
    const std::string positions = std::string(kPositions) + c.refdes + ",1k,SOIC-8,20,32,0,top\n" +
                                  (c.refdes == "U-1" ? "U_1,1k,SOIC-8,30,24,0,top\n" : "");
    // Placement has to accept both designators; it is the model step that refuses them, since the
    // clash arises from the mesh group names made there.
    ASSERT_EQ(
        RunTqs({"placement", in.write("board.csv", positions), "--parts",
                in.write("parts.csv", kParts), "--out", other.str(), "--outline", "0,0,40,40"})
            .status,
        0);
    const auto r = RunTqs({"model", other.str(), "--board", in.write("board.toml", kBoard)});
    EXPECT_EQ(r.status, 65);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(other.path() / "board.geo"));
  }
}

// Each case changes one thing in a board file that is otherwise accepted, and expects the line,
// the key and the reason. Status 65 is the sysexits code for bad input data, as opposed to 64 for
// a bad command line.
TEST_F(BoardModel, BadBoardFilesAreNamedByKeyAndNothingIsWritten) {
  struct Case {
    std::string board;
    std::string message;
  };
  const std::string board = kBoard;
  const std::vector<Case> cases = {
      {Replace(board, "thickness", "thikness"),
       "board.toml:3: unknown key 'board.thikness'; the board holds rectangle or polygon, "
       "cutouts, "
       "thickness and material"},
      {Replace(board, "thickness = 1.6\n", ""),
       "board.toml:1: board.thickness: missing; a number greater than 0 is needed"},
      {Replace(board, "thickness = 1.6", "thickness = -1.6"),
       "board.toml:3: board.thickness: -1.6 is not a number greater than 0"},
      {Replace(board, "x = 30", "x = 39"),
       "board.toml:14: holes[1].x: the hole at (39, 30) of diameter 3 does not lie inside the "
       "board outline"},
      {Replace(board, "edge = 4", "edge = 5"),
       "board.toml:28: supports[4].edge: 5 is not the number of a side of the outline (1: from "
       "its first point to its second)"},
      {Replace(board, "edge = 4", "edge = 4\nhold = \"pinned\""),
       "board.toml:29: supports[4].hold: 'pinned' is not clamped or simple"},
      {Replace(Replace(board, "rectangle = [0, 0, 40, 40]",
                       "polygon = [[0, 0], [40, 0], [40, 40], [0, 30]]"),
               "edge = 3", "edge = 3\nhold = \"simple\""),
       "board.toml:26: supports[3].hold: a simply supported edge is straight and runs along x or "
       "y; side 3 of the outline does not"},
      {Replace(board, "type = \"edge\"\nedge = 1", "type = \"clamp\"\nedge = 1"),
       "board.toml:18: supports[1].type: 'clamp' is not pad, ring, edge or point"},
      {Replace(board, "material = \"fr4\"", "material = \"fr5\""),
       "board.toml:4: board.material: 'fr5' is not one of the [materials]"},
      {Replace(board, "material = \"fr4\"", "material = \"\""),
       "board.toml:4: board.material: '' is not one of the [materials]"},
      {Replace(board, "poisson = 0.15", "poisson = 0.5"),
       "board.toml:7: materials.fr4.poisson: 0.5 is not a Poisson's ratio from 0 up to below 0.5"},
      // Numbers in other units than the file's, named with the unit they read plausibly in.
      {Replace(board, "modulus = 22000", "modulus = 24e9"),
       "board.toml:6: materials.fr4.modulus: 2.4e+10 is not a modulus in MPa (0.1 to 1.2e+06); "
       "it looks like Pa: 2.4e+10 Pa is 24000 MPa"},
      {Replace(board, "modulus = 22000", "modulus = 3.2e6"),
       "board.toml:6: materials.fr4.modulus: 3.2e+06 is not a modulus in MPa (0.1 to 1.2e+06); "
       "it looks like Pa: 3.2e+06 Pa is 3.2 MPa, or psi: 3.2e+06 psi is 22063.2 MPa"},
      {Replace(board, "density = 1.9e-9", "density = 1850"),
       "board.toml:8: materials.fr4.density: 1850 is not a density in t/mm³ (5e-11 to 2.5e-08); "
       "it looks like kg/m³: 1850 kg/m³ is 1.85e-09 t/mm³"},
      {Replace(board, "density = 1.9e-9", "density = 1.9"),
       "board.toml:8: materials.fr4.density: 1.9 is not a density in t/mm³ (5e-11 to 2.5e-08); "
       "it looks like g/cm³: 1.9 g/cm³ is 1.9e-09 t/mm³"},
      {Replace(board, "density = 1.9e-9", "density = 1e-20"),
       "board.toml:8: materials.fr4.density: 1e-20 is not a density in t/mm³ (5e-11 to 2.5e-08)"},
      {Replace(board, "[analysis]\nmodes = 3", "[analysis]\nmodes = 0"),
       "board.toml:30: analysis.modes: 0 is not a whole number of modes from 1 to 149"},
      // The mesh's refinement and the supports' faces (the file has 30 lines before these).
      {board + "[mesh]\nboard_layers = 0\n",
       "board.toml:32: mesh.board_layers: 0 is not a whole number of element layers from 1 to 64"},
      {board + "[mesh]\nboard_layers = 65\n",
       "board.toml:32: mesh.board_layers: 65 is not a whole number of element layers from 1 to "
       "64"},
      {board + "[mesh]\npart_layers = 2.5\n",
       "board.toml:32: mesh.part_layers: 2.5 is not a whole number of element layers from 1 to "
       "64"},
      {board + "[mesh]\nnear_size = 4\n",
       "board.toml:32: mesh.near_size: 4 is not smaller than the size 4 away from the parts; it "
       "would refine nothing"},
      {board + "[mesh]\nsize = 3\nnear_size = 0\n",
       "board.toml:33: mesh.near_size: 0 is not a number greater than 0"},
      {board + "[mesh]\nnear_distance = 5\n",
       "board.toml:32: mesh.near_distance: there is no near_size for it to hold"},
      {board + "[mesh]\nnear_size = 1\nnear_distance = -2\n",
       "board.toml:33: mesh.near_distance: -2 is not a number greater than 0"},
      {board + "[mesh]\nlayers = 2\n",
       "board.toml:32: unknown key 'mesh.layers'; the mesh holds size, part_size, element, "
       "board_layers, part_layers, near_size and near_distance"},
      {board + "[[supports]]\ntype = \"ring\"\nhole = 1\ndiameter = 6\nfaces = \"upper\"\n",
       "board.toml:35: supports[5].faces: 'upper' is not bottom, top or both"},
      {board + "[[supports]]\ntype = \"pad\"\nrectangle = [2, 30, 6, 34]\nfaces = [\"top\"]\n",
       "board.toml:34: supports[5].faces: is not a string"},
      {Replace(board, "edge = 4", "edge = 4\nfaces = \"top\""),
       "board.toml:29: supports[4].faces: an edge support holds its side of the outline through "
       "the board; faces is for a pad, a point or a ring"},
      // T1 covers [25, 31] x [9, 15]: its body may reach beyond the edge, its centre may not.
      {Replace(Replace(board, "rectangle = [0, 0, 40, 40]", "rectangle = [0, 0, 27.95, 40]"),
               "x = 30", "x = 20"),
       "bbox.txt:4: part T1 does not lie inside the board outline: its centre (28, 12) is not on "
       "the board, and a body may reach beyond the board's edge only from a place on it"},
      {Replace(board, "[[holes]]\nx = 30\ny = 30", "[[holes]]\nx = 28\ny = 13"),
       "bbox.txt:4: part T1 and holes[1] (board.toml) overlap or lie closer than 0.5 mm on the "
       "board face, which the model's mesh cannot separate"},
      {Replace(board, "[materials.mold]", "[materials.epoxy]"),
       "part_bodies.csv: part U1 has material 'mold', which " + in.file("board.toml") +
           " does not describe in [materials]"},
      {Replace(board, "[materials.mold]",
               "[materials.Fr4]\nmodulus = 1\npoisson = 0.1\ndensity = 1e-9\n"
               "[materials.mold]"),
       "board.toml: the material 'fr4' takes the deck's material name MAT_FR4 of 'Fr4'; names "
       "must differ in more than case and punctuation"},
      {Replace(Replace(board, "material = \"fr4\"", "material = \"" + std::string(77, 'm') + "\""),
               "[materials.fr4]", "[materials." + std::string(77, 'm') + "]"),
       "board.toml: the material '" + std::string(77, 'm') + "': its deck name MAT_" +
           std::string(77, 'M') + " is longer than the 80 characters ccx takes"},
      // The bottom part T1 was placed on a board 1.6 thick.
      {Replace(board, "thickness = 1.6", "thickness = 2"),
       "bbox.txt:4: part T1 stands at z = -1.6, the bottom face of a board 1.6 thick, but " +
           in.file("board.toml") +
           " gives the thickness 2; place the parts again with tqs placement --board-thickness 2, "
           "or give the board file the thickness of the parts"},
      {"[board\n", "board.toml:1: Error while parsing table header: expected ']', saw '\\n'"},
      // Arcs and cut-outs.
      {Replace(board, "rectangle = [0, 0, 40, 40]",
               "polygon = [{through = [1, 1]}, [0, 0], [40, 0], [40, 40], [0, 40]]"),
       "board.toml:2: board.polygon: the polygon: the arc of element 1 does not follow a point "
       "[X, Y]"},
      {Replace(board, "rectangle = [0, 0, 40, 40]",
               "polygon = [[0, 0], {via = [20, -2]}, [40, 0], [40, 40], [0, 40]]"),
       "board.toml:2: board.polygon: the polygon: element 2 is not a point [X, Y] or an arc "
       "{through = [X, Y]}"},
      {Replace(board, "thickness = 1.6",
               "cutouts = [[[35, 35], [45, 35], [45, 38]]]\nthickness = 1.6"),
       "board.toml:3: board.cutouts: cut-out 1 does not lie inside the board outline, 0.1 mm "
       "clear of it"},
      {Replace(board, "thickness = 1.6",
               "cutouts = [[[26, 26], {through = [30, 25]}, [34, 26], [34, 34], [26, 34]]]\n"
               "thickness = 1.6"),
       "board.toml:15: holes[1].x: the hole at (30, 30) of diameter 3 does not lie inside the "
       "board outline, clear of its cut-outs"},
      // Cut-outs named by their place in the file, one refused before them.
      {Replace(board, "thickness = 1.6",
               "cutouts = [[[35, 35], [45, 35], [45, 38]], [[2, 30], [6, 30], [6, 34]], "
               "[[4, 31], [8, 31], [8, 35]]]\nthickness = 1.6"),
       "board.toml:3: board.cutouts: cut-out 3 meets cut-out 2 or lies within 0.1 mm of it"},
      {Replace(board, "thickness = 1.6",
               "cutouts = [[[10, 18], [14, 18], [14, 22], [10, 22]]]\nthickness = 1.6"),
       "bbox.txt:3: part U1 and cut-out 1 (board.toml) overlap or lie closer than 0.5 mm on the "
       "board face, which the model's mesh cannot separate"},
  };
  // A marker in place of a model written before. A refused board file must leave it as it is,
  // which says more than the absence of a file: it would also show a model that was emptied or
  // removed before the checks were done.
  tqs_test::WriteFile(dir.path() / "board.geo", "earlier\n");
  // All cases share dir, which works because none of them may write there. If one did, the marker
  // would be gone and the cases after it would fail too, so the first failure in the list is the
  // one to look at.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const auto r = Model(c.board);
    EXPECT_EQ(r.status, 65);
    std::string err = r.err;
    const char native = static_cast<char>(fs::path::preferred_separator);
    // The messages start with the full path of a file in one of the two temporary directories,
    // which differs from run to run. Taking it off lets the table say plain board.toml or
    // bbox.txt.
    for (const std::string& prefix : {in.str() + native, dir.str() + native}) {
      // The path is removed only where it directly follows the error marker. A path inside a
      // message stays, which is why some cases build theirs with in.file("board.toml"). Each pass
      // erases one match, so the loop ends.
      for (std::size_t at; (at = err.find("tqs: error: " + prefix)) != std::string::npos;) {
        // 12 is the length of "tqs: error: ", which stays in place while the directory and its
        // separator behind it go.
        err.erase(at + 12, prefix.size());
      }
    }
    // The closing newline makes the message match to its end. For the density of 1e-20 this shows
    // that no guess at another unit follows the range, as it does for 1850 and 1.9.
    EXPECT_NE(err.find("tqs: error: " + c.message + "\n"), std::string::npos) << err;
    // A material found wrong is still one of the [materials].
    if (c.message.find("is not one of") == std::string::npos) {
      EXPECT_EQ(err.find("is not one of"), std::string::npos) << err;
    }
    EXPECT_EQ(ReadFile(dir.path() / "board.geo"), "earlier\n");
    EXPECT_FALSE(tqs_test::FileExists(dir.path() / "board.inp"));
  }
}

// The parts are read as a run reads them: a line the run would take for a part without its
// outline, or no bounding-box file, is an error and nothing is written.
TEST_F(BoardModel, APartLineWithoutItsOutlineOrNoBoundingBoxFileIsNamed) {
  const std::string bbox = dir.file("bbox.txt");
  const std::string placed = ReadFile(bbox);
  struct Case {
    std::string name;
    std::string bbox;  // empty: no file
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a line cut short", placed + "R9 F V 1 Top 1 (0,0,0) (1,0,0)\n",
       bbox + ":5: the part line does not give a height greater than 0 and four corners (x,y,z)"},
      {"a blank line", placed + "   \n",
       bbox + ":5: the part line does not give a height greater than 0 and four corners (x,y,z)"},
      {"a height of 0", Replace(placed, "Bottom 8", "Bottom 0"),
       bbox + ":4: the part line does not give a height greater than 0 and four corners (x,y,z)"},
      {"no file", "",
       bbox + ": cannot open the bounding-box file: No such file or directory; write it with tqs "
              "placement first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed before each case, since the last one wants no file at all and would otherwise find
    // the one written by the case before it.
    fs::remove(bbox);
    if (!c.bbox.empty()) dir.write("bbox.txt", c.bbox);
    const auto r = Model(kBoard);
    EXPECT_EQ(r.status, 65);
    // The whole first line of the output is compared, so the expected error must also be the first
    // one reported.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), "tqs: error: " + c.message);
    EXPECT_FALSE(tqs_test::FileExists(dir.path() / "board.geo"));
  }
}

TEST_F(BoardModel, RefusesABoardFileOfAnotherThicknessThanTheBoardLine) {
  // Places into dir again, over what SetUp left, with a top part alone. Top parts stand at z = 0
  // whatever the thickness, so nothing in their positions disagrees with the board file; the
  // thickness of 1 can be seen only in the board line of bbox_simplified.txt. With a bottom part,
  // the mismatch is found from its z instead, as the case of thickness 2 above shows.
  const auto placed =
      RunTqs({"placement",
              in.write("top.csv",
                       "Ref,Val,Package,PosX,PosY,Rot,Side\n"
                       "U1,LM358,SOIC-8,12,20,30,top\n"),
              "--parts", in.file("parts.csv"), "--out", dir.str(), "--board-thickness", "1"});
  ASSERT_EQ(placed.status, 0) << placed.err;
  const auto r = Model(kBoard);
  EXPECT_EQ(r.status, 65);
  EXPECT_NE(r.err.find("tqs: error: " + dir.file("bbox_simplified.txt") +
                       ":3: the board line gives the thickness 1, but " + in.file("board.toml") +
                       " gives 1.6; place the parts again with tqs placement --board-thickness "
                       "1.6, or give the board file the thickness of the parts\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(tqs_test::FileExists(dir.path() / "board.geo"));
}

// A position file in inches read in millimetres: the parts crowd together near the origin, and
// every pair of them is refused. Each message names both parts with their lines; one note says
// what they have in common.
TEST_F(BoardModel, OverlapsNameBothPartsAndTheirLinesAndManyTellOfInches) {
  // The chips are 1.6 x 0.8 and their centres lie at most 0.35 apart along each axis, so all six
  // pairs overlap. Multiplied by 25.4, the coordinates from 1.1 to 1.45 become 27.94 to 36.83,
  // which lie on the 40 x 40 board; this is what allows the note to suggest inches.
  const auto placed =
      RunTqs({"placement",
              in.write("inches.csv",
                       "Ref,Val,Package,PosX,PosY,Rot,Side\n"
                       "R1,1k,R0603,1.1,1.1,0,top\n"
                       "R2,1k,R0603,1.4,1.1,0,top\n"
                       "R3,1k,R0603,1.25,1.4,0,top\n"
                       "R4,1k,R0603,1.45,1.45,0,top\n"),
              "--parts",
              in.write("chips.csv",
                       "package,length,width,height,grading,fpartnum,vpartnum,material\n"
                       "R0603,1.6,0.8,0.5,0,,,mold\n"),
              "--out", dir.str()});
  ASSERT_EQ(placed.status, 0) << placed.err;
  // A support given on a line of its own is named by it.
  const auto r = Model(Replace(kBoard, "[[supports]]\ntype = \"edge\"\nedge = 1\n",
                               "[[supports]]\ntype = \"point\"\nx = 1.5\ny = 1.5\n"));
  EXPECT_EQ(r.status, 65);
  const std::string bbox = dir.file("bbox.txt");
  const std::string board = in.file("board.toml");
  // Begins with the bracket that the messages below leave open after the line number of the second
  // part.
  const std::string tail =
      ") overlap or lie closer than 0.5 mm on the board face, which the model's mesh cannot "
      "separate\n";
  // In the order of the lines they are reported at.
  std::string expected;
  for (const std::string& message : {
           bbox + ":4: part R2 and part R1 (bbox.txt:3",
           bbox + ":5: part R3 and part R1 (bbox.txt:3",
           bbox + ":5: part R3 and part R2 (bbox.txt:4",
           bbox + ":6: part R4 and part R1 (bbox.txt:3",
           bbox + ":6: part R4 and part R2 (bbox.txt:4",
           bbox + ":6: part R4 and part R3 (bbox.txt:5",
           board + ":17: supports[1] and part R1 (bbox.txt:3",
           board + ":17: supports[1] and part R2 (bbox.txt:4",
           board + ":17: supports[1] and part R3 (bbox.txt:5",
           board + ":17: supports[1] and part R4 (bbox.txt:6",
       }) {
    expected += "tqs: error: " + message + tail;
  }
  // Comparing the start of the output as one text checks the order too, and that nothing is
  // printed before or between these errors.
  EXPECT_EQ(r.err.substr(0, expected.size()), expected);
  const std::string note =
      "tqs: note: " + bbox +
      ": 4 of 4 parts overlap others: parts placed from a position file in inches lie 25.4 times "
      "too close together, and read in inches every part's centre would lie on the board; a CSV "
      "position file is read in millimetres: write it in millimetres and place the parts again "
      "with tqs placement\n";
  EXPECT_NE(r.err.find(note), std::string::npos) << r.err;
  // The first and the last occurrence are the same, so the note is printed once for the whole file
  // and not once per pair.
  EXPECT_EQ(r.err.find(note), r.err.rfind(note));
  EXPECT_FALSE(tqs_test::FileExists(dir.path() / "board.geo"));

  // One overlap among parts that lie apart is told no such cause.
  ASSERT_EQ(RunTqs({"placement",
                    in.write("apart.csv",
                             "Ref,Val,Package,PosX,PosY,Rot,Side\n"
                             "R1,1k,R0603,10,10,0,top\nR2,1k,R0603,10.5,10,0,top\n"
                             "R3,1k,R0603,20,20,0,top\nR4,1k,R0603,30,20,0,top\n"),
                    "--parts", in.file("chips.csv"), "--out", dir.str()})
                .status,
            0);
  // The new placement has replaced the crowded one in dir. R1 and R2 are 0.5 apart with a length
  // of 1.6 and still overlap, but R3 and R4 stand clear, and an x of 30 read in inches would be
  // 762, far off the board.
  const auto apart = Model(kBoard);
  EXPECT_NE(apart.err.find(":4: part R2 and part R1 (bbox.txt:3" + tail), std::string::npos)
      << apart.err;
  EXPECT_EQ(apart.err.find("tqs: note:"), std::string::npos) << apart.err;
}

// Parts of the two sides may overlap in plan, each standing on its own face; what the cut along
// both outlines cannot mesh is refused at the first part's line, naming the others.
TEST_F(BoardModel, PartsOfTheTwoSidesMayOverlapInPlanUnlessTheCutIsTooFine) {
  // Kept as a path and handed to the placement of each case; the part table written by SetUp has
  // no R0603.
  const std::string chips = in.write("chips.csv",
                                     "package,length,width,height,grading,fpartnum,vpartnum,"
                                     "material\n"
                                     "R0603,1.6,0.8,0.5,0,,,mold\n"
                                     "SOIC-8,5,4,1.75,1,,,mold\n");
  // The common end of the two messages about outlines that nearly coincide; the cases put the
  // distance in front of it.
  const std::string mesh =
      " mm apart in plan, narrower than the 0.1 mm that the model's mesh can resolve where the "
      "board is cut along both sides' outlines; align their sides, or keep them 0.1 mm apart\n";
  struct Case {
    std::string name;
    std::string positions;
    std::string message;  // after "bbox.txt:", empty when the model is written
  };
  // R1 on top covers [9.2, 10.8] x [9.6, 10.4].
  const std::string r1 = "R1,1k,R0603,10,10,0,top\n";
  // R1 ends at x = 10.8. A bottom R2 at 11.65 starts at 10.85, a gap of 0.05; at 10.05 its short
  // sides lie 0.05 beside R1's, while its long sides coincide, which is allowed. At (11.6, 10.8)
  // it touches R1 at (10.8, 10.4) alone. In the ring, the gaps on one side are 0.6 and 0.55, above
  // the 0.5 limit, so the same-side rule stays silent and the enclosed piece, [9.8, 10.35] x
  // [10.4, 11], is what gets refused.
  const std::vector<Case> cases = {
      {"under and across a chip",
       "U1,1k,SOIC-8,10,10,0,top\nR2,1k,R0603,10,10,0,bottom\nR3,1k,R0603,12.5,11,45,bottom\n", ""},
      {"the same footprint", r1 + "R2,1k,R0603,10,10,0,bottom\n", ""},
      {"0.05 apart", r1 + "R2,1k,R0603,11.65,10,0,bottom\n",
       "3: part R1 and part R2 (bbox.txt:4) on the other side lie 0.05" + mesh},
      {"sides 0.05 apart", r1 + "R2,1k,R0603,10.05,10,0,bottom\n",
       "3: part R1 and part R2 (bbox.txt:4), on both sides, overlap with outlines 0.05" + mesh},
      {"corners meeting", r1 + "R2,1k,R0603,11.6,10.8,0,bottom\n",
       "3: part R1 and part R2 (bbox.txt:4), on both sides, meet at a corner only in plan, which "
       "the model's mesh cannot follow; let them overlap, or keep them 0.1 mm apart\n"},
      // Two on each side in a ring round a piece of the board face.
      {"a ring",
       r1 + "R2,1k,R0603,10,11.4,0,top\nR3,1k,R0603,9.4,10.7,90,bottom\n"
            "R4,1k,R0603,10.75,10.7,90,bottom\n",
       "3: part R1, part R2 (bbox.txt:4), part R3 (bbox.txt:5) and part R4 (bbox.txt:6), on both "
       "sides, enclose a piece of the board face between them in plan, which the model cannot cut "
       "out of the board; move one of them\n"},
      // The same side keeps its rule.
      {"one side", r1 + "R2,1k,R0603,10,10.6,0,top\n",
       "4: part R2 and part R1 (bbox.txt:3) overlap or lie closer than 0.5 mm on the board face, "
       "which the model's mesh cannot separate\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory for each case, because the accepted ones write board.geo and would spoil the
    // check that a refused one writes none.
    TempDir out;
    ASSERT_EQ(RunTqs({"placement",
                      in.write("pos.csv", "Ref,Val,Package,PosX,PosY,Rot,Side\n" + c.positions),
                      "--parts", chips, "--out", out.str()})
                  .status,
              0);
    const auto r = RunTqs({"model", out.str(), "--board", in.write("board.toml", kBoard)});
    if (c.message.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
      continue;
    }
    EXPECT_EQ(r.status, 65);
    // Takes the first line with its newline, as the expected messages end in one. Without any
    // newline in the output, npos + 1 wraps to 0 and the comparison is made with an empty text,
    // which fails as it should.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              "tqs: error: " + out.file("bbox.txt") + ":" + c.message);
    EXPECT_FALSE(tqs_test::FileExists(out.path() / "board.geo"));
  }
}

// A body may reach beyond the board's edge (x = 40) from a place on the board, standing on its
// part over the board cut flush with the edge; what cannot be cut so is refused at its line.
TEST_F(BoardModel, ABodyBeyondTheEdgeIsCutFlushWithItOrRefused) {
  const std::string off = "3: part J1 does not lie inside the board outline";
  struct Case {
    std::string name;
    std::string positions;
    std::string message;  // after "bbox.txt:", empty when the model is written
    // Cases that leave this out get the common board; the one over an arc brings an outline of its
    // own.
    std::string board = kBoard;
  };
  // J1 is 5 x 4, so at x = 39 it spans 36.5 to 41.5 and crosses the edge at 40. At y = 2 its lower
  // side lies exactly on the board's edge and passes; at 2.05 it is 0.05 away and is refused.
  // Turned by 45 degrees, its corner reaches (2.5 + 2) / sqrt(2) = 3.182 from the centre, so from
  // 36.85 it ends at 40.032 and cuts only about 0.064 of the edge, less than 0.1. T1 at x = 35
  // covers 32 to 38 and so lies partly under J1.
  const std::vector<Case> cases = {
      {"across a side", "J1,1k,SOIC-8,39,20,0,top\n", ""},
      {"turned, below", "J1,1k,SOIC-8,39,20,30,bottom\n", ""},
      {"into a corner", "J1,1k,SOIC-8,39,2,0,top\n", ""},
      {"a sliver of the edge", "J1,1k,SOIC-8,39,2.05,0,top\n",
       off +
           ", 0.1 mm clear of its edge, nor meets a straight side of it with a side of its own\n"},
      {"a corner just across", "J1,1k,SOIC-8,36.85,20,45,top\n",
       off + ": it reaches beyond the edge by so little that it meets it along less than 0.1 mm; "
             "keep it 0.1 mm inside the edge, or let it reach further\n"},
      {"over an arc", "J1,1k,SOIC-8,40,20,0,top\n",
       off + ", 0.1 mm clear of its edge, nor meets a straight side of it with a side of its own\n",
       Replace(kBoard, "rectangle = [0, 0, 40, 40]",
               "polygon = [[0, 0], [40, 0], {through = [42, 20]}, [40, 40], [0, 40]]")},
      {"above a bottom part", "J1,1k,SOIC-8,39,20,0,top\nT1,EE10,XFMR,35,20,0,bottom\n",
       "3: part J1 meets the board's edge and overlaps a part of the other side in plan, which the "
       "model cannot cut both along; let them lie apart\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir out;
    ASSERT_EQ(RunTqs({"placement",
                      in.write("pos.csv", "Ref,Val,Package,PosX,PosY,Rot,Side\n" + c.positions),
                      "--parts", in.file("parts.csv"), "--out", out.str()})
                  .status,
              0);
    const auto r = RunTqs({"model", out.str(), "--board", in.write("board.toml", c.board)});
    if (c.message.empty()) {
      EXPECT_EQ(r.status, 0) << r.err;
      // A body reaching beyond the edge gets a material of its own, BODY_J1, while a part wholly
      // on the board shares the MAT_ material of its package. The section line therefore shows
      // that J1 was treated as overhanging, not merely accepted.
      EXPECT_NE(ReadFile(out.path() / "board.inp")
                    .find("*SOLID SECTION, ELSET=PART_J1, MATERIAL=BODY_J1\n"),
                std::string::npos);
      continue;
    }
    EXPECT_EQ(r.status, 65);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1),
              "tqs: error: " + out.file("bbox.txt") + ":" + c.message);
    EXPECT_FALSE(tqs_test::FileExists(out.path() / "board.geo"));
  }
}

// Positions from a page's origin, placed without an outline, land below the board; the model
// says once how to place them again.
TEST_F(BoardModel, PartsMostlyOffTheBoardTellHowToPlaceThemAgain) {
  ASSERT_EQ(RunTqs({"placement",
                    in.write("page.csv",
                             "Ref,Val,Package,PosX,PosY,Rot,Side\n"
                             "U1,LM358,SOIC-8,112,-120,30,top\n"
                             "U2,LM358,SOIC-8,128,-112,0,top\n"
                             "U3,LM358,SOIC-8,20,20,0,top\n"),
                    "--parts", in.file("parts.csv"), "--out", dir.str()})
                .status,
            0);
  // U1 and U2 have a negative y and lie off the board; U3 at (20, 20) is on it. That gives the 2
  // of 3 in the note, and the negative y selects its advice about the page's origin.
  const auto r = Model(kBoard);
  EXPECT_EQ(r.status, 65);
  EXPECT_NE(
      r.err.find("tqs: note: " + dir.file("bbox.txt") +
                 ": 2 of 3 parts do not lie inside the board outline of " + in.file("board.toml") +
                 "; their y is negative, as in a KiCad position file written from the "
                 "page's origin: give the board's lower left corner in the position file's "
                 "coordinates with tqs placement --origin X,Y (or write the file from the "
                 "board's drill and place origin); --flip-y is for a file whose y grows "
                 "downward\n"),
      std::string::npos)
      << r.err;
}

TEST_F(BoardModel, TheGeometryHoldsEveryPartAndSupportAndTheDeckTheirSections) {
  const auto r = Model(kBoard);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string geo = ReadFile(dir.path() / "board.geo");
  // T1's lead layer is one element thick whatever the refinement, while its body has Ceil(2 *
  // refine) layers: 2 at a refine of 1, 4 at 2. In the list that gmsh's Extrude returns, entry 0
  // is the far face and entry 1 the volume, so side n of the outline is ex(n + 1): ex(2) for
  // support 1 and ex(5) for support 4.
  for (const char* line : {
           "Physical Volume(\"BOARD\") = {board()};\n",
           "Physical Volume(\"PART_U1\") = {v(1)};\n",
           "Physical Volume(\"LEADS_T1\") = {v(1)};\n",
           "Physical Volume(\"PART_T1\") = {v(1)};\n",
           // T1 hangs under the board: its lead layer of 1 and its body of 7 go down.
           "v() = Extrude {0, 0, -1} { Surface{base}; Layers{1}; Recombine; };\n",
           "v() = Extrude {0, 0, -7} { Surface{base}; Layers{Ceil(2 * refine)}; Recombine; };\n",
           // The outline's four sides are the first laterals of the extruded face.
           "Physical Surface(\"SUPPORT_1\") = {ex(2)};\n",
           "Physical Surface(\"SUPPORT_4\") = {ex(5)};\n",
       }) {
    EXPECT_NE(geo.find(line), std::string::npos) << line;
  }
  const std::string deck = ReadFile(dir.path() / "board.inp");
  // "SUPPORT_3, 1, 3" holds degrees of freedom 1 to 3, the three displacements, of the support's
  // nodes. The leads' modulus of 60 comes from the part table; their 0.3 and 1e-09 stand in
  // neither input file and are supplied by the model. The 3 under *FREQUENCY is the modes key of
  // kBoard. The step must ask for both U and S, or ccx writes no displacements or stresses.
  for (const char* line :
       {"*INCLUDE, INPUT=mesh.inp\n", "SUPPORT_3, 1, 3\n",
        "*MATERIAL, NAME=LEADS_T1\n*ELASTIC\n60, 0.3\n*DENSITY\n1e-09\n",
        "*MATERIAL, NAME=MAT_MOLD\n", "*SOLID SECTION, ELSET=BOARD, MATERIAL=MAT_FR4\n",
        "*SOLID SECTION, ELSET=PART_U1, MATERIAL=MAT_MOLD\n",
        "*SOLID SECTION, ELSET=LEADS_T1, MATERIAL=LEADS_T1\n",
        "*STEP\n*FREQUENCY\n3\n*NODE FILE\nU\n*EL FILE\nS\n*END STEP\n"}) {
    EXPECT_NE(deck.find(line), std::string::npos) << line;
  }
}

// The frequencies of the results file, mode by mode.
std::vector<double> Frequencies(const fs::path& results) {
  std::vector<double> hz;
  std::istringstream in(ReadFile(results));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string mode, n, freq;
    double f = 0;
    // Takes a line when its first word is Mode and its fourth is a number; the second and third
    // are read only to step over them. Lines with fewer words, or with other text in fourth place,
    // fail the extraction and are passed over. The order of the file is kept.
    if (words >> mode >> n >> freq >> f && mode == "Mode") hz.push_back(f);
  }
  return hz;
}

TEST_F(BoardModel, SolvedWithGmshAndCcxItGivesAClampedPlatesModesAndVerdicts) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  // One small part only, so that the plate's own modes show.
  const auto placed = RunTqs({"placement",
                              in.write("one.csv",
                                       "Ref,Val,Package,PosX,PosY,Rot,Side\n"
                                       "U1,LM358,SOIC-8,12,20,30,top\n"),
                              "--parts", in.file("parts.csv"), "--out", dir.str()});
  ASSERT_EQ(placed.status, 0) << placed.err;
  // Each step needs the files of the one before it: placement, then model, then solve, then run.
  // The assertions are fatal so that a failure is reported where it happens and not as a missing
  // file later.
  ASSERT_EQ(Model(kBoard).status, 0);
  const auto solved = RunTqs({"solve", dir.str()});
  ASSERT_EQ(solved.status, 0) << solved.err;
  EXPECT_NE(solved.err.find("tqs: meshing "), std::string::npos);
  EXPECT_NE(solved.err.find("with ccx\n"), std::string::npos);
  EXPECT_TRUE(tqs_test::FileExists(dir.path() / "gmsh.log"));
  EXPECT_TRUE(tqs_test::FileExists(dir.path() / "ccx.log"));
  // The raw result file of ccx is not left behind; the logs of both programs are, and the analysis
  // itself is in results.qslv.
  EXPECT_FALSE(tqs_test::FileExists(dir.path() / "board.frd"));

  // A square plate of side a clamped on its edges: f = k / (2 pi a^2) sqrt(D / (rho h)) with
  // D = E h^3 / (12 (1 - nu^2)), k = 35.99 for the first mode and 73.41 for the second pair:
  // 5691 Hz and 11608 Hz for this one; the small part and the hole shift them a little.
  const std::vector<double> hz = Frequencies(dir.path() / "results.qslv");
  // With the values of kBoard, D = 22000 * 1.6^3 / (12 * 0.9775) = 7682 and rho h = 3.04e-9, so
  // the root is 1.59e6; times 35.99 / (2 pi * 1600) this gives 5691. The count is asserted first,
  // since the three entries are read by index below.
  ASSERT_EQ(hz.size(), 3u);
  EXPECT_NEAR(hz[0], 5691.0, 0.02 * 5691.0);
  // A square plate has two modes of equal frequency here, one along each direction, so the second
  // and third are checked against the same value. The 2 % allows about 232 Hz for the mesh, the
  // part and the hole, which separate the pair slightly.
  EXPECT_NEAR(hz[1], 11608.0, 0.02 * 11608.0);
  EXPECT_NEAR(hz[2], 11608.0, 0.02 * 11608.0);

  const auto run = RunTqs({"run", dir.str(), "--quiet", "--csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  // rfind with position 0 looks at the start alone, so this asks whether the output begins with
  // the header line.
  EXPECT_EQ(run.out.rfind("rank,refdes,severity,sfid,frequency,mode_severity\n", 0), 0u);

  // The nodes of U1's body elements, from the deck's element sets, and by them a run.
  const std::string owners = ReadFile(dir.path() / "node_parts.txt");
  ASSERT_EQ(owners.rfind("node part\n", 0), 0u) << owners.substr(0, 200);
  // 10 is the length of the header "node part\n" checked just before; the rest is pairs of node
  // number and designator.
  std::istringstream lines(owners.substr(10));
  int listed = 0;
  // U1 is the only part placed, so a node given to anything else, such as the board, would be an
  // error of the list. The count goes up once per pair read.
  for (std::string node, part; lines >> node >> part; ++listed) EXPECT_EQ(part, "U1") << node;
  // More than the eight corners of a single brick, so the body was meshed with more than one
  // element.
  EXPECT_GT(listed, 8);
  const auto byMesh = RunTqs({"run", dir.str(), "--quiet", "--json", "--node-owner", "mesh"});
  EXPECT_EQ(byMesh.status, 0) << byMesh.err;
  EXPECT_NE(byMesh.out.find(R"("method":{"node_owner":"mesh"})"), std::string::npos);
}

// Sets an environment variable of this process, on POSIX systems and Windows alike.
void SetEnvironment(const char* name, const std::string& value) {
#if defined(_WIN32)
  _putenv_s(name, value.c_str());
#else
  // The last argument makes setenv replace a value that is already there; with 0, PATH would keep
  // its old value and the programs would still be found.
  setenv(name, value.c_str(), 1);
#endif
}

// Makes the named programs unreachable for the length of a test.
class EmptyPath {
 public:
  // getenv gives a null pointer for a variable that is not set, and a std::string must not be
  // built from one, so an unset PATH is remembered as an empty text. The setting holds for the
  // whole process, not just for this object.
  explicit EmptyPath(const fs::path& dir) : saved_(std::getenv("PATH") ? std::getenv("PATH") : "") {
    SetEnvironment("PATH", dir.string());
  }
  // Restores PATH when the scope ends, also when a fatal assertion returns from the test early.
  // Without this, later tests in the same process could not find gmsh or ccx.
  ~EmptyPath() { SetEnvironment("PATH", saved_); }
  // With a copy, the one destroyed first would put PATH back while the other is still meant to
  // hide the programs.
  EmptyPath(const EmptyPath&) = delete;
  EmptyPath& operator=(const EmptyPath&) = delete;

 private:
  std::string saved_;
};

TEST_F(BoardModel, AMissingMesherOrSolverIsNamedWithItsDebianPackage) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  ASSERT_EQ(Model(kBoard).status, 0);
  // Starts empty, so neither program is found in the first scope; the link to gmsh added
  // afterwards leaves ccx as the one missing in the second. Status 69 is the sysexits code for an
  // unavailable service, which keeps a missing program apart from bad input.
  TempDir bin;
  {
    EmptyPath path(bin.path());
    const auto r = RunTqs({"solve", dir.str()});
    EXPECT_EQ(r.status, 69);
    EXPECT_NE(r.err.find("tqs: error: gmsh is not installed; install the Debian package gmsh"),
              std::string::npos)
        << r.err;
  }
  // Looked up between the two scopes, while the real PATH is back in place. Inside either of them
  // the search would not reach the installed gmsh.
  const auto gmsh = tqs::layout::FindProgram("gmsh");
  ASSERT_TRUE(gmsh) << "gmsh is installed by scripts/setup-deps.sh";
  fs::create_symlink(*gmsh, bin.path() / "gmsh");
  {
    EmptyPath path(bin.path());
    const auto r = RunTqs({"solve", dir.str()});
    EXPECT_EQ(r.status, 69);
    EXPECT_NE(r.err.find("tqs: error: ccx is not installed; install the Debian package "
                         "calculix-ccx"),
              std::string::npos)
        << r.err;
  }
}

// gmsh and ccx stand-ins that write their arguments and thread settings down: gmsh's runs the
// real one after, ccx's fails, so the solve stops there with the earlier analysis kept.
TEST_F(BoardModel, SolveThreadsReachGmshAndCcx) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  ASSERT_EQ(Model(kBoard).status, 0);
  const auto gmsh = tqs::layout::FindProgram("gmsh");
  ASSERT_TRUE(gmsh) << "gmsh is installed by scripts/setup-deps.sh";
  TempDir bin;
  const std::string record = bin.file("record");
  // Writes a shell script under the program's name that appends its arguments and the two thread
  // variables to record as one line, then does what then says. Appending keeps the gmsh line when
  // ccx is called after it.
  const auto standIn = [&](const std::string& name, const std::string& then) {
    const std::string path =
        bin.write(name, "#!/bin/sh\necho \"" + name +
                            " $* OMP_NUM_THREADS=$OMP_NUM_THREADS "
                            "CCX_NPROC_EQUATION_SOLVER=$CCX_NPROC_EQUATION_SOLVER\" >> '" +
                            record + "'\n" + then + "\n");
    // The kernel runs the script only with its execute bit set, and owner_all includes it.
    fs::permissions(path, fs::perms::owner_all);
  };
  // The real program is called by its full path: PATH holds only bin at that time, so the bare
  // name would start this script again without end. "$@" passes the arguments on unchanged, spaces
  // included, and exec makes gmsh's exit status the script's own.
  standIn("gmsh", "exec '" + gmsh->string() + "' \"$@\"");
  // The status 3 has to appear in the error message, while tqs itself exits with 65. Failing here
  // also spares the test a real solution, since the arguments have been recorded by then.
  standIn("ccx", "exit 3");
  {
    EmptyPath path(bin.path());
    const auto r = RunTqs({"solve", dir.str(), "--quiet", "--threads", "3"});
    EXPECT_EQ(r.status, 65) << r.err;
    EXPECT_NE(r.err.find("tqs: error: ccx failed (exit status 3)"), std::string::npos) << r.err;
  }
  const std::string calls = ReadFile(record);
  // The thread count reaches gmsh twice, as -nt 3 and through OMP_NUM_THREADS, and ccx through its
  // two variables. The space after the first 3 and the newline after the last keep a number such
  // as 30 from matching.
  EXPECT_NE(calls.find(" -3 -nt 3 -format inp "), std::string::npos) << calls;
  EXPECT_NE(calls.find("gmsh.inp OMP_NUM_THREADS=3 "), std::string::npos) << calls;
  EXPECT_NE(calls.find("ccx -i board OMP_NUM_THREADS=3 CCX_NPROC_EQUATION_SOLVER=3\n"),
            std::string::npos)
      << calls;
  // 0 and 65 are numbers out of range and "two" is no number. They are refused as a wrong command
  // line, status 64, unlike the failing solve above with its 65, and the message names the option.
  for (const char* bad : {"0", "65", "two"}) {
    const auto r = RunTqs({"solve", dir.str(), "--threads", bad});
    EXPECT_EQ(r.status, 64) << bad;
    EXPECT_NE(r.err.find("--threads"), std::string::npos) << r.err;
  }
}

TEST_F(BoardModel, AFailingMeshOrSolveNamesItsToolAndLeavesTheEarlierAnalysis) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  ASSERT_EQ(Model(kBoard).status, 0);
  // Stands for the results of an earlier solve. Both failures below must leave it untouched, as a
  // new analysis may replace it only once it is complete.
  tqs_test::WriteFile(dir.path() / "results.qslv", "the earlier analysis\n");
  const std::string deck = ReadFile(dir.path() / "board.inp");
  const std::string geo = ReadFile(dir.path() / "board.geo");

  // The statement is valid gmsh syntax but extrudes a surface that the model does not have, so
  // gmsh fails while building the geometry and ccx is never reached.
  tqs_test::WriteFile(dir.path() / "board.geo", geo + "Extrude {0, 0, 1} { Surface{9999}; };\n");
  auto r = RunTqs({"solve", dir.str(), "--quiet"});
  EXPECT_EQ(r.status, 65);
  EXPECT_NE(r.err.find("tqs: error: gmsh failed"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("see " + (dir.path() / "gmsh.log").string()), std::string::npos);
  EXPECT_EQ(ReadFile(dir.path() / "results.qslv"), "the earlier analysis\n");

  // The sound geometry has to be back before the second run, or gmsh would fail again and hide the
  // failure wanted from ccx.
  tqs_test::WriteFile(dir.path() / "board.geo", geo);
  // Changes the board's section line, which says MATERIAL=MAT_FR4; the definition says
  // NAME=MAT_FR4 and does not match. The section then refers to a material that the deck never
  // defines, and ccx stops on it after the meshing has succeeded.
  tqs_test::WriteFile(dir.path() / "board.inp",
                      Replace(deck, "MATERIAL=MAT_FR4", "MATERIAL=NOTDEFINED"));
  r = RunTqs({"solve", dir.str(), "--quiet"});
  EXPECT_EQ(r.status, 65);
  EXPECT_NE(r.err.find("tqs: error: ccx failed"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("see " + (dir.path() / "ccx.log").string()), std::string::npos);
  EXPECT_EQ(ReadFile(dir.path() / "results.qslv"), "the earlier analysis\n");
}

}  // namespace
