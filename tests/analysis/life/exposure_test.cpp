// Durations and axes as the command line gives them.
#include "analysis/life/exposure.h"

#include <gtest/gtest.h>

using namespace tqs::life;

// Equality is exact, and units add up: "1h30min" is 3600 + 1800 = 5400 s. A bare number, a bare
// unit, a space, a zero or a negative duration gives no value, never 0 s.
TEST(Exposure, Durations) {
  struct Case {
    const char* text;
    std::optional<double> seconds;
  } cases[] = {{"30min", 1800.0},     {"2h", 7200.0},           {"1.5h", 5400.0},
               {"90s", 90.0},         {"1h30min", 5400.0},      {"2d", 172800.0},
               {"", std::nullopt},    {"30", std::nullopt},     {"h", std::nullopt},
               {"3 h", std::nullopt}, {"2hours", std::nullopt}, {"0h", std::nullopt},
               {"-1h", std::nullopt}, {"1..5h", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(ParseDuration(c.text), c.seconds) << c.text;
}

// One letter in either case names an axis; a second letter refuses the text.
TEST(Exposure, Axes) {
  EXPECT_EQ(ParseAxis("x"), Axis::X);
  EXPECT_EQ(ParseAxis("Z"), Axis::Z);
  EXPECT_EQ(ParseAxis("w"), std::nullopt);
  EXPECT_EQ(ParseAxis("xy"), std::nullopt);
  EXPECT_EQ(AxisName(Axis::Y), 'y');
}
