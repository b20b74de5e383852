// The report's life section as a browser reads it: the board coloured by damage on its log
// scale, the PSD and transmissibility charts, the ranked table; and no section without a life
// result. Skipped, with a message, where no Chromium is installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <set>
#include <string>

#include "support/life_plate.h"
#include "support/test_files.h"
#include "tools/report/headless_browser.h"
#include "tools/tqs/tqs_runner.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class LifeReportInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_ = tqs_test::HeadlessBrowser::Find();
    if (!browser_) {
      GTEST_SKIP() << "no Chromium: install it (scripts/setup-deps.sh) or name it in TQS_CHROMIUM";
    }
    tqs_test::LifePlate().Write(dir_);
  }

  std::string Dom() {
    const std::string page = out_.file("report.html");
    const auto report = tqs_test::RunTqs({"report", dir_.str(), "-o", page});
    EXPECT_EQ(report.status, 0) << report.err;
    const std::string dom = out_.file("dom.html");
    EXPECT_TRUE(browser_->DumpDom(page, dom));
    return tqs_test::ReadFile(dom);
  }

  tqs_test::TempDir dir_;
  tqs_test::TempDir out_;
  std::optional<tqs_test::HeadlessBrowser> browser_;
};

}  // namespace

TEST_F(LifeReportInBrowser, ShowsTheDamageMapChartsAndRankedTable) {
  // 10 000 h of white noise: U1 at the plate's centre takes a damage of about 3e-2 (3.1e-6 an
  // hour, by Miles' equation and Steinberg's curve), in the 1e-2 decade of the scale, amber;
  // C1 near a corner about 1e-12, below 1e-5, the coolest blue.
  dir_.write("wide.csv", "frequency_hz,g2_per_hz\n1,0.04\n1000000,0.04\n");
  const auto life = tqs_test::RunTqs({"life", dir_.str(), "--profile", dir_.file("wide.csv"),
                                      "--axis", "z", "--duration", "10000h", "--quiet"});
  ASSERT_EQ(life.status, 0) << life.err;
  const std::string html = Dom();
  EXPECT_THAT(html, HasSubstr("<h2>Life under random vibration</h2>"));

  const std::regex polygon(
      "<polygon class=\"life-part\" data-refdes=\"([^\"]+)\" "
      "data-damage=\"[^\"]+\" fill=\"([^\"]+)\"");
  std::set<std::string> colours;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), polygon);
       it != std::sregex_iterator(); ++it)
    colours.insert((*it)[1].str() + " " + (*it)[2].str());
  EXPECT_EQ(colours, (std::set<std::string>{"U1 #fdd26a", "C1 #2c7bb6"}));

  // Three charts, each with its curve; the flat input is a horizontal line on log-log axes.
  for (const char* chart : {"input-psd", "response-psd", "transmissibility"})
    EXPECT_THAT(html, HasSubstr("class=\"psd-chart " + std::string(chart) + "\"")) << chart;
  const std::regex input("class=\"psd-chart input-psd\"[^]*?<polyline[^>]*points=\"([^\"]*)\"");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(html, found, input));
  const std::regex point("[0-9.]+,([0-9.]+) ");
  std::set<std::string> heights;
  const std::string points = found[1].str();
  for (auto it = std::sregex_iterator(points.begin(), points.end(), point);
       it != std::sregex_iterator(); ++it)
    heights.insert((*it)[1].str());
  EXPECT_EQ(heights.size(), 1u) << points;

  // The table ranks U1 before C1.
  const auto u1 = html.find("<tr class=\"life-row\" data-refdes=\"U1\">");
  const auto c1 = html.find("<tr class=\"life-row\" data-refdes=\"C1\">");
  ASSERT_NE(u1, std::string::npos);
  ASSERT_NE(c1, std::string::npos);
  EXPECT_LT(u1, c1);
}

TEST_F(LifeReportInBrowser, NoSectionWithoutALifeResult) {
  // A run without failures, and no life calculation.
  tqs_test::WriteFile(dir_.path() / "FailedParts.txt", "");
  EXPECT_THAT(Dom(), Not(HasSubstr("Life under random vibration")));
}
