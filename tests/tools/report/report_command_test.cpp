// tqs report and tqs run --report: what the page holds, and the files it will not write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>

#include "support/test_files.h"
#include "text/files.h"
#include "tools/boardmap/map_test_board.h"
#include "tools/tqs/tqs_runner.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using tqs_test::BoardCopy;
using tqs_test::ReadFile;
using tqs_test::RunTqs;
using tqs_test::TempDir;

std::string TinyCopy(const TempDir& temp) {
  const fs::path target = temp.path() / "tiny";
  tqs_test::CopyExample("tiny", target);
  return target.string();
}

TEST(ReportCommand, WritesThePageIntoTheDirectory) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  const auto result = RunTqs({"report", dir});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string html = ReadFile(tqs::JoinPath(dir, "report.html"));
  EXPECT_THAT(result.err, HasSubstr("tqs: note: " + tqs::JoinPath(dir, "report.html") +
                                    ": the report is written\n"));

  EXPECT_THAT(html, HasSubstr("<!DOCTYPE html>"));
  EXPECT_THAT(html, Not(HasSubstr("<?xml")));
  EXPECT_THAT(html, Not(HasSubstr("<script")));
  // Nothing is fetched: no linked file, picture or style.
  for (const char* link : {" src=", " href=", "url(", "@import"}) {
    EXPECT_THAT(html, Not(HasSubstr(link)));
  }
  EXPECT_THAT(html, HasSubstr("<svg xmlns=\"http://www.w3.org/2000/svg\""));
  EXPECT_THAT(html, HasSubstr("stress analysis, 3 modes, 7 parts: 6 failed (2 high, 2 medium, "
                              "2 low), 1 not failed"));
  EXPECT_THAT(
      html,
      HasSubstr("<tr class=\"part-row state-failed\" data-refdes=\"U1\"><td class=\"number\">1"
                "</td><td class=\"refdes\">U1</td><td>FP-1</td><td>top</td><td class=\"state\">"
                "failed</td><td><span class=\"swatch\" style=\"background:#bd0026\"></span>high"
                "</td><td><ul class=\"modes\"><li>mode 1, 152.3 Hz: <span class=\"swatch\" "
                "style=\"background:#bd0026\"></span>high</li><li>mode 3, 410.6 Hz: <span "
                "class=\"swatch\" style=\"background:#fd8d3c\"></span>medium</li></ul></td></tr>"));
  EXPECT_THAT(html, HasSubstr("<td class=\"state\">not failed</td>"));
  EXPECT_THAT(html, HasSubstr("<tr><td class=\"number\">2</td><td class=\"number\">287.9</td>"
                              "</tr>"));
  // After the fact the run's warnings are not known, and the page says so.
  EXPECT_THAT(html, HasSubstr("Not known: the run's warnings are printed by tqs run"));
  EXPECT_THAT(html, HasSubstr("part X9 has a verdict but no outline"));
}

