// The closed footprint, the area weights of its nodes and the index of footprints.
#include "geometry/footprint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/plane_fit.h"

namespace {

TQS_Point P(double x, double y, double z = 0) { return TQS_Point(x, y, z); }

TEST(ClosedFootprint, HoldsItsOutlineWithinTheTolerance) {
  const TQS_BBox box{-1, 1, 0, 2};
  struct Case {
    double x, y;
    bool held;
  };
  const Case cases[] = {{0, 1, true},        {-1, 0, true},      {1, 2, true},
                        {1.00005, 1, true},  {1.0002, 1, false}, {0, -0.00009, true},
                        {0, -0.0002, false}, {NAN, 1, false}};
  for (const Case& c : cases)
    EXPECT_EQ(tqs::InClosedFootprint(box, c.x, c.y), c.held) << c.x << ", " << c.y;
}

TEST(AreaWeights, AreTheNodesVoronoiCellsInTheFootprint) {
  // Two rows of three, at x 0, 1 and 4, over 4 x 2: the cells split at x 0.5 and 2.5 and y 1.
  const std::vector<TQS_Point> points = {P(0, 0), P(1, 0), P(4, 0), P(0, 2), P(1, 2), P(4, 2)};
  const std::vector<double> w = tqs::AreaWeights(points, {0, 4, 0, 2});
  const std::vector<double> expected = {0.5, 2, 1.5, 0.5, 2, 1.5};
  ASSERT_EQ(w.size(), expected.size());
  for (std::size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(w[i], expected[i], 1e-12) << i;

  // An irregular patch: every cell inside the region, their sum its area; two nodes at one
  // place share their cell; a node outside the region widens it.
  std::mt19937 random(3);
  std::uniform_real_distribution<double> at(0, 10);
  std::vector<TQS_Point> scattered;
  for (int i = 0; i < 300; ++i) scattered.push_back(P(at(random), 0.5 * at(random)));
  scattered.push_back(scattered[17]);
  const std::vector<double> s = tqs::AreaWeights(scattered, {0, 10, 0, 5});
  double total = 0;
  for (const double a : s) {
    EXPECT_GT(a, 0);
    total += a;
  }
  EXPECT_NEAR(total, 50, 1e-9);
  EXPECT_DOUBLE_EQ(s[17], s.back());
  const std::vector<double> wide =
      tqs::AreaWeights({P(0, 0), P(2, 0), P(0, 2), P(2, 2), P(3, 1)}, {0, 2, 0, 2});
  double wideTotal = 0;
  for (const double a : wide) wideTotal += a;
  EXPECT_NEAR(wideTotal, 6, 1e-12);
  EXPECT_TRUE(tqs::AreaWeights({}, {0, 1, 0, 1}).empty());
}

// The weighted plane of a surface that is not flat is the least-squares plane of the surface,
// whatever the sampling; the unweighted one leans towards where the nodes crowd.
TEST(AreaWeights, MakeTheFitOfACurvedFaceIndependentOfTheMesh) {
  // z = 0.01 x^2 over 0..10 x 0..4: its least-squares plane has the slope 0.01 * 10 = 0.1.
  const auto slope = [](const std::vector<double>& xs, bool weighted) {
    std::vector<TQS_Point> points;
    for (const double x : xs) {
      for (const double y : {0.0, 2.0, 4.0}) points.push_back(P(x, y, 0.01 * x * x));
    }
    const std::vector<double> w =
        weighted ? tqs::AreaWeights(points, {0, 10, 0, 4}) : std::vector<double>{};
    const auto fit = tqs::FitPlane(points, w);
    EXPECT_TRUE(fit);
    return fit ? fit->span[1].GetZ() - fit->span[0].GetZ() : 0.0;
  };
  std::vector<double> uniform, crowded;
  for (int i = 0; i <= 10; ++i) uniform.push_back(i);
  for (int i = 0; i <= 20; ++i) crowded.push_back(10.0 * (i / 20.0) * (i / 20.0));
  EXPECT_NEAR(slope(uniform, true), 0.1, 0.002);
  EXPECT_NEAR(slope(crowded, true), 0.1, 0.003);
  EXPECT_LT(slope(crowded, false), 0.09);
}

TEST(FootprintIndex, FindsEveryClosedFootprintHoldingAPointInOrder) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> at(0, 50);
  std::vector<TQS_BBox> boxes;
  for (int i = 0; i < 60; ++i) {
    const double x = at(random), y = at(random);
    boxes.push_back({x, x + 0.2 * at(random), y, y + 0.2 * at(random)});
  }
  boxes.push_back({NAN, 1, 2, 3});  // placed nowhere, holds nothing
  tqs::FootprintIndex index(boxes);
  for (int k = 0; k < 2000; ++k) {
    // Half the points on an edge of a box.
    const TQS_BBox& b = boxes[static_cast<std::size_t>(k % 60)];
    const double x = k % 2 == 0 ? at(random) : b.maxX;
    const double y = k % 2 == 0 ? at(random) : b.minY + 0.5 * (b.maxY - b.minY);
    std::vector<int> expected;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      if (tqs::InClosedFootprint(boxes[i], x, y)) expected.push_back(static_cast<int>(i));
    }
    ASSERT_EQ(index.Holding(x, y), expected) << x << ", " << y;
  }
}

}  // namespace
