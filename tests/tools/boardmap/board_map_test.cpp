// The board map: what it reads and what it writes.
#include "boardmap/board_map.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

#include "boardmap/board_inputs.h"
#include "boardmap/svg_writer.h"
#include "boardmap/xml_text.h"
#include "support/test_files.h"
#include "text/files.h"
#include "tools/boardmap/map_test_board.h"
#include "tools/tqs/tqs_runner.h"
#include "tqs/command_support.h"
#include "tqsolver/host.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using tqs::cli::kBottomSide;
using tqs_test::BoardCopy;
using tqs_test::CopyOf;
using tqs_test::TempDir;

// Runs the tqs command on temporary copies of analysis directories and checks the SVG, the exit
// status and the error text that come back. MapOf joins these steps: it runs "tqs map" on a
// directory and reads back the map found there, while tests that write the map elsewhere or use
// another command call RunTqs themselves. The readers of outlines, board lines and mesh nodes, and
// the XML escaping, are also called directly on small made-up inputs. Expected SVG is matched as
// exact text, so attribute order, rounding and line breaks in the writer are part of what is
// tested.
struct MapRun {
  tqs_test::TqsResult result;
  std::string svg;
};

// The map is read from the default place, board_map.svg in dir, so svg stays empty when nothing
// was written there, for instance because -o named another file. A map left by an earlier run is
// read just the same, so a test that maps one directory twice has to look for text that only the
// second map can hold.
MapRun MapOf(const std::string& dir, std::vector<std::string> extra = {}) {
  std::vector<std::string> args{"map", dir};
  args.insert(args.end(), extra.begin(), extra.end());
  MapRun run;
  run.result = tqs_test::RunTqs(args);
  const std::string svg = tqs::JoinPath(dir, "board_map.svg");
  if (tqs_test::FileExists(svg)) run.svg = tqs_test::ReadFile(svg);
  return run;
}

