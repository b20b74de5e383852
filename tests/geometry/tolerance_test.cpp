// The tolerance of geometric comparisons: strict, blind to NaN, read from where the solver keeps
// it.
#include "geometry/tolerance.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(Tolerance, IsEqualIsStrictAndRejectsNaN) {
  struct Case {
    double a, b;
    bool equal;
  };
  // A difference of exactly 0.0001 is unequal in both orders, which fixes the comparison as
  // less-than. NaN differs even from itself, since comparisons with it are false.
  const Case cases[] = {
      {0, 0.0001, false},  {0.0001, 0, false},   {0, 0.00009, true},
      {0, -0.00009, true}, {1e300, 1e300, true}, {-5, -5, true},
      {kNaN, 0, false},    {0, kNaN, false},     {kNaN, kNaN, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(tqs::IsEqual(c.a, c.b), c.equal);
  }
}

TEST(Tolerance, FollowsItsSourceAndFallsBackToTheDefault) {
  double source = 2.0;
  // The address is kept, not the value: |-0.5 - 1.0| = 1.5 passes under 2.0 and fails once source
  // becomes 0.5. The previous address must go back, because source is a local.
  const double* previous = tqs::ReadToleranceFrom(&source);
  EXPECT_TRUE(tqs::IsEqual(-0.5, 1.0));
  source = 0.5;
  EXPECT_FALSE(tqs::IsEqual(-0.5, 1.0));
  tqs::ReadToleranceFrom(nullptr);
  EXPECT_TRUE(tqs::IsEqual(0, 0.00009));
  EXPECT_FALSE(tqs::IsEqual(0, 0.0001));
  tqs::ReadToleranceFrom(previous);
}
