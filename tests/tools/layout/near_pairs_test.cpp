// The grid that finds the features near each other finds every pair that a check of all pairs
// finds, whatever the shapes' sizes, and each pair once.
#include "layout/near_pairs.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using tqs::layout::CircleHull;
using tqs::layout::Gap;
using tqs::layout::NearPairs;
using tqs::layout::Polygon;
using tqs::layout::Rectangle;

TEST(NearPairs, FindsEveryPairThatComesWithinReachAndEachOnce) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> at(0.0, 100.0), small(0.2, 3.0);
  std::vector<Polygon> shapes;
  for (int i = 0; i < 400; ++i) {
    const double x = at(random), y = at(random), w = small(random);
    shapes.push_back(i % 2 ? CircleHull({x, y}, w / 2) : Rectangle(x, y, x + w, y + small(random)));
  }
  // A few large ones among the many small: a long connector, a big chip, a thin strip.
  shapes.push_back(Rectangle(5, 40, 95, 44));
  shapes.push_back(Rectangle(30, 30, 70, 70));
  shapes.push_back(Rectangle(50, 0, 50.1, 100));
  std::vector<const Polygon*> pointers;
  for (const Polygon& p : shapes) pointers.push_back(&p);
  for (const double reach : {0.0, 0.5, 4.0}) {
    SCOPED_TRACE(reach);
    std::set<std::pair<std::size_t, std::size_t>> expected;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      for (std::size_t j = i + 1; j < shapes.size(); ++j) {
        if (Gap(shapes[i], shapes[j]) <= reach) expected.insert({i, j});
      }
    }
    ASSERT_GT(expected.size(), 20u);
    const auto pairs = NearPairs(pointers, reach);
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
    const std::set<std::pair<std::size_t, std::size_t>> found(pairs.begin(), pairs.end());
    EXPECT_EQ(found.size(), pairs.size()) << "a pair given twice";
    for (const auto& pair : expected)
      EXPECT_TRUE(found.count(pair)) << pair.first << " " << pair.second;
  }
}

TEST(NearPairs, NoPairsOfFewerThanTwoShapes) {
  const Polygon one = Rectangle(0, 0, 1, 1);
  EXPECT_TRUE(NearPairs({}, 1.0).empty());
  EXPECT_TRUE(NearPairs({&one}, 1.0).empty());
}

}  // namespace
