// tqs placement: the bounding-box files from KiCad's and other position files and a parts table,
// and the inputs it refuses without writing anything.
#include <gtest/gtest.h>

#include <string>

#include "layout/parts_table.h"
#include "support/test_files.h"
#include "tools/tqs/tqs_runner.h"

namespace {

using tqs_test::ReadFile;
using tqs_test::RunTqs;
using tqs_test::TempDir;

// The R0603 row leaves fpartnum and vpartnum empty, and the SOIC-8 row leaves only vpartnum empty.
// An empty part number is filled in: FPartNum takes the package name and VPartNum the value from
// the position file. So R1 is written as "R0603 10k" and U1 as "SOIC8-PN LM358".
constexpr const char* kParts =
    "package,length,width,height,grading,fpartnum,vpartnum,material,lead_height,lead_modulus,"
    "package_class,steinberg_c\n"
    "R0603,1.6,0.8,0.5,0,,,ceramic,,,,\n"
    "SOIC-8,5,4,1.75,1,SOIC8-PN,,mold,0.2,500,leaded,1.1\n";

// One part turned on the top side and one unturned on the bottom, so a single run covers both the
// rotation and the mirrored height. Several tests below give the same two parts in another form
// and expect the same output.
constexpr const char* kKicadCsv =
    "Ref,Val,Package,PosX,PosY,Rot,Side\n"
    "\"R1\",\"10k\",\"R0603\",10.0000,20.0000,90.0000,top\n"
    "\"U1\",\"LM358\",\"SOIC-8\",30.5000,15.0000,0.0000,bottom\n";

// R1 is 1.6 by 0.8 about (10, 20). Turned by 90 degrees its length runs along y, giving x 9.6 to
// 10.4 and y 19.2 to 20.8. The corners keep their order through the turn: the unturned lower left
// one, at (-0.8, -0.4) from the centre, moves to (0.4, -0.8) and is written first as (10.4,19.2).
// U1 lies on the bottom, so its z is minus the board thickness, -1.2.
constexpr const char* kExpectedBBox =
    "# Refdes FPartNum VPartNum ITHS Side Height Corner1 Corner2 Corner3 Corner4\n"
    "# Written by tqs placement from board.csv and parts.csv.\n"
    "R1 R0603 10k 0 Top 0.5 (10.4,19.2,0) (10.4,20.8,0) (9.6,20.8,0) (9.6,19.2,0)\n"
    "U1 SOIC8-PN LM358 1 Bottom 1.75 (28,13,-1.2) (33,13,-1.2) (33,17,-1.2) (28,17,-1.2)\n";

// The same parts as axis-aligned boxes, after a line for the board that carries the outline and,
// as its height, the thickness 1.2. ITHS stands last here but fourth in bbox.txt, so the two texts
// can't be derived from each other by dropping columns.
constexpr const char* kExpectedSimplified =
    "# Refdes FPartNum VPartNum Side MinX MinY MaxX MaxY Height ITHS\n"
    "# Written by tqs placement from board.csv and parts.csv.\n"
    "board_outline board - - 0 0 50 40 1.2 -\n"
    "R1 R0603 10k Top 9.6 19.2 10.4 20.8 0.5 0\n"
    "U1 SOIC8-PN LM358 Bottom 28 13 33 17 1.75 1\n";

// Each test gets its own fixture object, so the directories and the parts table start afresh per
// test. Within one test they are shared: a loop over cases sees the files that the case before it
// left behind.
class Placement : public ::testing::Test {
 protected:
  // Runs the placement command with a fixed thickness and outline and returns the result
  // unchecked, since many tests expect a refusal. The outline reads as min x, min y, max x, max y.
  // The extra options go at the end, after the fixed ones.
  tqs_test::TqsResult Place(const std::string& pos, std::vector<std::string> extra = {},
                            const std::string& outline = "0,0,50,40") {
    std::vector<std::string> args = {"placement", pos,       "--parts",           parts,
                                     "--out",     out.str(), "--board-thickness", "1.2",
                                     "--outline", outline};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunTqs(args);
  }
  // The files an earlier run left, which a refused run must keep.
  void WriteEarlier() {
    // Only two of the three output files are made beforehand. The third, part_bodies.csv, is left
    // out so that ExpectEarlierKept can also tell that a refused run creates no new file.
    tqs_test::WriteFile(out.path() / "bbox.txt", "earlier\n");
    tqs_test::WriteFile(out.path() / "bbox_simplified.txt", "earlier\n");
  }
  // Holds only while no run in the same test has succeeded, because a successful run replaces both
  // texts and writes part_bodies.csv. Check a refusal before any run that is meant to succeed.
  void ExpectEarlierKept() {
    EXPECT_EQ(ReadFile(out.path() / "bbox.txt"), "earlier\n");
    EXPECT_EQ(ReadFile(out.path() / "bbox_simplified.txt"), "earlier\n");
    EXPECT_FALSE(tqs_test::FileExists(out.path() / "part_bodies.csv"));
  }