TEST(BoardMapSvg, TooltipsListTheFailingModesWithTheirFrequencies) {
  TempDir temp;
  const MapRun run = MapOf(BoardCopy(temp));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  // The heading carries the worst severity of the part and the lines below it only the modes that
  // fail: the analysis has three modes, but U1 goes from mode 1 straight to mode 3. The match runs
  // to the closing title tag, so an extra line for mode 2 would break it.
  EXPECT_THAT(run.svg, HasSubstr(R"(<g class="part" data-refdes="U1" data-severity="3">
<title>U1 (FP-1), top side: high
mode 1, 152.3 Hz: high
mode 3, 410.6 Hz: medium</title>
)"));
  EXPECT_THAT(run.svg, HasSubstr("<title>C4 (FP-4), top side: none, no failing mode</title>"));
  EXPECT_THAT(run.svg,
              HasSubstr("<title>B5 (FP-5), bottom side: high\nmode 1, 152.3 Hz: high</title>"));
}

// With the board model's geometry in the directory, its holes and supports are drawn under the
// parts on both sides, the bottom view mirrored. The views of the 100 x 40 board show x and y
// from -3 to 103 and 43 at 520 / 106 px per mm; the top view starts at x 24, the bottom view's
// x = 103 at 584, both at y 100.
TEST(BoardMapSvg, HolesAndSupportsOfTheBoardModelAreDrawnOnBothSides) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  // The geometry has to be in the directory before the run, because the map picks it up from there
  // without an option.
  tqs_test::WriteFile(tqs::JoinPath(dir, "board.geo"), tqs_test::kBoardModelGeometry);
  const MapRun run = MapOf(dir);
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  // At 520 / 106 = 4.9057 px per mm the centre's y is 100 + (43 - 30) * 4.9057 = 163.77, and the
  // radii of 4 mm and 2 mm become 19.62 and 9.81. The ring is painted as a full disc and the white
  // hole after it; in the other order the disc would cover the hole. %X stands for the one value
  // that differs between the two views.
  const std::string ring = R"(<g class="support" data-support="SUPPORT_1">
<title>SUPPORT_1: clamped ring of 8 mm round hole 1</title>
<circle cx="%X" cy="163.77" r="19.62" fill="#7f9fd0" stroke="#1f3f73" stroke-width="1.5"/>
</g>
<g class="hole" data-hole="1">
<title>hole 1: 4 mm at (90, 30)</title>
<circle cx="%X" cy="163.77" r="9.81" fill="#ffffff" stroke="#1f3f73" stroke-width="1.5"/>
</g>
</g>
)";
  const auto at = [&](const char* x) { return std::regex_replace(ring, std::regex("%X"), x); };
  // Top view: 24 + (90 + 3) * 4.9057 = 480.23.
  EXPECT_THAT(run.svg, HasSubstr(at("480.23")));
  // Bottom view, measured from the right end of the board: 584 + (103 - 90) * 4.9057 = 647.77.
  EXPECT_THAT(run.svg, HasSubstr(at("647.77")));
  // The pad from (1, 18) to (3, 22): x is 24 + 4 * 4.9057 = 43.62 and 24 + 6 * 4.9057 = 53.43, y
  // is 100 + 25 * 4.9057 = 222.64 and 100 + 21 * 4.9057 = 203.02. SVG's y grows downwards, so the
  // lower board edge has the larger number.
  EXPECT_THAT(run.svg, HasSubstr(R"(<g class="support" data-support="SUPPORT_2">
<title>SUPPORT_2: clamped pad</title>
<polygon points="43.62,222.64 53.43,222.64 53.43,203.02 43.62,203.02" fill="#7f9fd0" stroke="#1f3f73" stroke-width="1.5"/>
</g>
)"));
  // The same corners mirrored: x = 1 lands at 584 + 102 * 4.9057 = 1084.38 and x = 3 at 584 + 100
  // * 4.9057 = 1074.57, with y unchanged. The corner order is kept, so the polygon runs the other
  // way round.
  EXPECT_THAT(
      run.svg,
      HasSubstr(
          R"(<polygon points="1084.38,222.64 1074.57,222.64 1074.57,203.02 1084.38,203.02" fill="#7f9fd0")"));
  // Under the parts of each side, so that none is hidden.
  EXPECT_LT(run.svg.find("class=\"board-model\""), run.svg.find("class=\"part\""));
  // The counts also show what is passed over: SUPPORT_3 has no curves of its own, the loop named
  // SUPPORT_4 is a rectangle and not a ring, and "hole 2 of another kind" is not a name the writer
  // gives.
  EXPECT_THAT(run.svg, HasSubstr(">support, clamped (2)</text>"));
  EXPECT_THAT(run.svg, HasSubstr(">hole (1)</text>"));

  // Without the geometry the map has no such row.
  const MapRun bare = MapOf(CopyOf(fs::path(TQS_TEST_DATA_DIR) / "map" / "board", temp, "bare"));
  EXPECT_THAT(bare.svg, Not(HasSubstr("board-model")));
  EXPECT_THAT(bare.svg, Not(HasSubstr("hole (")));
}

// The board model's own outline is the board the map draws: a straight side as it is, an arc
// as chords of a few degrees, a cut-out in the page's colour. The canvas is the model turned by
// one scale, so every point of the arc lies one radius from the centre's image.
TEST(BoardMapSvg, TheBoardModelsOutlineIsTheBoardItDraws) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  // 100 x 40 with a half disc of radius 50 on top, centred at (50, 40); a 10 mm square cut-out.
  tqs_test::WriteFile(
      tqs::JoinPath(dir, "board.geo"),
      "// The board outline.\n"
      "Point(1) = {0, 0, 0, 4};\nPoint(2) = {100, 0, 0, 4};\n"
      "Point(3) = {100, 40, 0, 4};\nPoint(4) = {0, 40, 0, 4};\n"
      "Point(5) = {50, 40, 0, 4};\nPoint(6) = {50, 90, 0, 4};\n"
      "Line(1) = {1, 2};\nLine(2) = {2, 3};\n"
      "Circle(3) = {3, 5, 6};\nCircle(4) = {6, 5, 4};\nLine(5) = {4, 1};\n"
      "Curve Loop(1) = {1, 2, 3, 4, 5};\n"
      "// cut-out 1\n"
      "Point(7) = {20, 10, 0, 1};\nPoint(8) = {30, 10, 0, 1};\n"
      "Point(9) = {30, 20, 0, 1};\nPoint(10) = {20, 20, 0, 1};\n"
      "Line(6) = {7, 8};\nLine(7) = {8, 9};\nLine(8) = {9, 10};\nLine(9) = {10, 7};\n"
      "Curve Loop(2) = {6, 7, 8, 9};\n");
  const MapRun run = MapOf(dir);
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_THAT(run.svg, HasSubstr("; board outline from the board model"));
  // The polygon takes the rectangle's place; a rectangle left beside it would show a second, wrong
  // board.
  EXPECT_THAT(run.svg, Not(HasSubstr("<rect class=\"board\"")));

  struct Px {
    double x, y;
  };
  // Gives the points and the fill of the first polygon of a class. Both views draw the shapes, and
  // the first match belongs to the top view, which is not mirrored, so x grows with the board's x.
  const auto polygon = [&](const std::string& cls) {
    std::smatch m;
    const std::regex shape("<polygon class=\"" + cls + "\" points=\"([^\"]*)\" fill=\"([^\"]*)\"");
    // Not an ASSERT, which returns void and cannot stand in a lambda that returns a value. Without
    // a match both groups are empty, the list of points is empty too, and the caller's check of
    // its size ends the test.
    EXPECT_TRUE(std::regex_search(run.svg, m, shape)) << cls;
    std::vector<Px> points;
    std::istringstream in(m[1].str());
    Px p{};
    char comma = 0;
    while (in >> p.x >> comma >> p.y) points.push_back(p);
    return std::pair(points, m[2].str());
  };
  // The top view comes first. Corners, then 15 points inside each quarter arc (0.1 rad apart at
  // most over pi/2), the arc's middle, 15 more, its end.
  const auto [board, boardFill] = polygon("board");
  // 3 + 15 + 1 + 15 + 1 = 35: corners at index 0 to 2, inner points at 3 to 17, the middle at 18,
  // inner points at 19 to 33 and the end at 34. A quarter of 1.571 rad in steps of at most 0.1
  // takes 16 chords, hence 15 inner points. The check is fatal because the lines below index into
  // the list.
  ASSERT_EQ(board.size(), 35u);
  EXPECT_EQ(boardFill, "#eef3f8");
  // The scale is taken from the drawn bottom edge, 100 mm long, so the test does not depend on how
  // the map fits this taller board into its view.
  const double scale = (board[1].x - board[0].x) / 100;
  ASSERT_GT(scale, 0);
  // The image of (50, 40), reached from the corner (0, 0); y is subtracted because the canvas
  // counts downwards.
  const Px centre{board[0].x + 50 * scale, board[0].y - 40 * scale};
  // Starts at 2 because the corner (100, 40) is also the start of the arc, and runs to the last
  // point, (0, 40), its end. The tolerance leaves room for the rounding of the printed
  // coordinates.
  for (std::size_t i = 2; i < board.size(); ++i) {
    EXPECT_NEAR(std::hypot(board[i].x - centre.x, board[i].y - centre.y), 50 * scale, 0.02) << i;
  }
  EXPECT_NEAR(board[18].x, centre.x, 0.01);  // the arc's middle, straight above the centre
  const auto [cutout, cutoutFill] = polygon("cutout");
  ASSERT_EQ(cutout.size(), 4u);
  EXPECT_EQ(cutoutFill, "#ffffff");
  // Points 0 and 2 are the opposite corners (20, 10) and (30, 20), which together fix the square's
  // place and size.
  EXPECT_NEAR(cutout[0].x, board[0].x + 20 * scale, 0.01);
  EXPECT_NEAR(cutout[0].y, board[0].y - 10 * scale, 0.01);
  EXPECT_NEAR(cutout[2].x, board[0].x + 30 * scale, 0.01);
  EXPECT_NEAR(cutout[2].y, board[0].y - 20 * scale, 0.01);
}

TEST(BoardMapSvg, TitleNamesTheDirectoryTheAnalysisAndTheModes) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  const MapRun run = MapOf(dir);
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_THAT(run.svg, HasSubstr(">Board map of " + dir + "</text>"));
  EXPECT_THAT(run.svg, HasSubstr(">stress analysis, 3 modes (152.3 to 410.6 Hz), 6 parts; board "
                                 "outline from the simplified bounding-box file</text>"));
  EXPECT_THAT(run.svg, HasSubstr(">Bottom side, seen from below (mirrored left to right)</text>"));

  // The title keeps the analysis of the run that wrote the verdicts, and says what was asked.
  const MapRun named = MapOf(dir, {"--analysis", "transition"});
  EXPECT_THAT(named.svg, HasSubstr(">stress analysis (the run that wrote the verdicts; transition "
                                   "was asked for), 3 modes"));
  EXPECT_THAT(named.result.err,
              HasSubstr("summary.log: the last run was a stress analysis, not transition; the map "
                        "shows its verdicts and says so\n"));
}

