// Planes: orientation of the normal by side, angles, moving a plane, and its text form.
#include "geometry/plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <sstream>

#include "geometry/geometry_fixtures.h"

using tqs_test::ExpectCoords;

TEST(PlaneOrientation, NormalPointsAwayFromTheBoardOnThePartsSide) {
  struct Case {
    TQS_Vertex p0, p1, p2;
    int side;
    double nx, ny, nz;
  };
  const Case cases[] = {
      // The cross product gives (0, 0, -1): a top part turns it up, a bottom part keeps it.
      {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, 1, 0, 0, 1},
      {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, 2, 0, 0, -1},
      // Reversed order gives (0, 0, 1): a bottom part turns it down.
      {{1, 0, 0, 0}, {2, 0, 1, 0}, {3, 1, 0, 0}, 2, 0, 0, -1},
      {{1, 0, 0, 0}, {2, 0, 1, 0}, {3, 1, 0, 0}, 1, 0, 0, 1},
      // A normal in the board plane keeps the cross product's direction on either side.
      {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 0, 1}, 1, 0, 1, 0},
      {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 0, 1}, 2, 0, 1, 0},
      // A side other than 1 or 2 leaves the normal as computed.
      {{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, 0, 0, 0, -1},
      // Not normalised: the orientation carries the cross product's length.
      {{1, 0, 0, 5}, {2, 2, 0, 5}, {3, 0, 3, 5}, 1, 0, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "side " << c.side << " third " << c.p2);
    TQS_Vertex p0 = c.p0, p1 = c.p1, p2 = c.p2;
    const TQS_Plane_Vector plane(&p0, &p1, &p2, c.side);
    ExpectCoords(plane.GetOrientation(), c.nx, c.ny, c.nz);
    const double length = std::sqrt(c.nx * c.nx + c.ny * c.ny + c.nz * c.nz);
    ExpectCoords(plane.GetUnitVector(), c.nx / length, c.ny / length, c.nz / length);
    EXPECT_EQ(plane.GetUnitVector().GetID(), 0);
    EXPECT_EQ(plane.GetSide(), c.side);
  }
}

TEST(PlaneOrientation, KeepsTheVerticesWithTheirIds) {
  TQS_Vertex p0(11, 1, 2, 3), p1(12, 4, 5, 6), p2(13, 7, 8, 10);
  const TQS_Plane_Vector plane(&p0, &p1, &p2, 1);
  EXPECT_EQ(plane.GetVertex(0).GetID(), 11);
  EXPECT_EQ(plane.GetVertex(2).GetID(), 13);
  ExpectCoords(plane.GetVertex(1), 4, 5, 6);
}

TEST(PlaneOrientation, CollinearVerticesGiveANaNNormal) {
  TQS_Vertex p0(1, 0, 0, 0), p1(2, 1, 1, 0), p2(3, 2, 2, 0);
  const TQS_Plane_Vector plane(&p0, &p1, &p2, 1);
  ExpectCoords(plane.GetOrientation(), 0, 0, 0);
  EXPECT_TRUE(std::isnan(plane.GetUnitVector().GetZ()));
  TQS_Vector up(0, 0, 1);
  double cosine = 0, radians = 0;
  EXPECT_TRUE(std::isnan(plane.GetAngle(&up, &cosine, &radians)));
}

TEST(PlaneAngle, DegreesCosineAndRadiansAgainstAUnitVector) {
  TQS_Vertex p0(1, 0, 0, 0), p1(2, 1, 0, 0), p2(3, 0, 1, 0);
  const TQS_Plane_Vector plane(&p0, &p1, &p2, 1);  // normal (0, 0, 1)
  struct Case {
    TQS_Vector v;
    double degrees, cosine;
  };
  const double s = std::sqrt(0.5);
  const Case cases[] = {
      {{0, 0, 1}, 0, 1}, {{0, 0, -1}, 180, -1}, {{1, 0, 0}, 90, 0}, {{0, s, s}, 45, s}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v);
    TQS_Vector v = c.v;
    double cosine = 7, radians = 7;
    EXPECT_NEAR(plane.GetAngle(&v, &cosine, &radians), c.degrees, 1e-12);
    EXPECT_NEAR(cosine, c.cosine, 1e-15);
    EXPECT_NEAR(radians, c.degrees * std::numbers::pi / 180, 1e-12);
  }
}

TEST(PlaneAngle, ACosineRoundedPastOneIsNotClamped) {
  // The unit normal along (1, 1, 1) dotted with itself rounds to 1 + 2^-52.
  TQS_Vertex p0(1, 1, 0, 0), p1(2, 0, 1, 0), p2(3, 0, 0, 1);
  const TQS_Plane_Vector plane(&p0, &p1, &p2, 1);
  TQS_Vector normal = plane.GetUnitVector();
  double cosine = 0, radians = 0;
  const double degrees = plane.GetAngle(&normal, &cosine, &radians);
  EXPECT_GT(cosine, 1.0);
  EXPECT_TRUE(std::isnan(radians));
  EXPECT_TRUE(std::isnan(degrees));
}

TEST(PlaneMove, MovedPlaneStartsAtThePointWithTheSameNormal) {
  TQS_Vertex p0(21, 1, 2, 3), p1(22, 4, 2, 3.5), p2(23, 1, 5, 2);
  const TQS_Plane_Vector plane(&p0, &p1, &p2, 2);
  TQS_Point target(-10, 0.5, 7);
  const std::unique_ptr<TQS_Plane_Vector> moved = plane.MoveTo(&target);
  ExpectCoords(moved->GetVertex(0), -10, 0.5, 7);
  ExpectCoords(moved->GetVertex(1), -7, 0.5, 7.5);
  ExpectCoords(moved->GetVertex(2), -10, 3.5, 6);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(moved->GetVertex(i).GetID(), 0);
  EXPECT_EQ(moved->GetSide(), 2);
  const TQS_Vector before = plane.GetUnitVector();
  const TQS_Vector after = moved->GetUnitVector();
  EXPECT_NEAR(after.GetX(), before.GetX(), 1e-12);
  EXPECT_NEAR(after.GetY(), before.GetY(), 1e-12);
  EXPECT_NEAR(after.GetZ(), before.GetZ(), 1e-12);
}

TEST(PlaneText, SideAndNormalsOnOneLineThenTheVertices) {
  TQS_Vertex p0(10, 0, 0, 0), p1(11, 2, 0, 0), p2(12, 0, 1, 1);
  const TQS_Plane_Vector plane(&p0, &p1, &p2, 1);
  std::ostringstream out;
  out << plane;
  // The cross product (0, 2, -2) is negated for a top part; its zero becomes -0.
  EXPECT_EQ(out.str(),
            R"(   Side: 1   mOrientation: (-0, -2, 2)   mUnitVector : (-0, -0.707107, 0.707107)
   mN[0]: [10, (0, 0, 0)]
   mN[1]: [11, (2, 0, 0)]
   mN[2]: [12, (0, 1, 1)]
)");
}
