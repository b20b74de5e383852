// The rotation into the board frame: its elementary steps, known rotations and its self-checks.
#include "tqsolver/rttb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "geometry/plane.h"
#include "geometry/point.h"
#include "tqsolver/solver.h"

// Lets the tests reach single steps of TQS_RTTB and its mRotate flag, which the public operate
// does not show. The three step functions work on a default-constructed TQS_RTTB, so their results
// depend on the arguments alone and not on a from and to pair. Vectors come in by value, so a test
// can pass a literal while the step still gets an address.
class TQS_RTTB_TestAccess {
 public:
  static ETQS_Quarter Quarter(TQS_Vector v) { return TQS_RTTB().IdentifyQuarter(&v); }
  static double AngleOnXY(TQS_Vector v, ETQS_Quarter q) { return TQS_RTTB().AngleOnXYPlane(&v, q); }
  // The quarter is fixed at ETQS_Quarter1 for every vector, so the full range of angles expected
  // below has to come from the vector's own components.
  static double AngleToX(TQS_Vector v) { return TQS_RTTB().AngleToXAxis(&v, ETQS_Quarter1); }
  static bool Rotates(const TQS_RTTB& r) { return r.mRotate; }
};

namespace {

using Access = TQS_RTTB_TestAccess;
constexpr double kPi = std::numbers::pi;

// The caller owns what operate returns, and the unique_ptr takes it over. The parameters are
// copies, so const vectors and literals can be passed although the rotation needs addresses.
std::unique_ptr<TQS_Vector> Rotate(TQS_Vector from, TQS_Vector to, TQS_Vector v) {
  TQS_RTTB r(&from, &to);
  return std::unique_ptr<TQS_Vector>(r.operate(&v));
}

void ExpectNear(const TQS_Point& p, double x, double y, double z, double tol) {
  EXPECT_NEAR(p.GetX(), x, tol);
  EXPECT_NEAR(p.GetY(), y, tol);
  EXPECT_NEAR(p.GetZ(), z, tol);
}

// Gives 3 * 3 * 3 - 1 = 26 vectors; the origin is left out because it has no direction. They are
// not normalised: (1, 1, 0) has length sqrt 2.
std::vector<TQS_Vector> UnitCubeDirections() {
  std::vector<TQS_Vector> out;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y)
      for (int z = -1; z <= 1; ++z)
        if (x != 0 || y != 0 || z != 0) out.emplace_back(x, y, z);
  return out;
}

}  // namespace

TEST(RotationSteps, QuarterFollowsTheSignsWithZeroNonNegative) {
  struct Case {
    TQS_Vector v;
    int quarter;
  };
  // The expected numbers follow one sum: start at 1, add 1 for negative y, 2 for negative x and 4
  // for negative z. So (1, -1, -1) gives 1 + 1 + 4 = 6. Negative zero compares equal to zero and
  // stays in quarter 1; a test of the sign bit would put it in 8.
  const Case cases[] = {{{0, 0, 0}, 1},   {{0, -1, 0}, 2},   {{-1, 0, 1}, 3},
                        {{-2, -3, 0}, 4}, {{0, 0, -1}, 5},   {{1, -1, -1}, 6},
                        {{-1, 0, -1}, 7}, {{-1, -1, -1}, 8}, {{-0.0, -0.0, -0.0}, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v);
    EXPECT_EQ(Access::Quarter(c.v), c.quarter);
  }
}

TEST(RotationSteps, AngleOnXYPlaneIsAtanOfYOverX) {
  // With x = 0 the plain quotient would be -1 / 0, whose atan is -pi / 2, yet the step answers +pi
  // / 2 here. This case is therefore pinned by a literal.
  EXPECT_DOUBLE_EQ(Access::AngleOnXY({0, -1, 1}, ETQS_Quarter2), kPi / 2);
  EXPECT_DOUBLE_EQ(Access::AngleOnXY({1, -1, 0}, ETQS_Quarter2), -kPi / 4);
  EXPECT_DOUBLE_EQ(Access::AngleOnXY({1, 0, 5}, ETQS_Quarter1), 0);
  // Directions +x and -x both give 0, so this angle alone does not tell them apart.
  EXPECT_DOUBLE_EQ(Access::AngleOnXY({-1, 0, 5}, ETQS_Quarter3), 0);
  for (const TQS_Vector& v : UnitCubeDirections()) {
    // Vectors on an axis are covered by the literals above; for the others the quotient is finite
    // and not zero, and atan can serve as the reference.
    if (v.GetX() == 0 || v.GetY() == 0) continue;
    SCOPED_TRACE(::testing::Message() << v);
    EXPECT_DOUBLE_EQ(Access::AngleOnXY(v, Access::Quarter(v)), std::atan(v.GetY() / v.GetX()));
  }
}