TEST(BoardMapSvg, PartsTheRunDidNotExamineAreHatchedWithTheReason) {
  TempDir temp;
  const std::string dir = CopyOf(fs::path(TQS_EXAMPLES_DIR) / "tiny", temp, "tiny");
  const std::string svg = temp.file("tiny.svg");
  // The map goes outside the directory and is read from there, so MapOf is not used. The reasons
  // for leaving a part out come from the run itself, which is why this test runs the analysis
  // first.
  ASSERT_EQ(tqs_test::RunTqs({"run", dir, "--quiet", "--map", svg}).status, 0);
  const std::string text = tqs_test::ReadFile(svg);
  EXPECT_THAT(text, HasSubstr(R"(<g class="part" data-refdes="C4" data-severity="0" )"
                              R"(data-status="not_examined" data-reason="below_height_limit">
<title>C4 (FP-1004), top side: not examined, below the height limit Solver_CHL</title>
<polygon points=)"));
  EXPECT_THAT(text, HasSubstr(R"(fill="#ffffff" stroke="#333333" stroke-width="1.5" )"
                              R"(stroke-dasharray="4 3" stroke-linejoin="round"/>)"));
  EXPECT_THAT(text, HasSubstr(">not examined by the run (1 part; the tooltip says why)</text>"));
  EXPECT_THAT(text, HasSubstr(R"(<g class="part" data-refdes="U1" data-severity="3">)"));
  // Examined parts are counted by severity only.
  EXPECT_THAT(text, HasSubstr(">none (0 parts)</text>"));
}

TEST(BoardMapSvg, DesignatorsFromTheFilesAreEscaped) {
  TempDir temp;
  const MapRun run = MapOf(BoardCopy(temp));
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  // The designator Q"7<&> appears both as an attribute value and as a label, and each place has to
  // be escaped: a bare quote would end the attribute and a bare < would open a tag.
  EXPECT_THAT(run.svg, HasSubstr(R"(data-refdes="Q&quot;7&lt;&amp;&gt;")"));
  EXPECT_THAT(run.svg, HasSubstr(">Q&quot;7&lt;&amp;&gt;</text>"));
  EXPECT_THAT(run.svg, Not(HasSubstr("Q\"7<")));
}

TEST(BoardMapSvg, VerdictsOfPartsWithoutAnOutlineAreListedUnderTheMap) {
  TempDir temp;
  const MapRun run = MapOf(BoardCopy(temp));
  ASSERT_EQ(run.result.status, 0);
  EXPECT_THAT(run.svg,
              HasSubstr(">Verdicts of parts the bounding-box file does not draw: X9 (low)</text>"));
  EXPECT_THAT(run.result.err, HasSubstr("FailedParts.txt: part X9 has a verdict but no outline"));
}

TEST(XmlText, EscapesMarkupAndReplacesWhatXmlCannotHold) {
  // Bytes that do not form valid UTF-8 become U+FFFD (EF BF BD) one by one, so the two-byte
  // overlong form gives two of them and the three-byte surrogate three. Newline and tab stay,
  // since XML allows them, but the control character 0x01 does not. Some literals are split
  // because a hex escape takes in every hex digit after it: "\x01b" would be one character.
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"U7", "U7"},
      {R"(<&>"')", "&lt;&amp;&gt;&quot;&apos;"},
      {"a\x01"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
      {"line\nbreak\ttab", "line\nbreak\ttab"},
      {"R\xC3\xA9"
       "1",
       "R\xC3\xA9"
       "1"},                                                     // valid UTF-8 stays
      {"R\xC3", "R\xEF\xBF\xBD"},                                // cut sequence
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
      {"\xF0\x9F\x94\xA7", "\xF0\x9F\x94\xA7"},
  };
  for (const auto& c : cases) EXPECT_EQ(tqs::cli::EscapeXml(c.in), c.out) << c.in;
}

TEST(BoardMapCommand, MissingBoundingBoxFileIsInputMissing) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  fs::remove(tqs::JoinPath(dir, "bbox.txt"));
  const MapRun run = MapOf(dir);
  EXPECT_EQ(run.result.status, tqs::cli::kNoInput);
  // Compares the whole error output, so a second message about the same missing file would fail
  // too.
  EXPECT_EQ(run.result.err, "tqs: error: " + tqs::JoinPath(dir, "bbox.txt") +
                                ": cannot open the bounding-box file\n");
  EXPECT_FALSE(tqs_test::FileExists(tqs::JoinPath(dir, "board_map.svg")));
}

