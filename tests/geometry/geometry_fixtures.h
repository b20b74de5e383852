// Expectations on points shared by the geometry tests and the analyses that move points.
#pragma once

#include <gtest/gtest.h>

#include "geometry/point.h"

namespace tqs_test {

// Each coordinate of `p` equals the expected one to within a few units in the last place.
inline void ExpectCoords(const TQS_Point& p, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(p.GetX(), x);
  EXPECT_DOUBLE_EQ(p.GetY(), y);
  EXPECT_DOUBLE_EQ(p.GetZ(), z);
}

}  // namespace tqs_test