// The first page names the board, the mesh, the analysis, the outcome and who wrote the page;
// what the directory does not record it says is not recorded.
TEST(ReportCommand, TheSummarySaysWhatWasAnalysedHowAndWithWhatOutcome) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  // The copy gives every file the time it was made, and the clock may tick between two of them:
  // the verdicts must be newer than the model, or the record reads as stale.
  fs::last_write_time(fs::path(dir) / "FailedParts.txt",
                      fs::file_time_type::clock::now() + std::chrono::minutes(1));
  ASSERT_EQ(RunTqs({"report", dir}).status, 0);
  const std::string html = ReadFile(tqs::JoinPath(dir, "report.html"));
  const std::string noModel =
      "not recorded: the analysis directory holds no board model written by tqs model";
  EXPECT_THAT(
      html,
      HasSubstr("<table class=\"summary\">\n<tbody>\n"
                "<tr><th scope=\"row\">Board</th><td>BOARD-7, 100 \xc3\x97 40 mm, 1.6 mm thick"
                "</td></tr>\n<tr><th scope=\"row\">Material</th><td>" +
                noModel + "</td></tr>\n<tr><th scope=\"row\">Supports and holes</th><td>" +
                noModel +
                "</td></tr>\n<tr><th scope=\"row\">Mass</th><td>not recorded: the analysis "
                "directory holds no modal participation data (modal_participation.txt, which tqs "
                "solve writes)</td></tr>\n"
                "<tr><th scope=\"row\">Mesh</th><td>4 nodes; elements and element "
                "type not recorded in the analysis directory</td></tr>\n"
                "<tr><th scope=\"row\">Analysis</th><td>stress, 3 modes</td></tr>\n"
                "<tr><th scope=\"row\">Method settings</th><td>Methods standard (the run summary "
                "log names no other); the board thickness, epsilon and sensitivity are not "
                "recorded in the analysis directory: tqs run DIR --report FILE writes a report "
                "that lists them</td></tr>\n"
                "<tr><th scope=\"row\">Analyses</th><td>stress, the last run (written "));
  EXPECT_THAT(html, HasSubstr(" UTC)</td></tr>\n<tr><th scope=\"row\">Parts</th><td "
                              "class=\"counts\">6 failed, 0 passed, 0 not examined, 1 not failed"
                              "</td></tr>\n"));
  EXPECT_TRUE(std::regex_search(
      html, std::regex("<tr><th scope=\"row\">Written by</th><td>tqs [0-9]+\\.[0-9]+\\.[0-9]+, "
                       "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} UTC</td></tr>")));
  // The map is on the summary page, which ends after it.
  EXPECT_THAT(html, HasSubstr("</figure>\n</section>\n</section>\n<section class=\"parts\">"));

  // With the board model tqs model writes and the mesh tqs solve keeps beside it.
  const std::string screwed = (temp.path() / "screwed").string();
  tqs_test::CopyExample("screwed/analysis", screwed);
  ASSERT_EQ(RunTqs({"run", screwed, "--quiet"}).status, 0);
  ASSERT_EQ(RunTqs({"report", screwed}).status, 0);
  const std::string page = ReadFile(tqs::JoinPath(screwed, "report.html"));
  EXPECT_THAT(page, HasSubstr("<td>board, 120 \xc3\x97 90 mm, 1.6 mm thick</td>"));
  EXPECT_THAT(page, HasSubstr("<th scope=\"row\">Material</th><td>FR4</td>"));
  EXPECT_THAT(page, HasSubstr("<th scope=\"row\">Supports and holes</th><td>4 supports (4 rings "
                              "of 7 mm round holes), 4 holes of 3.2 mm</td>"));
  // 5.3727506e-05 t in the example's modal_participation.txt.
  EXPECT_THAT(page, HasSubstr("<th scope=\"row\">Mass</th><td>53.73 g, the board with its parts "
                              "as the model holds them, less what the supports hold: the mass the "
                              "base motion moves (total_mass in modal_participation.txt)</td>"));
  // By hand, from board.toml and parts.csv (mm, t/mm³): the board less its chamfer and holes, and
  // every body with its lead layer (1e-9), come to 53.99 g, the board alone to 32.52 g; the four
  // clamped rings (122 mm² of the bottom face) hold the 0.5 % that the page's figure lacks.
  const double pi = 3.14159265358979;
  const double board = (120.0 * 90 - 12.0 * 12 / 2 - 4 * pi * 1.6 * 1.6) * 1.6 * 1.9e-9;
  const double bodies = 2 * 1.25 * 1.0 * 5e-9 + 1.6 * 0.8 * 0.5 * 5e-9 + 6 * 3.5 * 1.2 * 5e-9 +
                        5 * 2.6 * 2.3 * 2e-9 + 6 * 5 * 1.5 * 2e-9 + 12 * 12 * 1.4 * 2e-9 +
                        8 * 8 * 5 * 5e-9 + 30 * 7 * 9 * 1.6e-9 +
                        10 * 10 * (10.5 * 1.8e-9 + 1.5 * 1e-9) + 14 * 14 * (14 * 5e-9 + 2 * 1e-9);
  EXPECT_NEAR((board + bodies) * 1e6, 53.99, 0.01);
  std::smatch mass;
  ASSERT_TRUE(std::regex_search(page, mass, std::regex("Mass</th><td>([0-9.]+) g")));
  EXPECT_GT(std::stod(mass[1]), 0.99 * (board + bodies) * 1e6);
  EXPECT_LT(std::stod(mass[1]), (board + bodies) * 1e6);
  EXPECT_THAT(page, HasSubstr("<th scope=\"row\">Mesh</th><td>6934 nodes, 3509 elements (C3D6, "
                              "C3D8I)</td>"));
  EXPECT_THAT(page, HasSubstr("<td class=\"counts\">3 failed, 6 passed, 1 not examined</td>"));
}