// Before any run every part would look as if it had passed: the map and the report refuse.
TEST(BoardMapCommand, MapAndReportRefuseADirectoryWithoutVerdicts) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  const std::string failedParts = tqs::JoinPath(dir, "FailedParts.txt");
  fs::remove(failedParts);
  const auto map = tqs_test::RunTqs({"map", dir});
  EXPECT_EQ(map.status, 66);
  EXPECT_THAT(map.err, HasSubstr("tqs: error: " + failedParts +
                                 ": no failed-parts file: no run has judged the parts yet; run "
                                 "tqs run " +
                                 dir + " first\n"));
  // The report can also be made from a life result, so its message names both things it looked
  // for, while the map needs the verdicts.
  const auto report = tqs_test::RunTqs({"report", dir});
  EXPECT_EQ(report.status, 66);
  EXPECT_THAT(report.err, HasSubstr("tqs: error: " + failedParts +
                                    ": no failed-parts file and no life result: no analysis has "
                                    "run yet; run tqs run " +
                                    dir + " (or tqs life) first\n"));
  EXPECT_FALSE(tqs_test::FileExists(tqs::JoinPath(dir, "board_map.svg")));
  EXPECT_FALSE(tqs_test::FileExists(tqs::JoinPath(dir, "report.html")));
}

