// Every analysis that has run in a directory in one report, each from its own record, and said
// plainly when a record is older than the model or incomplete.
#include "report/analysis_records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <string>

#include "support/test_files.h"
#include "text/files.h"
#include "tools/tqs/tqs_runner.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;
using tqs_test::ReadFile;
using tqs_test::RunTqs;
using tqs_test::TempDir;

// The screwed example after a stress run, then a transition run, then a life calculation.
class BothAnalyses : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = (temp_.path() / "screwed").string();
    tqs_test::CopyExample("screwed/analysis", dir_);
    ASSERT_EQ(RunTqs({"run", dir_, "--quiet", "--analysis", "stress"}).status, 0);
    ASSERT_EQ(RunTqs({"run", dir_, "--quiet", "--analysis", "transition"}).status, 0);
    ASSERT_EQ(
        RunTqs({"life", dir_, "--profile", "navmat", "--axis", "z", "--duration", "1h"}).status, 0);
  }

  std::string Report() {
    const auto result = RunTqs({"report", dir_});
    EXPECT_EQ(result.status, 0) << result.err;
    return ReadFile(tqs::JoinPath(dir_, "report.html"));
  }

  TempDir temp_;
  std::string dir_;
};

constexpr const char* kTime = "[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} UTC";

TEST_F(BothAnalyses, EachHasItsOwnTableFromItsOwnRecord) {
  const std::string html = Report();
  EXPECT_TRUE(std::regex_search(
      html, std::regex(std::string("<tr><th scope=\"row\">Analyses</th><td>stress, an earlier run "
                                   "\\(written ") +
                       kTime + "\\); transition, the last run \\(written " + kTime +
                       "\\); life \\(written " + kTime + "\\)</td></tr>")));
  // The last run's table, from the failed-parts file: no part failed the transition analysis.
  EXPECT_THAT(html, HasSubstr("<h2>Parts: transition analysis, the last run</h2>\n<p "
                              "class=\"note\">From the failed-parts file and the last finished run "
                              "in the run summary log, written "));
  // The stress run's, from its section of the summary log and its part data log: Y1 failed high
  // in five modes, R1 is below the height limit.
  EXPECT_THAT(html, HasSubstr("<h2>Parts: stress analysis, an earlier run</h2>\n<p "
                              "class=\"note\">From the last finished stress run in the run summary "
                              "log, and ZN_SMA_PartData.log, written "));
  const std::string stress = html.substr(html.find("<h2>Parts: stress analysis"));
  EXPECT_THAT(stress,
              HasSubstr("<tr class=\"part-row state-failed\" data-refdes=\"Y1\"><td "
                        "class=\"number\">1</td><td class=\"refdes\">Y1</td><td>Crystal_HC49</td>"
                        "<td>top</td><td class=\"state\">failed</td><td><span class=\"swatch\" "
                        "style=\"background:#bd0026\"></span>high</td><td><ul class=\"modes\"><li>"
                        "mode 1, 338.296 Hz: <span class=\"swatch\" style=\"background:#bd0026\">"
                        "</span>high</li><li>mode 2, 585.848 Hz: <span class=\"swatch\" "
                        "style=\"background:#bd0026\"></span>high</li><li>mode 4, 777.718 Hz: "
                        "<span class=\"swatch\" style=\"background:#bd0026\"></span>high</li><li>"
                        "mode 6, 1046.62 Hz: <span class=\"swatch\" style=\"background:#bd0026\">"
                        "</span>high</li><li>mode 7, 1311.8 Hz: <span class=\"swatch\" "
                        "style=\"background:#bd0026\"></span>high</li></ul></td></tr>"));
  EXPECT_THAT(stress, HasSubstr("data-refdes=\"R1\"><td class=\"number\"></td><td "
                                "class=\"refdes\">R1</td><td>R_0603</td><td>bottom</td><td "
                                "class=\"state\">not examined<br><span class=\"note\">below the "
                                "height limit Solver_CHL</span>"));
  // The life result's, under its own heading.
  EXPECT_THAT(html, HasSubstr("<h2>Life under random vibration</h2>\n<p class=\"note\">From "
                              "life_results.txt, written "));
  EXPECT_THAT(html, Not(HasSubstr("<p class=\"stale\">")));
  EXPECT_THAT(html, Not(HasSubstr("<p class=\"incomplete\">")));
}

// The damage map and the mode shapes show the board as the model meshed it, from board.geo: the
// chamfer from (120, 78) to (108, 90) and the four 3.2 mm holes, the first at (6, 6). The damage
// map draws 1 unit to the mm with a margin of 4.8 (4 % of 120), y down from 94.8; a mode shape
// 220 px along the 120 mm, 165 px high.
TEST_F(BothAnalyses, ThePicturesOverTheBoardShowItsOutlineAndHoles) {
  const std::string html = Report();
  EXPECT_THAT(html, HasSubstr("<path class=\"board\" d=\"M4.8,94.8 L124.8,94.8 L124.8,16.8 "
                              "L112.8,4.8 L4.8,4.8 Z M12.4,88.8 A1.6,1.6 0 1 0 9.2,88.8 A1.6,1.6 0 "
                              "1 0 12.4,88.8 Z M120.4,88.8 "));
  EXPECT_THAT(html, HasSubstr("<clipPath id=\"mode-shape-board-1\"><path clip-rule=\"evenodd\" "
                              "d=\"M0,165 L220,165 L220,22 L198,0 L0,0 Z M13.93,154 A2.93,2.93 0 1 "
                              "0 8.07,154 A2.93,2.93 0 1 0 13.93,154 Z M"));
}

TEST_F(BothAnalyses, ARecordOlderThanTheModelIsStale) {
  const fs::path results = fs::path(dir_) / "results.qslv";
  // An hour from now: a copy may keep the example's own time, which can be any time before.
  fs::last_write_time(results, fs::file_time_type::clock::now() + std::chrono::hours(1));
  const std::string html = Report();
  EXPECT_THAT(html, HasSubstr("stress, an earlier run (written "));
  EXPECT_THAT(html, HasSubstr("<p class=\"stale\">Stale: older than the model: results.qslv was "
                              "written after it, at "));
  // All three records are older than the results file now.
  std::size_t stale = 0;
  for (std::size_t at = html.find("<p class=\"stale\">"); at != std::string::npos;
       at = html.find("<p class=\"stale\">", at + 1)) {
    ++stale;
  }
  EXPECT_EQ(stale, 3u);
}

// A run that stopped after the log's section began leaves the last finished run's record.
TEST_F(BothAnalyses, AnUnfinishedLastRunMakesTheRecordIncomplete) {
  const std::string log = tqs::JoinPath(dir_, "summary.log");
  tqs_test::WriteFile(log, ReadFile(log) +
                               "\n\nSummary Frequencies data:\n"
                               "==============================\n# Frequencies: 8\n");
  EXPECT_THAT(Report(),
              HasSubstr("<p class=\"incomplete\">Incomplete: the last run in the "
                        "summary log did not finish; this is the last one that did.</p>"));
}

}  // namespace
