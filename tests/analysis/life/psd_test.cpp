// Breakpoint profiles: log-log interpolation, the exact mean square, the built-in profiles'
// overall levels against the figures their sources quote, and the profiles that are refused.
#include "analysis/life/psd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "analysis/life/profiles.h"

using tqs::life::BuiltInProfiles;
using tqs::life::FindBuiltInProfile;
using tqs::life::Psd;

TEST(Psd, InterpolatesLogLogAndIsZeroOutsideItsBand) {
  // +3 dB/octave from 20 Hz 0.01 to 80 Hz 0.04: W ∝ f, so 40 Hz is 0.02; -3 dB/octave from
  // 350 Hz 0.04 to 2000 Hz 0.007 gives 0.04·(700/350)^(ln(0.175)/ln(5.714)) at 700 Hz.
  const Psd psd = *Psd::Make({{20, 0.01}, {80, 0.04}, {350, 0.04}, {2000, 0.007}});
  EXPECT_NEAR(psd.At(40), 0.02, 1e-12);
  EXPECT_DOUBLE_EQ(psd.At(200), 0.04);
  EXPECT_NEAR(psd.At(700), 0.04 * std::pow(2.0, std::log(0.175) / std::log(2000.0 / 350.0)), 1e-12);
  EXPECT_DOUBLE_EQ(psd.At(2000), 0.007);
  EXPECT_EQ(psd.At(19.999), 0.0);
  EXPECT_EQ(psd.At(2000.001), 0.0);
}

TEST(Psd, MeanSquareIsTheExactAreaOfEachPowerLawSegment) {
  // By hand: 20-80 Hz, W = 0.01·f/20, area 0.01/20·(80²−20²)/2 = 1.5; 80-350 Hz flat,
  // 0.04·270 = 10.8; a segment with W ∝ 1/f (slope −1) has area W1·f1·ln(f2/f1).
  const Psd rising = *Psd::Make({{20, 0.01}, {80, 0.04}, {350, 0.04}});
  EXPECT_NEAR(rising.MeanSquare(), 1.5 + 10.8, 1e-9);
  const Psd falling = *Psd::Make({{100, 0.1}, {1000, 0.01}});
  EXPECT_NEAR(falling.MeanSquare(), 0.1 * 100 * std::log(10.0), 1e-9);
}

TEST(Psd, BuiltInProfilesHaveTheOverallLevelTheirSourcesQuote) {
  struct Case {
    const char* name;
    double grms;
  } cases[] = {{"navmat", 6.06}, {"flat", 8.90}};
  for (const Case& c : cases) {
    const auto* profile = FindBuiltInProfile(c.name);
    ASSERT_NE(profile, nullptr) << c.name;
    const Psd psd = *Psd::Make(profile->points);
    EXPECT_NEAR(psd.Grms(), c.grms, 0.005 * c.grms) << c.name;
    EXPECT_NEAR(psd.Grms(), profile->quotedGrms, 0.005 * profile->quotedGrms) << c.name;
  }
  EXPECT_EQ(BuiltInProfiles().size(), 2u);
  EXPECT_EQ(FindBuiltInProfile("NAVMAT"), nullptr);
}

TEST(Psd, RefusesWhatCannotBeAProfile) {
  struct Case {
    std::vector<tqs::life::PsdPoint> points;
    const char* why;
  } cases[] = {
      {{{20, 0.04}}, "at least two breakpoints"},
      {{{20, 0.04}, {20, 0.04}}, "does not increase"},
      {{{200, 0.04}, {20, 0.04}}, "does not increase"},
      {{{20, 0.04}, {200, 0.0}}, "not above zero"},
      {{{20, -0.04}, {200, 0.04}}, "not above zero"},
      {{{0, 0.04}, {200, 0.04}}, "frequency 0 Hz is not above zero"},
      {{{20, NAN}, {200, 0.04}}, "not above zero"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(Psd::Make(c.points, &why)) << c.why;
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
  }
}
