// A graded figure placed among its band limits, and a part's deciding and nearest figures.
#include "analysis/common/deciding_figure.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

constexpr std::array<double, 3> kStressBands = {0.99, 0.97, 0.95};
constexpr std::array<double, 1> kTiltLimit = {1.0};

struct PlaceCase {
  double figure;
  bool tilt;
  int band;
  double limit;
  double distance;
};

TEST(DecidingFigure, PlacesAFigureInItsBandAndNamesTheNearestLimit) {
  const std::vector<PlaceCase> cases = {
      // The mode's peak: band 1, 1 % above 0.99.
      {1.0, false, 1, 0.99, 0.01 / 0.99},
      // A limit reached exactly is in its band, at distance 0.
      {0.97, false, 2, 0.97, 0.0},
      // 0.98 lies 0.01 from both 0.99 and 0.97: relative to 0.99 it is nearer.
      {0.98, false, 2, 0.99, -0.01 / 0.99},
      {0.96, false, 3, 0.97, -0.01 / 0.97},
      {0.5, false, 0, 0.95, -0.45 / 0.95},
      // The tilt counts only above the limit: equal to it is below.
      {1.0, true, 0, 1.0, 0.0},
      {1.2, true, 1, 1.0, 0.2},
      {0.3, true, 0, 1.0, -0.7},
  };
  for (const PlaceCase& c : cases) {
    const TQS_ModeFigure f = c.tilt ? tqs::PlaceFigure(4, c.figure, 0, kTiltLimit, true)
                                    : tqs::PlaceFigure(4, c.figure, 17, kStressBands);
    SCOPED_TRACE(c.figure);
    EXPECT_EQ(f.sfid, 4);
    EXPECT_EQ(f.node, c.tilt ? 0 : 17);
    EXPECT_EQ(f.band, c.band);
    EXPECT_EQ(f.limit, c.limit);
    EXPECT_NEAR(f.distance, c.distance, 1e-12);
  }
}

TEST(DecidingFigure, DecidingIsTheLargestAndNearestTheClosestToALimit) {
  TQS_PartFigures part;
  tqs::ChooseFigures(part);
  EXPECT_EQ(part.deciding, -1);
  EXPECT_EQ(part.nearest, -1);

  // Mode 2 and 4 share the largest share; the first is deciding. Mode 3 at 0.951 is the closest
  // to a limit (0.1 % above 0.95), though it decides nothing.
  for (const auto& [sfid, share] :
       std::vector<std::pair<int, double>>{{1, 0.5}, {2, 0.96}, {3, 0.951}, {4, 0.96}, {5, 0.2}}) {
    part.modes.push_back(tqs::PlaceFigure(sfid, share, 0, kStressBands));
  }
  tqs::ChooseFigures(part);
  EXPECT_EQ(part.deciding, 1);
  EXPECT_EQ(part.nearest, 2);
}

}  // namespace