TEST(RotationSteps, AngleToXAxisRunsFromPlusXTowardsPlusZ) {
  struct Case {
    TQS_Vector v;
    double angle;
  };
  // The y of 3 in the first five cases must not influence the angle. Negative z gives the upper
  // half of the turn instead of a negative angle: (1, 3, -1) is 2 pi - pi / 4 = 7 pi / 4.
  const Case cases[] = {{{1, 3, 0}, 0},
                        {{-1, 3, 0}, kPi},
                        {{0, 3, 2}, kPi / 2},
                        {{0, 3, -2}, 3 * kPi / 2},
                        {{1, 3, -1}, 7 * kPi / 4},
                        {{1, 0, 1}, kPi / 4},
                        {{-1, 0, 1}, 3 * kPi / 4},
                        {{-1, 0, -1}, 5 * kPi / 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.v);
    EXPECT_DOUBLE_EQ(Access::AngleToX(c.v), c.angle);
  }
}

TEST(Rotation, KnownRotationsOfTwoTwoTwo) {
  struct Case {
    TQS_Vector from, to;
    double x, y, z;
  };
  // The first row is a quarter turn about z, which maps (x, y, z) to (-y, x, z). The third has
  // opposite directions, for which many half turns would do; the row fixes the one about y, so y
  // keeps its 2. Every result has the squared length 12 of the input.
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, -2, 2, 2},
      {{0, 0, 1}, {1, 0, 0}, 2, 2, -2},
      {{0, 0, 1}, {0, 0, -1}, -2, 2, -2},
      {{0, -1, 1}, {1, 1, 1}, 2.568914, -0.259513, -2.309401},
      {{0, 1, 1}, {1, -1, 1}, 0.218780, -3.047207, 1.632993},
      {{0, 1, 1}, {-1, 1, -1}, -3.047207, 0.218780, -1.632993},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << " onto " << c.to);
    ExpectNear(*Rotate(c.from, c.to, {2, 2, 2}), c.x, c.y, c.z, 5e-7);
  }
  // The input is (0, -1, 1) / sqrt 2 rounded to seven decimals, which is why the tolerance is
  // wider than for computed unit vectors.
  ExpectNear(*Rotate({0, -1, 1}, {1, 1, 1}, {0, -0.7071068, 0.7071068}), 0.5773503, 0.5773503,
             0.5773503, 1e-7);
}

// Over every pair of the 26 cube directions: the source direction lands on the target and
// lengths are kept.
TEST(Rotation, TakesFromOntoToAndKeepsLengths) {
  const std::vector<TQS_Vector> dirs = UnitCubeDirections();
  for (const TQS_Vector& from : dirs) {
    for (const TQS_Vector& to : dirs) {
      SCOPED_TRACE(::testing::Message() << from << " onto " << to);
      // A rotation keeps lengths, so only unit vectors can be compared: (1, 0, 0) can never land
      // on (1, 1, 1) itself.
      TQS_Vector uFrom = from, uTo = to;
      uFrom.Normalize();
      uTo.Normalize();
      ExpectNear(*Rotate(from, to, uFrom), uTo.GetX(), uTo.GetY(), uTo.GetZ(), 1e-12);
      // The probe has length sqrt(9 + 16 + 144) = 13 and, in general, does not lie along the
      // source direction.
      const auto r = Rotate(from, to, {3, -4, 12});
      EXPECT_NEAR(std::sqrt(r->Dot(r.get())), 13, 1e-12);
    }
  }
}

