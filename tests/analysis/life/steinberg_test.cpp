// Steinberg's allowable, the life curve and the three-band damage, against the worked example of
// the method's notes and hand calculations.
#include "analysis/life/steinberg.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tqs::life;

TEST(Steinberg, AllowableMatchesTheWorkedExampleInInches) {
  // B = 100 mm (3.937 in), h = 1.6 mm (0.0630 in), L = 20 mm (0.787 in):
  // 0.00022·3.937/(c·0.0630·√0.787) in = 0.394 mm for c = 1.
  struct Case {
    PackageClass packageClass;
    double c;
    double allowableMm;
  } cases[] = {{PackageClass::Leaded, 1.0, 0.393585},
               {PackageClass::Bga, 1.75, 0.224906},
               {PackageClass::Leadless, 2.25, 0.174927},
               {PackageClass::Axial, 0.75, 0.524780}};
  for (const Case& k : cases) {
    EXPECT_DOUBLE_EQ(SteinbergC(k.packageClass), k.c);
    EXPECT_NEAR(AllowableDisplacementMm(100.0, 1.6, 20.0, k.c), k.allowableMm, 1e-6);
  }
}

TEST(Steinberg, PackageClassWords) {
  struct Case {
    const char* word;
    std::optional<PackageClass> packageClass;
  } cases[] = {{"BGA", PackageClass::Bga},
               {"qfn", PackageClass::Leadless},
               {"LCCC", PackageClass::Leadless},
               {"dip", PackageClass::Leaded},
               {"leaded", PackageClass::Leaded},
               {"fine-pitch", PackageClass::Axial},
               {"axial", PackageClass::Axial},
               {"", std::nullopt},
               {"ball", std::nullopt}};
  for (const Case& k : cases) EXPECT_EQ(ParsePackageClass(k.word), k.packageClass) << k.word;
}

TEST(Steinberg, CyclesFollowTheCurveThroughTwentyMillionAtTheAllowable) {
  EXPECT_DOUBLE_EQ(CyclesToFailure(0.2, 0.2), 2e7);
  // Half the allowable: 2^6.4 = 84.45 times as many cycles; the example's 0.095 mm against
  // 0.175 mm gives 9.98e8.
  EXPECT_NEAR(CyclesToFailure(0.2, 0.1), 2e7 * 84.4485, 2e7 * 1e-4);
  EXPECT_NEAR(CyclesToFailure(0.175, 0.095), 9.978e8, 1e6);
  EXPECT_TRUE(std::isinf(CyclesToFailure(0.2, 0.0)));
}

TEST(Steinberg, ThreeBandDamageByHand) {
  // σ = Z_allow/3, ν₀⁺ = 100/s, one hour: N(3σ) = 2e7, N(2σ) = 2e7·1.5^6.4 = 2e7·13.3963,
  // N(1σ) = 2e7·3^6.4 = 2e7·1131.30;
  // D = 3.6e5/2e7·(0.6831/1131.30 + 0.2710/13.3963 + 0.0433) = 0.0011544.
  EXPECT_NEAR(ThreeBandDamage(100.0, 3600.0, 0.1, 0.3), 0.0011544, 1e-7);
  EXPECT_EQ(ThreeBandDamage(100.0, 3600.0, 0.0, 0.3), 0.0);
}