TEST(BoardMapCommand, FailedPartsFileUnderAnotherNameIsReadAsWell) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  const std::string other = temp.file("verdicts.txt");
  fs::rename(tqs::JoinPath(dir, "FailedParts.txt"), other);
  const MapRun run = MapOf(dir, {"--failed-parts", other});
  ASSERT_EQ(run.result.status, 0) << run.result.err;
  EXPECT_THAT(run.svg, HasSubstr("data-refdes=\"U1\" data-severity=\"3\""));
  // Findings about the private copy name the file the user gave.
  EXPECT_THAT(run.result.err, HasSubstr("tqs: warning: " + other + ": part X9"));
}

TEST(BoardMapCommand, MapThatCannotBeWrittenIsCannotCreate) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  const std::string target = temp.file("no-such-dir/map.svg");
  const MapRun run = MapOf(dir, {"-o", target});
  EXPECT_EQ(run.result.status, tqs::cli::kCannotCreate);
  EXPECT_THAT(run.result.err, HasSubstr(target + ": cannot create the map file"));
}

TEST(BoardMapCommand, MapNeverReplacesOneOfItsInputs) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  const std::string bbox = tqs::JoinPath(dir, "bbox.txt");
  const std::string before = tqs_test::ReadFile(bbox);
  const MapRun run = MapOf(dir, {"-o", bbox});
  EXPECT_EQ(run.result.status, tqs::cli::kCannotCreate);
  EXPECT_THAT(run.result.err, HasSubstr(bbox + ": the map would replace one of its input files"));
  // The exit status alone would not show that the input was left as it was, so its content is
  // compared as well.
  EXPECT_EQ(tqs_test::ReadFile(bbox), before);
}