// After the fact the method settings come from the summary log's last finished run, which names
// those in which it differs from the standard analysis.
TEST(ReportCommand, TheMethodsOfTheLastRunAreReadFromTheSummaryLog) {
  TempDir temp;
  const std::string dir = (temp.path() / "screwed").string();
  tqs_test::CopyExample("screwed/analysis", dir);
  ASSERT_EQ(RunTqs({"run", dir, "--analysis", "transition", "--tilt-plane", "fit"}).status, 0);
  ASSERT_EQ(RunTqs({"report", dir}).status, 0);
  EXPECT_THAT(ReadFile(tqs::JoinPath(dir, "report.html")),
              HasSubstr("<th scope=\"row\">Method settings</th><td>Tilt planes fit (run summary "
                        "log); the board thickness, epsilon and sensitivity are not recorded"));
  EXPECT_THAT(ReadFile(tqs::JoinPath(dir, "report.html")),
              HasSubstr("<tr><td>Tilt planes</td><td></td><td>fit</td><td></td><td>run summary "
                        "log</td></tr>"));
}

TEST(ReportCommand, EveryTextFromTheFilesIsEscaped) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  ASSERT_EQ(RunTqs({"report", dir}).status, 0);
  const std::string html = ReadFile(tqs::JoinPath(dir, "report.html"));
  EXPECT_THAT(html, HasSubstr("data-refdes=\"Q&quot;7&lt;&amp;&gt;\""));
  EXPECT_THAT(html, HasSubstr("<td class=\"refdes\">Q&quot;7&lt;&amp;&gt;</td>"));
  EXPECT_THAT(html, Not(HasSubstr("Q\"7<")));
}

TEST(ReportCommand, FailuresLeaveAnEarlierReportAsItWas) {
  TempDir temp;
  const std::string dir = BoardCopy(temp);
  const std::string report = tqs::JoinPath(dir, "report.html");
  tqs_test::WriteFile(report, "earlier");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"report", dir, "--bbox", temp.file("none.txt")}, 66, "cannot open the bounding-box file"},
      {{"report", dir, "-o", tqs::JoinPath(dir, "bbox.txt")},
       73,
       "the report would replace bbox.txt of the analysis directory"},
      {{"report", dir, "-o", tqs::JoinPath(dir, "FailedParts.txt")},
       73,
       "the report would replace FailedParts.txt of the analysis directory"},
      {{"report", dir, "-o", temp.file("no-such-dir/report.html")},
       73,
       "cannot create the report file"},
  };
  const std::string bbox = ReadFile(tqs::JoinPath(dir, "bbox.txt"));
  for (const Case& c : cases) {
    const auto result = RunTqs(c.args);
    EXPECT_EQ(result.status, c.status) << c.args.back();
    EXPECT_THAT(result.err, HasSubstr(c.message));
  }
  EXPECT_EQ(ReadFile(report), "earlier");
  EXPECT_EQ(ReadFile(tqs::JoinPath(dir, "bbox.txt")), bbox);
}

