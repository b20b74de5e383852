// The MAC of two shapes and the modes of two meshes paired by it, against values worked by hand.
#include "converge/mode_pairing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using tqs::converge::Mac;
using tqs::converge::MacMatrix;
using tqs::converge::PairByMac;
using tqs::converge::Shape;

TEST(Mac, IsTheSquaredCosineOfTheTwoShapes) {
  const Shape a = {{1, 0, 0}, {0, 1, 0}};
  // a . b = 1, a . a = 2, b . b = 2: 1 / 4.
  EXPECT_DOUBLE_EQ(Mac(a, {{1, 1, 0}, {0, 0, 0}}), 0.25);
  // A factor, its sign included, changes nothing.
  EXPECT_DOUBLE_EQ(Mac(a, {{-2, 0, 0}, {0, -2, 0}}), 1.0);
  EXPECT_DOUBLE_EQ(Mac(a, {{0, 0, 3}, {0, 0, 1}}), 0.0);
  // (1, 2, 2) against (2, 1, 2) at one point: (2 + 2 + 4)^2 / (9 * 9) = 64 / 81.
  EXPECT_DOUBLE_EQ(Mac({{1, 2, 2}}, {{2, 1, 2}}), 64.0 / 81.0);
  // A shape at rest or of another length compares as nothing.
  EXPECT_EQ(Mac(a, {{0, 0, 0}, {0, 0, 0}}), 0.0);
  EXPECT_EQ(Mac(a, {{1, 0, 0}}), 0.0);
}

TEST(PairByMac, PairsModesWhoseOrderSwapsBetweenMeshes) {
  // Two bending shapes along a strip of five points: the fine mesh finds them in the other order.
  const Shape first = {{0, 0, 0}, {0, 0, 0.7}, {0, 0, 1}, {0, 0, 0.7}, {0, 0, 0}};
  const Shape second = {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}, {0, 0, -1}, {0, 0, 0}};
  const Shape firstFine = {{0, 0, 0}, {0, 0, 0.72}, {0, 0, 1}, {0, 0, 0.69}, {0, 0, 0}};
  const Shape secondFine = {{0, 0, 0}, {0, 0, -0.98}, {0, 0, 0.01}, {0, 0, 1}, {0, 0, 0}};
  const auto mac = MacMatrix({first, second}, {secondFine, firstFine});
  ASSERT_EQ(mac.size(), 2u);
  // The symmetric shape is orthogonal to the antisymmetric one but for the fine mesh's wobble.
  EXPECT_LT(mac[0][0], 0.01);
  EXPECT_GT(mac[0][1], 0.999);
  EXPECT_GT(mac[1][0], 0.999);
  EXPECT_EQ(PairByMac(mac), (std::vector<int>{1, 0}));
}

TEST(PairByMac, TakesTheLargestMacFirstAndEachFineModeOnce) {
  // By number mode 2 would pair with fine mode 2 (0.30); the largest MAC pairs mode 1 with fine
  // mode 2 and leaves fine mode 1 to mode 2. Mode 3 is well matched; mode 4 finds nothing left.
  EXPECT_EQ(
      PairByMac({{0.10, 0.95, 0.02}, {0.90, 0.30, 0.01}, {0.02, 0.05, 0.99}, {0.50, 0.50, 0.50}}),
      (std::vector<int>{1, 0, 2, -1}));
  // Greedy, not the best sum: 0.8 is taken first, so mode 2 gets the 0.1 that is left.
  EXPECT_EQ(PairByMac({{0.8, 0.7}, {0.75, 0.1}}), (std::vector<int>{0, 1}));
  EXPECT_TRUE(PairByMac({}).empty());
}

}  // namespace