TEST(BoardMapCommand, WritesCompleteMapInPlaceOfAnEarlierOne) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  const std::string svg = tqs::JoinPath(dir, "board_map.svg");
  tqs_test::WriteFile(svg, "old");
  const MapRun run = MapOf(dir);
  ASSERT_EQ(run.result.status, 0);
  // The start and the end together show that the old content is gone and the new map is whole.
  EXPECT_TRUE(run.svg.starts_with("<?xml"));
  EXPECT_TRUE(run.svg.ends_with("</svg>\n"));
  EXPECT_FALSE(tqs_test::FileExists(svg + ".partial"));
}

TEST(BoardMapInputs, PartLinesThatCannotBeDrawnAreReportedAndLeftOut) {
  TempDir temp;
  const std::string bbox = temp.write("bbox.txt",
                                      "# comment\n"
                                      "\n"
                                      "U1 F V 1 Top 2 (0,0,0) (4,0,0) (4,2,0) (0,2,0)\n"
                                      "U2 F V 1 Top 2 (0,0,0) (4,0,0)\n"
                                      "U3 F V 1 Bottom 1 (1,1,0) (3,1,0) (3,3,0) (1,3,0)\n");
  std::vector<TQS_Diagnostic> found;
  // The handler holds a reference to the local vector, so it is taken out right after the call and
  // before the first ASSERT, which could leave the test early with the handler still set.
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { found.push_back(d); });
  const auto parts = tqs::cli::ReadPartOutlines(bbox);
  TQS_SetDiagnosticHandler({});

  ASSERT_TRUE(parts.has_value());
  ASSERT_EQ(parts->size(), 2u);
  EXPECT_EQ((*parts)[0].refdes, "U1");
  EXPECT_EQ((*parts)[0].corners[2].x, 4);
  EXPECT_EQ((*parts)[0].corners[2].y, 2);
  EXPECT_EQ((*parts)[1].refdes, "U3");
  EXPECT_EQ((*parts)[1].side, kBottomSide);
  // Only U2 is reported, having two corners instead of four. Its line is 4 because the comment and
  // the empty line are counted; neither of them is reported.
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].line, 4);
  EXPECT_THAT(found[0].message, HasSubstr("the part is not drawn"));

  // A file that cannot be opened gives no value at all, unlike a file with bad lines, which still
  // gives its good parts.
  EXPECT_FALSE(tqs::cli::ReadPartOutlines(temp.file("missing.txt")).has_value());
}

