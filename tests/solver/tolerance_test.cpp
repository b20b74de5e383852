// The process-wide tolerance of geometric comparisons.
#include <gtest/gtest.h>

#include "tqsolver/solver.h"

// Checks that values compare equal only when they differ by strictly less than a shared, mutable
// epsilon, which the test restores to 0.0001 for those that follow.
TEST(Tolerance, IsOneTenThousandthUntilASolverSetsItAndIsStrict) {
  EXPECT_EQ(TQS_Solver2::epsilon, 0.0001);
  EXPECT_TRUE(TQS_Solver2::IsEqual(0.0, 0.00009));
  EXPECT_TRUE(TQS_Solver2::IsEqual(0.0, -0.00009));
  EXPECT_FALSE(TQS_Solver2::IsEqual(0.0, 0.0001));
  EXPECT_FALSE(TQS_Solver2::IsEqual(-1.0, 1.0));
  TQS_Solver2::epsilon = 2.0;
  EXPECT_TRUE(TQS_Solver2::IsEqual(-0.5, 1.0));
  EXPECT_FALSE(TQS_Solver2::IsEqual(-1.0, 1.0));
  TQS_Solver2::epsilon = 0.0001;
}