TEST(RunReport, HoldsTheRunsWarningsAndSettings) {
  TempDir temp;
  const std::string dir = TinyCopy(temp);
  // A designator longer than the library keeps draws a warning from the run.
  const std::string bbox = tqs::JoinPath(dir, "bbox.txt");
  tqs_test::WriteFile(bbox, ReadFile(bbox) + std::string(60, 'Z') +
                                " FP VP 1 Top 0.5 (1,1,0) (2,1,0) (2,2,0) (1,2,0)\n");
  const std::string report = temp.file("run.html");
  const auto result = RunTqs({"run", dir, "--quiet", "--analysis", "transition", "--epsilon",
                              "0.001", "--tilt-plane", "fit", "--report", report});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_THAT(result.err, HasSubstr("tqs: note: " + report + ": the report is written\n"));
  const std::string html = ReadFile(report);

  EXPECT_THAT(html, HasSubstr("Written by tqs run right after the calculation."));
  EXPECT_THAT(html, HasSubstr("<h3>Of the run</h3>\n<ul class=\"messages\">\n<li class=\"warning\">"
                              "warning: <span class=\"dir\">" +
                              bbox + ":6</span>: "));
  EXPECT_THAT(html, HasSubstr("<tr><td>Analysis</td><td></td><td>transition</td><td></td>"
                              "<td>--analysis</td></tr>"));
  EXPECT_THAT(html, HasSubstr("<tr><td>Solver epsilon</td><td></td><td>0.001</td><td></td>"
                              "<td>--epsilon</td></tr>"));
  // The thickness the parts were placed for, from the simplified file's board line.
  EXPECT_THAT(
      html, HasSubstr("<tr><td>Board thickness</td><td></td><td>1.6</td><td></td><td>" +
                      tqs::JoinPath(dir, "bbox_simplified.txt") + ":2 (the board line)</td></tr>"));
  EXPECT_THAT(html, HasSubstr("transition analysis, 3 modes"));
  EXPECT_THAT(
      html, HasSubstr("<tr><th scope=\"row\">Method settings</th><td>Board thickness 1.6 (" +
                      tqs::JoinPath(dir, "bbox_simplified.txt") +
                      ":2 (the board line)); Solver epsilon 0.001 (--epsilon); Sensitivity 2 "
                      "(default); Tilt planes fit (--tilt-plane); Node owner box (default)</td>"));
  EXPECT_THAT(html, HasSubstr(".d03</td><td>displacements of mode 3</td><td class=\"number\">"));

  // The standard methods are named too.
  ASSERT_EQ(RunTqs({"run", dir, "--quiet", "--report", report}).status, 0);
  EXPECT_THAT(ReadFile(report), HasSubstr("; Sensitivity 2 (default); Stress measure peak "
                                          "(default); Node owner box (default)</td>"));
}

TEST(RunReport, EveryPartHasTheStatusTheRunGaveIt) {
  TempDir temp;
  const std::string dir = TinyCopy(temp);
  const std::string report = temp.file("run.html");
  ASSERT_EQ(RunTqs({"run", dir, "--quiet", "--report", report}).status, 0);
  const std::string html = ReadFile(report);
  EXPECT_THAT(html, HasSubstr("stress analysis, 3 modes, 4 parts: 3 failed (1 high, 1 medium, "
                              "1 low), 1 not examined"));
  // C4 is 0.5 tall, below the height limit of 1.
  const std::string c4 =
      "<td class=\"refdes\">C4</td><td>FP-1004</td><td>top</td><td class=\"state\">not "
      "examined<br><span class=\"note\">below the height limit Solver_CHL</span></td>";
  EXPECT_THAT(html, HasSubstr(c4));
  // After the fact the statuses are read back from what the run wrote.
  ASSERT_EQ(RunTqs({"report", dir}).status, 0);
  EXPECT_THAT(ReadFile(tqs::JoinPath(dir, "report.html")), HasSubstr(c4));
}