TEST(BoardMapInputs, BoardLineGivesTheOutlineElseTheMeshNodesDo) {
  TempDir temp;
  // The line of U1 comes first and has numbers as well, but must not be taken for the board. The
  // four numbers after the dashes are min x, min y, max x and max y.
  const auto board = tqs::cli::ReadBoardLine(
      temp.write("a.txt", "U1 F V Top 1 1 2 2 1 1\nboard_outline B - - -5 -2.5 95 37.5 1.6 -\n"));
  ASSERT_TRUE(board.has_value());
  EXPECT_EQ(board->minX, -5);
  EXPECT_EQ(board->minY, -2.5);
  EXPECT_EQ(board->maxX, 95);
  EXPECT_EQ(board->maxY, 37.5);

  std::vector<TQS_Diagnostic> found;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { found.push_back(d); });
  // One line has a word where a number belongs, the other a min x of 10 above its max x of 5. Both
  // are refused with one diagnostic each, hence two in all.
  EXPECT_FALSE(tqs::cli::ReadBoardLine(temp.write("b.txt", "board B - - 0 0 x 40\n")).has_value());
  EXPECT_FALSE(tqs::cli::ReadBoardLine(temp.write("c.txt", "board B - - 10 0 5 40\n")).has_value());
  TQS_SetDiagnosticHandler({});
  EXPECT_EQ(found.size(), 2u);

  // Empty node lines count towards the number of nodes; lines after them are not nodes.
  const auto nodes = tqs::cli::ReadNodeExtent(
      temp.write("model.qmod", "3 nodes\nheader\n1 (0, 0, 0)\n\n7 -1.5 2 -0.5\n9 100 100 0\n"));
  ASSERT_TRUE(nodes.has_value());
  EXPECT_EQ(nodes->minX, -1.5);
  EXPECT_EQ(nodes->maxX, 0);
  EXPECT_EQ(nodes->minY, 0);
  EXPECT_EQ(nodes->maxY, 2);

  const std::string dir = BoardCopy(temp);
  // The sources of the outline are removed one after another from the same directory: without the
  // simplified file the mesh nodes give the board, and without the mesh only a frame around the
  // parts is left. The corner label shows which extent was really used.
  fs::remove(tqs::JoinPath(dir, "bbox_simplified.txt"));
  const MapRun run = MapOf(dir);
  EXPECT_THAT(run.svg, HasSubstr("; board outline from the extent of the mesh nodes</text>"));
  EXPECT_THAT(run.svg, HasSubstr(">(-2, -1)</text>"));

  fs::remove(tqs::JoinPath(dir, "model.qmod"));
  const MapRun alone = MapOf(dir);
  ASSERT_EQ(alone.result.status, 0);
  EXPECT_THAT(alone.svg,
              HasSubstr("; board outline not known, dashed frame around the parts</text>"));
  EXPECT_THAT(alone.svg, HasSubstr(">(5, 5)</text>"));
}

TEST(RunMap, RunDrawsTheMapOfItsVerdicts) {
  TempDir temp;
  const std::string dir = CopyOf(fs::path(TQS_EXAMPLES_DIR) / "tiny", temp, "tiny");
  const std::string svg = temp.file("tiny.svg");
  const auto result = tqs_test::RunTqs({"run", dir, "--quiet", "--map", svg});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string text = tqs_test::ReadFile(svg);
  EXPECT_THAT(text, HasSubstr("data-refdes=\"U1\" data-severity=\"3\""));
  EXPECT_THAT(text, HasSubstr("data-refdes=\"U3\" data-severity=\"1\""));
  EXPECT_THAT(text, HasSubstr("data-refdes=\"C4\" data-severity=\"0\""));
  EXPECT_THAT(text, HasSubstr(">stress analysis, 3 modes (152.3 to 410.6 Hz), 4 parts"));
  // The note appears although the run is quiet.
  EXPECT_THAT(result.err, HasSubstr("tqs: note: " + svg + ": the board map is written\n"));
  // With --map the file is written only where it was asked for, not at the default place as well.
  EXPECT_FALSE(tqs_test::FileExists(tqs::JoinPath(dir, "board_map.svg")));
}

TEST(BoardMapCommand, SaysWhereItWroteTheMap) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  const std::string svg = temp.file("map.svg");
  const auto result = tqs_test::RunTqs({"map", dir, "-o", svg});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.err, HasSubstr("tqs: note: " + svg + ": the board map is written\n"));
}

}  // namespace