TEST(Rotation, SameDirectionCopiesWithTheId) {
  TQS_Vector from(1, 2, 3);
  // Twice the source vector, so both have the same unit vector and no rotation is set up.
  TQS_Vector to(2, 4, 6);
  TQS_RTTB r(&from, &to);
  EXPECT_FALSE(Access::Rotates(r));
  TQS_Vector v;
  // The qualified call picks the base class's Set, which takes the id in front of the coordinates.
  v.TQS_Vertex::Set(17, 5, -6, 7);
  const std::unique_ptr<TQS_Vector> copy(r.operate(&v));
  EXPECT_EQ(copy->GetID(), 17);
  EXPECT_TRUE(copy->IsSame(&v));

  // Differences below epsilon after normalising count as the same direction; a rotated vector
  // is a fresh one with id 0.
  TQS_Vector nearly(1, 2, 3.0001);
  // After normalising, the components differ by about 0.00001 at most, below the default tolerance
  // of 0.0001. For the z of 3.1 below, the difference is near 0.01 and the rotation is switched
  // on.
  EXPECT_FALSE(Access::Rotates(TQS_RTTB(&from, &nearly)));
  TQS_Vector apart(1, 2, 3.1);
  TQS_RTTB turning(&from, &apart);
  EXPECT_TRUE(Access::Rotates(turning));
  EXPECT_EQ(std::unique_ptr<TQS_Vector>(turning.operate(&v))->GetID(), 0);
}

TEST(Rotation, DefaultIsTheIdentityAndCopiesKeepTheRotation) {
  TQS_RTTB identity;
  EXPECT_FALSE(Access::Rotates(identity));
  TQS_Vector v(1, 2, 3);
  EXPECT_TRUE(std::unique_ptr<TQS_Vector>(identity.operate(&v))->IsSame(&v));

  TQS_Vector from(1, 0, 0), to(0, 1, 0);
  const TQS_RTTB original(&from, &to);
  TQS_RTTB copied(original);
  TQS_RTTB assigned;
  assigned = original;
  // Both must turn by themselves: the quarter turn about z takes (1, 2, 3) to (-2, 1, 3), whereas
  // an object left at the identity would return (1, 2, 3).
  for (TQS_RTTB* r : {&copied, &assigned}) {
    ExpectNear(*std::unique_ptr<TQS_Vector>(r->operate(&v)), -2, 1, 3, 1e-12);
  }
}

TEST(Rotation, FromPlanesUsesTheirUnitNormals) {
  // A top plane (normal +z) and one tilted about x (normal (0, -1, 1) / sqrt 2).
  TQS_Vertex a0(1, 0, 0, 0), a1(2, 1, 0, 0), a2(3, 0, 1, 0);
  // The edges from b0 are (1, 0, 0) and (0, 1, 1), and their cross product is (0, -1, 1). Swapping
  // b1 and b2 would flip its sign.
  TQS_Vertex b0(4, 0, 0, 0), b1(5, 1, 0, 0), b2(6, 0, 1, 1);
  TQS_Plane_Vector flat(&a0, &a1, &a2, 1);
  TQS_Plane_Vector tilted(&b0, &b1, &b2, 1);
  TQS_RTTB r(&flat, &tilted);
  TQS_Vector n = flat.GetUnitVector();
  const TQS_Vector target = tilted.GetUnitVector();
  ExpectNear(*std::unique_ptr<TQS_Vector>(r.operate(&n)), target.GetX(), target.GetY(),
             target.GetZ(), 1e-12);
  EXPECT_FALSE(Access::Rotates(TQS_RTTB(&flat, &flat)));
}

TEST(Rotation, ZeroVectorGivesNaNResults) {
  TQS_Vector zero;
  TQS_Vector to(1, 0, 0);
  // A source without direction is not refused here; it surfaces later as NaN in what operate
  // returns.
  TQS_RTTB r(&zero, &to);
  TQS_Vector v(1, 2, 3);
  const std::unique_ptr<TQS_Vector> out(r.operate(&v));
  EXPECT_TRUE(std::isnan(out->GetX()));
}

TEST(Rotation, SelfChecksFindNoMismatch) {
  TQS_RTTB r;
  EXPECT_EQ(r.UnitTest(), 0);
  EXPECT_EQ(r.UnitTest2(), 0);
}