  // Must stay declared before parts, whose initialiser writes into this directory; members are
  // initialised in the order of their declaration.
  TempDir in;
  TempDir out;
  // The path that Place hands to --parts. Tests that need another table assign a new path here
  // before they call Place.
  std::string parts = in.write("parts.csv", kParts);
};

TEST_F(Placement, KicadCsvRotatesAboutTheCentreAndPutsBottomPartsUnderTheBoard) {
  const auto r = Place(in.write("board.csv", kKicadCsv));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(out.path() / "bbox.txt"), kExpectedBBox);
  EXPECT_EQ(ReadFile(out.path() / "bbox_simplified.txt"), kExpectedSimplified);
  // An empty lead_height or lead_modulus comes out as 0, while an empty package_class or
  // steinberg_c stays empty, as the R1 row shows.
  EXPECT_EQ(ReadFile(out.path() / "part_bodies.csv"),
            "refdes,material,lead_height,lead_modulus,package_class,steinberg_c\n"
            "R1,ceramic,0,0,,\n"
            "U1,mold,0.2,500,leaded,1.1\n");
  EXPECT_EQ(r.out, "Placed 2 parts into " + out.str() +
                       ": bbox.txt, bbox_simplified.txt, part_bodies.csv\n");
}

TEST_F(Placement, AsciiPosInInchesGivesTheSameParts) {
  // 10 mm = 0.393700787 in; six significant digits of the corners hide the rounding.
  const auto r = Place(in.write("board.pos",
                                "### Footprint positions ###\n"
                                "## Unit = in, Angle = deg.\n"
                                "# Ref Val Package PosX PosY Rot Side\n"
                                "R1  10k    R0603   0.393700787 0.787401575  90.0 top\n"
                                "U1  LM358  SOIC-8  1.200787402 0.590551181   0.0 bottom\n"
                                "## End\n"));
  ASSERT_EQ(r.status, 0) << r.err;
  std::string expected = kExpectedBBox;
  // The output names its position file in the second comment line, so the expected text must name
  // this one. The 9 is the length of the replaced "board.csv", not of the new name.
  expected.replace(expected.find("board.csv"), 9, "board.pos");
  EXPECT_EQ(ReadFile(out.path() / "bbox.txt"), expected);
}

// The columns come in another order and under other names than KiCad's, and the side is given as T
// and B rather than top and bottom. The result must still equal the KiCad one, apart from the file
// name.
TEST_F(Placement, GenericCsvColumnsAreNamedByOptions) {
  const auto ok = Place(in.write("generic.csv",
                                 "Designator,X,Y,Footprint,Layer,Angle,Comment\n"
                                 "R1,10,20,R0603,T,90,10k\n"
                                 "U1,30.5,15,SOIC-8,B,0,LM358\n"),
                        {"--ref-column", "Designator", "--x-column", "X", "--y-column", "Y",
                         "--package-column", "Footprint", "--side-column", "Layer",
                         "--rotation-column", "Angle", "--value-column", "Comment"});
  ASSERT_EQ(ok.status, 0) << ok.err;
  std::string expected = kExpectedBBox;
  expected.replace(expected.find("board.csv"), 9, "generic.csv");
  EXPECT_EQ(ReadFile(out.path() / "bbox.txt"), expected);
}

