// The bar chart of the mode frequencies.
#include "report/mode_chart.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "support/test_files.h"

namespace {

using ::testing::HasSubstr;
using tqs::cli::ModeRow;

std::string Chart(const std::vector<ModeRow>& modes) {
  std::ostringstream out;
  tqs::cli::WriteModeChart(out, modes);
  return out.str();
}

TEST(ModeChart, OneBarPerModeWithAKnownFrequency) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const std::string svg = Chart({{1, 152.3}, {2, std::nullopt}, {3, nan}, {4, 410.6}});
  EXPECT_EQ(tqs_test::CountOf(svg, "<rect "), 2);
  EXPECT_THAT(svg, HasSubstr("<title>mode 1: 152.3 Hz</title>"));
  EXPECT_THAT(svg, HasSubstr("<title>mode 4: 410.6 Hz</title>"));
  // Every mode keeps its place and its number under the axis.
  EXPECT_EQ(tqs_test::CountOf(svg, "text-anchor=\"middle\">3</text>"), 1);
}

// 410.6 Hz at most: grid lines every 200 Hz up to 600, the tallest bar 410.6/600 of the plot.
TEST(ModeChart, AxisRunsFromZeroInRoundSteps) {
  const std::string svg = Chart({{1, 152.3}, {2, 410.6}});
  for (const char* label : {">0</text>", ">200</text>", ">400</text>", ">600</text>"}) {
    EXPECT_THAT(svg, HasSubstr(label));
  }
  EXPECT_THAT(svg, ::testing::Not(HasSubstr(">800</text>")));
  // The plot is 166 high with its base at 180; each of the two slots is 282 wide.
  EXPECT_THAT(svg, HasSubstr("y=\"66.4\" width=\"197.4\" height=\"113.6\""));
}

TEST(ModeChart, NothingWhenNoFrequencyIsKnown) {
  EXPECT_EQ(Chart({}), "");
  EXPECT_EQ(Chart({{1, std::nullopt}, {2, std::numeric_limits<double>::infinity()}}), "");
}

}  // namespace