// Each part's share of every mode's peak against the nearest band limit, as the tiny example's
// README works them out: U2 0.98, 0.98, 0.4; U3 0.5, 0.96, 0.975 (bands 0.99, 0.97, 0.95).
TEST(RunReport, EveryPartHasItsFigureInEachModeAgainstTheBands) {
  TempDir temp;
  const std::string dir = TinyCopy(temp);
  const std::string report = temp.file("run.html");
  ASSERT_EQ(RunTqs({"run", dir, "--quiet", "--report", report}).status, 0);
  const std::string html = ReadFile(report);
  EXPECT_THAT(html, HasSubstr("<th>Failing modes</th><th>Figure per mode</th></tr>"));
  EXPECT_THAT(html, HasSubstr("<p class=\"note\">Figure per mode: the part's share of each mode's "
                              "peak, against the bands 0.99, 0.97, 0.95; each against its nearest "
                              "limit, the deciding one in bold.</p>"));
  EXPECT_THAT(html, HasSubstr("<td><ul class=\"figures\"><li class=\"deciding\"><span>mode 1: "
                              "0.9800 &lt; 0.99</span> <span>(band 2, -1.0 %)</span></li><li><span>"
                              "mode 2: 0.9800 &lt; 0.99</span> <span>(band 2, -1.0 %)</span></li>"
                              "<li><span>mode 3: 0.4000 &lt; 0.95</span> <span>(-57.9 %)</span>"
                              "</li></ul></td></tr>"));
  EXPECT_THAT(html, HasSubstr("<td><ul class=\"figures\"><li><span>mode 1: 0.5000 &lt; 0.95"
                              "</span> <span>(-47.4 %)</span></li><li><span>mode 2: 0.9600 &lt; "
                              "0.97</span> <span>(band 3, -1.0 %)</span></li><li "
                              "class=\"deciding\"><span>mode 3: 0.9750 \xe2\x89\xa5 0.97</span> "
                              "<span>(band 2, +0.5 %)</span></li></ul></td></tr>"));
  // C4 was not judged: no figure.
  EXPECT_THAT(html, HasSubstr("below the height limit Solver_CHL</span></td><td><span "
                              "class=\"swatch\" style=\"background:#d4d4d4\"></span>none</td>"
                              "<td></td><td></td></tr>"));

  // The transition analysis's tilts against the limit of 1 degree.
  ASSERT_EQ(RunTqs({"run", dir, "--quiet", "--analysis", "transition", "--report", report}).status,
            0);
  EXPECT_THAT(ReadFile(report), HasSubstr("the part's tilt against the board in each mode, "
                                          "against the limit 1 deg;"));
  EXPECT_THAT(ReadFile(report), HasSubstr(" deg &gt; 1</span> <span>(over, +"));

  // After the fact the figures are not known, and the page says where to get them.
  ASSERT_EQ(RunTqs({"report", dir}).status, 0);
  const std::string after = ReadFile(tqs::JoinPath(dir, "report.html"));
  EXPECT_THAT(after, Not(HasSubstr("<th>Figure per mode</th>")));
  EXPECT_THAT(after, HasSubstr("are known only right after a calculation: <code>tqs run DIR "
                               "--report FILE</code> lists them."));
}

TEST(RunReport, AReportThatCannotBeWrittenFailsTheRunAfterItsVerdicts) {
  TempDir temp;
  const std::string dir = TinyCopy(temp);
  const auto result =
      RunTqs({"run", dir, "--quiet", "--report", temp.file("no-such-dir/run.html")});
  EXPECT_EQ(result.status, 73);
  EXPECT_THAT(result.out, HasSubstr("3 failed parts"));
  EXPECT_THAT(result.err, HasSubstr("cannot create the report file"));
}

}  // namespace
