// The shape of a triangle of nodes and the least-squares plane through a set of nodes.
#include "geometry/plane_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TQS_Point P(double x, double y, double z) {
  TQS_Point p;
  p.Set(x, y, z);
  return p;
}

TEST(TriangleShape, IsTheSmallestAltitudeOverTheLongestSide) {
  EXPECT_NEAR(tqs::TriangleShape(P(0, 0, 0), P(2, 0, 0), P(1, std::sqrt(3.0), 0)),
              std::sqrt(3.0) / 2, 1e-12);
  // A right triangle 10 long and 1 high; the longest side is the hypotenuse.
  EXPECT_NEAR(tqs::TriangleShape(P(0, 0, 5), P(10, 0, 5), P(10, 1, 5)), 10 / 101.0, 1e-12);
  EXPECT_EQ(tqs::LongestSide(P(0, 0, 0), P(3, 4, 0), P(3, 0, 0)), 5);
  // Three points 0.03 off one line over 10, as a tetrahedral mesh's top nodes may lie.
  EXPECT_NEAR(tqs::TriangleShape(P(66.26, 3.133, 0), P(71.25, 3.165, 0), P(76.25, 3.165, 0)),
              0.0016, 0.0002);
  EXPECT_EQ(tqs::TriangleShape(P(0, 0, 0), P(1, 1, 1), P(2, 2, 2)), 0);
  EXPECT_EQ(tqs::TriangleShape(P(1, 2, 3), P(1, 2, 3), P(1, 2, 3)), 0);
}

TEST(FitPlane, RecoversTheTiltedPlaneThroughItsPoints) {
  std::vector<TQS_Point> points;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 3; ++j) points.push_back(P(100 + i, 50 + j, 3 + 0.1 * i - 0.2 * j));
  }
  const auto fit = tqs::FitPlane(points);
  ASSERT_TRUE(fit);
  const TQS_Vertex& c = fit->span[0];
  EXPECT_NEAR(c.GetX(), 102, 1e-12);
  EXPECT_NEAR(c.GetY(), 51, 1e-12);
  EXPECT_NEAR(fit->span[1].GetZ() - c.GetZ(), 0.1, 1e-12);
  EXPECT_NEAR(fit->span[2].GetZ() - c.GetZ(), -0.2, 1e-12);
  EXPECT_EQ(fit->span[1].GetX() - c.GetX(), 1);
  EXPECT_EQ(fit->span[2].GetY() - c.GetY(), 1);
  // A grid of 5 by 3: spreads of sqrt(2) and sqrt(2/3).
  EXPECT_NEAR(fit->shape, std::sqrt(1.0 / 3.0), 1e-12);
}

TEST(FitPlane, AveragesScatterAndRefusesPointsOnOneLine) {
  // Noise of +-0.01 about z = 0 averages out.
  const auto flat =
      tqs::FitPlane({P(0, 0, 0.01), P(10, 0, -0.01), P(10, 10, 0.01), P(0, 10, -0.01), P(5, 5, 0)});
  ASSERT_TRUE(flat);
  EXPECT_NEAR(flat->span[1].GetZ() - flat->span[0].GetZ(), 0, 1e-12);
  EXPECT_NEAR(flat->span[2].GetZ() - flat->span[0].GetZ(), 0, 1e-12);
  EXPECT_FALSE(tqs::FitPlane({P(0, 0, 0), P(1, 1, 0)}));
  EXPECT_FALSE(tqs::FitPlane({P(0, 0, 0), P(1, 1, 5), P(2, 2, 1), P(3, 3, 0)}));
}

// A step, z 1 at x = 4 and 0 at x 0 and 1, with the area weights 0.5, 2 and 1.5 of the nodes'
// cells (footprint_test.cpp). By hand: mean x = (0.5 * 0 + 2 * 1 + 1.5 * 4) / 4 = 2, mean
// z = 1.5 / 4 = 0.375, Sxx = 0.5 * 4 + 2 * 1 + 1.5 * 4 = 10, Sxz = 0.5 * 0.75 + 2 * 0.375 +
// 1.5 * 1.25 = 3, slope 0.3. Counted alike the nodes give 21 / 78 instead.
TEST(FitPlane, WeighsEachPointsResidualByItsArea) {
  const std::vector<TQS_Point> points = {P(0, 0, 0), P(1, 0, 0), P(4, 0, 1),
                                         P(0, 2, 0), P(1, 2, 0), P(4, 2, 1)};
  const auto fit = tqs::FitPlane(points, {0.5, 2, 1.5, 0.5, 2, 1.5});
  ASSERT_TRUE(fit);
  EXPECT_NEAR(fit->span[0].GetX(), 2, 1e-12);
  EXPECT_NEAR(fit->span[0].GetY(), 1, 1e-12);
  EXPECT_NEAR(fit->span[0].GetZ(), 0.375, 1e-12);
  EXPECT_NEAR(fit->span[1].GetZ() - fit->span[0].GetZ(), 0.3, 1e-12);
  EXPECT_NEAR(fit->span[2].GetZ() - fit->span[0].GetZ(), 0, 1e-12);
  const auto even = tqs::FitPlane(points, {});
  ASSERT_TRUE(even);
  EXPECT_NEAR(even->span[1].GetZ() - even->span[0].GetZ(), 21.0 / 78, 1e-12);
  // Weights that add up to nothing count every point once.
  const auto none = tqs::FitPlane(points, {0, 0, 0, 0, 0, 0});
  ASSERT_TRUE(none);
  EXPECT_NEAR(none->span[1].GetZ() - none->span[0].GetZ(), 21.0 / 78, 1e-12);
}

}  // namespace