TEST_F(Placement, BadInputIsNamedByFileAndLineAndNothingIsWritten) {
  struct Case {
    const char* what;
    // A std::string rather than a character pointer, because one case holds a NUL in its middle,
    // where a pointer's text would end.
    std::string pos;
    const char* parts;  // null: the good table
    // The text after "tqs: error: " up to the line's end, with file names stripped of their
    // directory as the loop below does.
    std::string message;
  };
  const std::vector<Case> cases = {
      {"a position that is not a number",
       "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,1k,R0603,1O,5,0,top\n", nullptr,
       "board.csv:2: the x position of part R1 is not a number: '1O'"},
      {"a short position line", "Ref,Val,Package,PosX,PosY,Rot,Side\n\nR1,1k,R0603,10,5\n", nullptr,
       "board.csv:3: 7 fields expected, as in the header, 5 found"},
      {"a comma in a quoted designator",
       "Ref,Val,Package,PosX,PosY,Rot,Side\nR8,1k,R0603,10,5,0,top\n\"R9,A\",1k,R0603,20,5,0,top\n",
       nullptr,
       "board.csv:3: designator 'R9,A' holds a comma, which the part bodies file "
       "(part_bodies.csv) cannot keep"},
      {"a designator read as a comment",
       "Ref,Val,Package,PosX,PosY,Rot,Side\n\"#PWR1\",1k,R0603,10,5,0,top\n", nullptr,
       "board.csv:2: designator '#PWR1' begins with '#'"},
      {"a designator whose line the simplified readers skip",
       "Ref,Val,Package,PosX,PosY,Rot,Side\nboard7,1k,R0603,10,5,0,top\n", nullptr,
       "board.csv:2: designator 'board7' begins with 'board', which the simplified bounding-box "
       "file keeps for its board line"},
      {"a designator with a form feed",
       "Ref,Val,Package,PosX,PosY,Rot,Side\n\"R\f1\",1k,R0603,10,5,0,top\n", nullptr,
       "board.csv:2: designator 'R\\x0c1' holds the control character \\x0c, which the "
       "bounding-box readers would take for a blank or the end of the name"},
      {"a value with a NUL",
       std::string("Ref,Val,Package,PosX,PosY,Rot,Side\nR1,1") + std::string(1, '\0') +
           "k,R0603,10,5,0,top\n",
       nullptr,
       "board.csv:2: part R1: its VPartNum '1\\x00k' holds the control character \\x00, which "
       "the bounding-box readers would take for a blank or the end of the word"},
      {"a value that makes a line too long to read",
       "Ref,Val,Package,PosX,PosY,Rot,Side\nR1," + std::string(600, 'v') + ",R0603,10,5,0,top\n",
       nullptr,
       "board.csv:2: part R1: its bounding-box line would be 669 characters, more than the 511 "
       "the readers take (a longer line ends the reading there, and the parts after it are lost); "
       "its VPartNum is 600 characters long"},
      {"an unknown side", "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,1k,R0603,10,5,0,middle\n",
       nullptr, "board.csv:2: the side of part R1 is 'middle'; top or bottom expected"},
      {"a missing column", "Ref,Val,Footprint,PosX,PosY,Rot,Side\nR1,1k,R0603,10,5,0,top\n",
       nullptr, "board.csv:1: the header has no column 'Package'"},
      {"a repeated designator",
       "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,1k,R0603,10,5,0,top\nR1,1k,R0603,20,5,0,top\n",
       nullptr, "board.csv:3: designator R1 is placed already, on line 2"},
      // Its body may reach beyond the edge (to 50.3 placed at 49.5); its place may not.
      {"a part outside the outline",
       "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,1k,R0603,50.5,5,0,top\n", nullptr,
       "board.csv:2: part R1 is placed at (50.5, 5), outside the board outline; a body may reach "
       "beyond the board's edge, but its place must lie on the board"},
      {"an unknown package class", "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,1k,R0603,10,5,0,top\n",
       "package,length,width,height,grading,fpartnum,vpartnum,package_class\n"
       "R0603,1.6,0.8,0.5,0,,,chip\n",
       "parts.csv:2: package_class of R0603 is 'chip'; one of bga, leadless (lccc, qfn, dfn), "
       "leaded (dip, qfp, soic), axial (fine-pitch) is expected"},
      {"a negative height", "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,1k,R0603,10,5,0,top\n",
       "package,length,width,height,grading,fpartnum,vpartnum\nR0603,1.6,0.8,-0.5,0,,\n",
       "parts.csv:2: height of R0603 is not a number greater than 0: '-0.5'"},
      {"an unknown grading", "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,1k,R0603,10,5,0,top\n",
       "package,length,width,height,grading,fpartnum,vpartnum\n# chips\nR0603,1.6,0.8,0.5,2,,\n",
       "parts.csv:3: grading of R0603 is '2'; 1 (strict rule), 0 (lenient rule) or -1 (not "
       "graded) expected"},
      {"a lead modulus in Pa", "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,1k,R0603,10,5,0,top\n",
       "package,length,width,height,grading,fpartnum,vpartnum,material,lead_height,lead_modulus\n"
       "R0603,1.6,0.8,0.5,0,,,fr4,0.1,6e7\n",
       "parts.csv:2: lead_modulus of R0603: 6e+07 is not a modulus in MPa (0.1 to 1.2e+06); it "
       "looks like Pa: 6e+07 Pa is 60 MPa, or psi: 6e+07 psi is 413685 MPa"},
      {"leads as tall as the part", "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,1k,R0603,10,5,0,top\n",
       "package,length,width,height,grading,fpartnum,vpartnum,lead_height,lead_modulus\n"
       "R0603,1.6,0.8,0.5,0,,,0.5,100\n",
       "parts.csv:2: lead_height of R0603 is '0.5'; a number from 0 up to below the height is "
       "expected"},
      {"an unknown column", "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,1k,R0603,10,5,0,top\n",
       "package,length,width,height,grading,fpartnum,vpartnum,colour\nR0603,1.6,0.8,0.5,0,,,red\n",
       "parts.csv:1: unknown column 'colour'; after the first seven only material, lead_height, "
       "lead_modulus, package_class and steinberg_c are read"},
      {"a package described twice", "Ref,Val,Package,PosX,PosY,Rot,Side\nR1,1k,R0603,10,5,0,top\n",
       "package,length,width,height,grading,fpartnum,vpartnum\nR0603,1.6,0.8,0.5,0,,\n"
       "R0603,1.6,0.8,0.6,0,,\n",
       "parts.csv:3: 'R0603' has a row of its own already"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, so that a case which wrongly writes output fails by itself and
    // doesn't spoil the check of the next one.
    WriteEarlier();
    if (c.parts) parts = in.write("parts.csv", c.parts);
    const std::string pos = in.write("board.csv", c.pos);
    const auto r = Place(pos);
    // Bad input data ends with status 65; a misused option ends with 64, as the --origin checks
    // further down expect.
    EXPECT_EQ(r.status, 65);
    // The messages carry the full path of the temporary directory, which differs from run to run.
    // Cutting it out, separator included, turns "<dir>/board.csv:2: ..." into "board.csv:2: ...",
    // which the table above can hold.
    const std::string dir =
        in.str() + static_cast<char>(std::filesystem::path::preferred_separator);
    std::string err = r.err;
    // Removes every occurrence, as a message may name more than one file. The loop ends because
    // each pass shortens the text and dir holds at least the separator.
    for (std::size_t at; (at = err.find(dir)) != std::string::npos;) err.erase(at, dir.size());
    // The prefix and the line break are part of the search, so the message must match as a whole
    // line and not merely as the start of a longer one.
    EXPECT_NE(err.find("tqs: error: " + c.message + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("nothing was written"), std::string::npos);
    ExpectEarlierKept();
    // Puts the good table back for the next case, since a case with null parts runs with whatever
    // table is in place.
    parts = in.write("parts.csv", kParts);
  }
}

// Spreadsheet programs write a byte-order mark before the header of a CSV file they save.
TEST_F(Placement, AByteOrderMarkBeforeTheHeaderIsSkipped) {
  // These three bytes are the UTF-8 byte-order mark. Left in, they would become part of the first
  // column's name, and "Ref" or "package" would not be found in the header. Both input files get
  // the mark because each is read on its own.
  parts = in.write("parts.csv", std::string("\xEF\xBB\xBF") + kParts);
  const auto r = Place(in.write("board.csv", std::string("\xEF\xBB\xBF") + kKicadCsv));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(out.path() / "bbox.txt"), kExpectedBBox);
}

TEST_F(Placement, UnknownPackagesAreListedInOneMessageOrLeftOutOnRequest) {
  const std::string pos = in.write("board.csv",
                                   "Ref,Val,Package,PosX,PosY,Rot,Side\n"
                                   "R1,1k,R0603,10,5,0,top\n"
                                   "U7,MCU,QFN-32,20,20,0,top\n"
                                   "J1,USB,USB-C,40,30,0,bottom\n");
  // The refused run comes first and is checked against these earlier files; the run with
  // --skip-unknown then overwrites them.
  WriteEarlier();
  const auto refused = Place(pos);
  EXPECT_EQ(refused.status, 65);
  // Both unknown parts must appear in one message, in the order of the file, so that a user can
  // complete the table in one go. The search starts at the bare file name and so matches whatever
  // directory precedes it.
  EXPECT_NE(refused.err.find("board.csv: 2 parts have a package that parts.csv does not "
                             "describe: U7 (QFN-32), J1 (USB-C); add them to the parts table, "
                             "or pass --skip-unknown\n"),
            std::string::npos)
      << refused.err;
  ExpectEarlierKept();

  const auto skipped = Place(pos, {"--skip-unknown"});
  ASSERT_EQ(skipped.status, 0) << skipped.err;
  // With --skip-unknown the same finding becomes a warning, and the run succeeds with the parts it
  // can describe.
  EXPECT_NE(skipped.err.find("tqs: warning: " + pos +
                             ": 2 parts have a package that parts.csv does not describe: U7 "
                             "(QFN-32), J1 (USB-C); left out of the bounding-box files\n"),
            std::string::npos)
      << skipped.err;
  EXPECT_NE(skipped.out.find("Placed 1 part (2 left out)"), std::string::npos);
  EXPECT_EQ(ReadFile(out.path() / "bbox.txt").find("U7"), std::string::npos);
}

// Calls RunTqs directly because Place passes an outline and a thickness each time. The extent
// joins both sides of the board: min x 9.6 and max y 20.8 come from R1, min y 13 and max x 33 from
// U1. The height 1.6 is the thickness used when none is given.
TEST_F(Placement, WithoutAnOutlineTheBoardLineIsThePartsExtent) {
  const auto r =
      RunTqs({"placement", in.write("board.csv", kKicadCsv), "--parts", parts, "--out", out.str()});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(ReadFile(out.path() / "bbox_simplified.txt")
                .find("board_outline board - - 9.6 13 33 20.8 1.6 -\n"),
            std::string::npos);
}

// A position file measured from another origin, its y growing up (KiCad's page origin) or down,
// gives the same parts once --origin and --flip-y take it into the board's frame.
TEST_F(Placement, OriginAndFlipYTakePositionsIntoTheBoardsFrame) {
  struct Case {
    const char* what;
    const char* positions;
    std::vector<std::string> options;
  };
  // The origin is subtracted: 110 - 100 = 10 and -120 + 140 = 20 for R1. With --flip-y the
  // difference in y changes sign, so 20 measured from 40 gives 40 - 20 = 20, and U1's 25 gives 15.
  // The flip also reverses the rotation: -90 becomes 90, and 270 becomes -270, which is the same
  // turn as 90.
  const std::vector<Case> cases = {
      {"y up, from the page's origin",
       "Ref,Val,Package,PosX,PosY,Rot,Side\n"
       "R1,10k,R0603,110,-120,90,top\n"
       "U1,LM358,SOIC-8,130.5,-125,0,bottom\n",
       {"--origin", "100,-140"}},
      {"y down, from the board's upper left corner",
       "Ref,Val,Package,PosX,PosY,Rot,Side\n"
       "R1,10k,R0603,10,20,-90,top\n"
       "U1,LM358,SOIC-8,30.5,25,0,bottom\n",
       {"--origin", "0,40", "--flip-y"}},
      {"y down, from the board's lower left corner",
       "Ref,Val,Package,PosX,PosY,Rot,Side\n"
       "R1,10k,R0603,10,-20,270,top\n"
       "U1,LM358,SOIC-8,30.5,-15,0,bottom\n",
       {"--flip-y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = Place(in.write("board.csv", c.positions), c.options);
    ASSERT_EQ(r.status, 0) << r.err;
    // This comparison is the one that shows a wrong sign of the rotation. Turned by -90 instead of
    // 90, R1 fills the same box, but its first corner would be (9.6,20.8); the simplified file
    // would look the same.
    EXPECT_EQ(ReadFile(out.path() / "bbox.txt"), kExpectedBBox);
    EXPECT_EQ(ReadFile(out.path() / "bbox_simplified.txt"), kExpectedSimplified);
  }
  // A board file gives its own frame.
  const auto board = RunTqs(
      {"placement", std::string(TQS_EXAMPLES_DIR) + "/screwed/board.kicad_pcb", "--parts",
       std::string(TQS_EXAMPLES_DIR) + "/screwed/parts.csv", "--out", out.str(), "--flip-y"});
  // An option that doesn't fit the kind of input counts as misuse, hence 64 and not 65. The
  // message names both frame options even though only --flip-y was given.
  EXPECT_EQ(board.status, 64);
  EXPECT_NE(board.err.find("tqs: error: --origin, --flip-y: the board file gives its own frame; "
                           "leave them out\n"),
            std::string::npos)
      << board.err;
  // One number, three numbers, a word in place of a number, and an empty argument: each must be
  // refused, with the text quoted as it was given.
  for (const char* bad : {"100", "100,-140,0", "x,1", ""}) {
    // Uses the position file that the last case above wrote. Its content is readable, so the
    // refusal comes from the option alone.
    const auto r = Place(in.file("board.csv"), {"--origin", bad});
    EXPECT_EQ(r.status, 64) << bad;
    EXPECT_NE(r.err.find("tqs: error: --origin: '" + std::string(bad) + "' is not X,Y\n"),
              std::string::npos)
        << r.err;
  }
}

// When most parts lie outside the outline alike, one note says what the file's positions
// suggest, after the errors that name each part.
TEST_F(Placement, MostPartsOutsideTheOutlineTellTheLikelyCauseOnce) {
  struct Case {
    const char* what;
    const char* positions;
    std::string cause;
    // Used by the cases that give no outline of their own. The inches case needs another one: its
    // parts, 1.9685 and 2.3622 in from the origin in x, would lie on a board that starts at (0, 0)
    // even when read as millimetres.
    std::string outline = "0,0,50,40";
  };
  // In the first case 1.9685 by 1.5748 in is (50, 40) mm and 2.3622 by 1.9685 in is (60, 50) mm,
  // both inside 25 to 75 by 25 to 65, so inches explain the file. In the second the negative y
  // points to the page's origin. The third has neither sign and gets the general advice; its U2 at
  // (20, 20) lies on the board, so the note must also come when only most parts are outside.
  const std::vector<Case> cases = {
      // A board away from the origin: read in millimetres, positions in inches fall short of it.
      {"a CSV file in inches",
       "Ref,Val,Package,PosX,PosY,Rot,Side\n"
       "R1,10k,R0603,1.9685,1.5748,90,top\n"
       "U1,LM358,SOIC-8,2.3622,1.9685,0,bottom\n",
       "read in inches, every part's centre would lie on the board: the position file is "
       "probably in inches, and a CSV position file is read in millimetres; write it in "
       "millimetres (or as KiCad's ASCII .pos file, which says its unit)",
       "25,25,75,65"},
      {"positions from KiCad's page origin",
       "Ref,Val,Package,PosX,PosY,Rot,Side\n"
       "R1,10k,R0603,110,-120,90,top\n"
       "U1,LM358,SOIC-8,130.5,-125,0,bottom\n",
       "their y is negative, as in a KiCad position file written from the page's origin: give "
       "the board's lower left corner in the position file's coordinates with --origin X,Y (or "
       "write the file from the board's drill and place origin); --flip-y is for a file whose y "
       "grows downward"},
      {"positions from elsewhere",
       "Ref,Val,Package,PosX,PosY,Rot,Side\n"
       "R1,10k,R0603,110,120,90,top\n"
       "U1,LM358,SOIC-8,130.5,125,0,bottom\n"
       "U2,LM358,SOIC-8,20,20,0,bottom\n",
       "if the positions are measured from another origin than the board's, give the board's "
       "origin in the position file's coordinates with --origin X,Y, and --flip-y where y grows "
       "downward; a file in inches must be written in millimetres"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string pos = in.write("board.csv", c.positions);
    const auto r = Place(pos, {}, c.outline);
    EXPECT_EQ(r.status, 65);
    EXPECT_NE(r.err.find("tqs: error: " + pos + ":3: part U1 is placed at ("), std::string::npos)
        << r.err;
    // Tied to the wording of the case's name above: renaming that case without changing this line
    // makes the expected count wrong.
    const std::string count =
        std::string(c.what) == "positions from elsewhere" ? "2 of 3" : "2 of 2";
    const std::string box =
        c.outline == "0,0,50,40" ? "(0, 0) to (50, 40)" : "(25, 25) to (75, 65)";
    const std::string note = "tqs: note: " + pos + ": " + count +
                             " parts lie outside the board outline " + box + "; " + c.cause + "\n";
    EXPECT_NE(r.err.find(note), std::string::npos) << r.err;
    // The first and the last occurrence are the same one, so the note is given once and not once
    // per part.
    EXPECT_EQ(r.err.find(note), r.err.rfind(note));
  }
  // One part outside among many on the board is that part's fault.
  const auto one = Place(in.write("board.csv",
                                  "Ref,Val,Package,PosX,PosY,Rot,Side\n"
                                  "R1,10k,R0603,10,20,90,top\n"
                                  "U1,LM358,SOIC-8,51,15,0,bottom\n"
                                  "U2,LM358,SOIC-8,20,20,0,bottom\n"));
  // Here 1 of 3 parts is outside (x 51 against an edge at 50). The run is still refused; only the
  // note about a common cause is left out.
  EXPECT_EQ(one.status, 65);
  EXPECT_EQ(one.err.find("tqs: note:"), std::string::npos) << one.err;
}

// Reads the table directly, without running the program. Each row has its own length, 1 to 4, so
// the length found tells which row was chosen. The package row stands first and the patterns last,
// which shows that the kind of row counts before its place in the file.
TEST(PartsTable, ADesignatorPatternWinsOverAValueAndAValueOverAPackage) {
  TempDir dir;
  tqs::layout::Findings findings;
  const auto table = tqs::layout::PartsTable::Read(
      dir.write("parts.csv",
                "package,length,width,height,grading,fpartnum,vpartnum\n"
                "R0603,1,1,1,0,,\n"
                "val:10k,2,2,2,0,,\n"
                "ref:R1?,3,3,3,0,,\n"
                "ref:R*,4,4,4,0,,\n"),
      findings);
  // Asserted, not just expected, because the lookups below go through table.
  ASSERT_TRUE(table);
  ASSERT_FALSE(findings.HasErrors());
  const auto length = [&](const char* ref, const char* value, const char* package) {
    // The qualified name is needed: plain Placement would mean the test fixture above.
    tqs::layout::Placement p;
    p.refdes = ref;
    p.value = value;
    p.package = package;
    const auto* body = table->Find(p);
    // A part that no row describes gives 0, which can't be mistaken for a match since no row here
    // has that length.
    return body ? body->length : 0.0;
  };
  EXPECT_EQ(length("R12", "10k", "R0603"), 3.0);  // the first pattern in file order
  // R7 doesn't fit "R1?", where the question mark stands for one more character after R1, so the
  // wider "R*" takes it.
  EXPECT_EQ(length("R7", "10k", "R0603"), 4.0);
  // No pattern fits C7, so the value row decides, although the package has a row too.
  EXPECT_EQ(length("C7", "10k", "R0603"), 2.0);
  EXPECT_EQ(length("C7", "1k", "R0603"), 1.0);
  // Neither a pattern, the value nor the package has a row, so Find returns null.
  EXPECT_EQ(length("C7", "1k", "C0603"), 0.0);
}

}  // namespace
