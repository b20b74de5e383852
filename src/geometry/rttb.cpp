// TQS_RTTB: a rotation composed about z, y and z again, taking one direction onto another.
#include "tqsolver/rttb.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "geometry/plane.h"
#include "geometry/point.h"

namespace {
constexpr double kPi = std::numbers::pi;
}  // namespace

// A default rotation is the identity, so that operate() on it is a harmless copy.
TQS_RTTB::TQS_RTTB()
    : mRotate(false),
      mAngleZ1(0),
      mAngleZ2(0),
      mAngleY(0),
      mQuarter1(ETQS_Quarter1),
      mQuarter2(ETQS_Quarter1) {}

TQS_RTTB::TQS_RTTB(const TQS_RTTB& other) = default;
TQS_RTTB& TQS_RTTB::operator=(const TQS_RTTB& other) = default;
TQS_RTTB::~TQS_RTTB() = default;

// A zero `from` or `to` normalises to NaN: the rotation's angles are then NaN and every vector it
// operates on comes out NaN, which the angle limits of the analyses never count as a failure.
TQS_RTTB::TQS_RTTB(TQS_Vector* from, TQS_Vector* to) : TQS_RTTB() {
  mRotate = true;
  TQS_Vector uFrom(*from);
  TQS_Vector uTo(*to);
  uFrom.Normalize();
  uTo.Normalize();
  if (uFrom.IsSame(&uTo)) {
    mRotate = false;
    return;
  }
  Calculate_RTTB(&uFrom, &uTo);
}

// Plane normals are unit vectors already; they are not normalised again.
TQS_RTTB::TQS_RTTB(TQS_Plane_Vector* p1, TQS_Plane_Vector* p2) : TQS_RTTB() {
  mRotate = true;
  TQS_Vector uFrom = p1->GetUnitVector();
  TQS_Vector uTo = p2->GetUnitVector();
  if (uFrom.IsSame(&uTo)) {
    mRotate = false;
    return;
  }
  Calculate_RTTB(&uFrom, &uTo);
}

TQS_Vector* TQS_RTTB::operate(TQS_Vector* v) {
  if (!mRotate) return new TQS_Vector(*v);
  const std::unique_ptr<TQS_Vector> intoXZ(ZRotateBy(v, mAngleZ1));
  const std::unique_ptr<TQS_Vector> turned(YRotateBy(intoXZ.get(), mAngleY));
  return ZRotateBy(turned.get(), -mAngleZ2);
}

ETQS_Quarter TQS_RTTB::IdentifyQuarter(TQS_Vector* v) {
  int q = 1;
  if (v->GetZ() < 0) q += 4;
  if (v->GetX() < 0) q += 2;
  if (v->GetY() < 0) q += 1;
  return static_cast<ETQS_Quarter>(q);
}

double TQS_RTTB::AngleOnXYPlane(TQS_Vector* v, ETQS_Quarter q) {
  const double vx = v->GetX();
  const double vy = v->GetY();
  if (vy == 0) return 0;
  if (vx == 0) return kPi / 2;
  const double angle = std::atan(std::fabs(vy) / std::fabs(vx));
  // The octants where x and y differ in sign: atan(y / x) is negative there.
  switch (q) {
    case ETQS_Quarter2:
    case ETQS_Quarter3:
    case ETQS_Quarter6:
    case ETQS_Quarter7:
      return -angle;
    default:
      return angle;
  }
}

// The octant is not needed: the signs of x and z alone place the angle in [0, 2 pi).
double TQS_RTTB::AngleToXAxis(TQS_Vector* v, ETQS_Quarter /*q*/) {
  const double vx = v->GetX();
  const double vz = v->GetZ();
  if (vz == 0) return vx < 0 ? kPi : 0;
  if (vx == 0) return vz > 0 ? kPi / 2 : 3 * kPi / 2;
  const double angle = std::atan(std::fabs(vz) / std::fabs(vx));
  if (vx > 0 && vz > 0) return angle;
  if (vx < 0 && vz > 0) return kPi - angle;
  if (vx > 0 && vz < 0) return 2 * kPi - angle;
  return kPi + angle;
}

TQS_Vector* TQS_RTTB::ZRotateBy(TQS_Vector* v, double t) {
  const double s = std::sin(t);
  const double c = std::cos(t);
  const double vx = v->GetX();
  const double vy = v->GetY();
  return new TQS_Vector(vx * c + vy * s, vy * c - vx * s, v->GetZ());
}

TQS_Vector* TQS_RTTB::YRotateBy(TQS_Vector* v, double t) {
  const double s = std::sin(t);
  const double c = std::cos(t);
  const double vx = v->GetX();
  const double vz = v->GetZ();
  return new TQS_Vector(vx * c - vz * s, v->GetY(), vx * s + vz * c);
}

void TQS_RTTB::Calculate_RTTB(TQS_Vector* from, TQS_Vector* to) {
  mQuarter1 = IdentifyQuarter(from);
  mQuarter2 = IdentifyQuarter(to);
  mAngleZ1 = AngleOnXYPlane(from, mQuarter1);
  mAngleZ2 = AngleOnXYPlane(to, mQuarter2);
  const std::unique_ptr<TQS_Vector> wFrom(ZRotateBy(from, mAngleZ1));
  const std::unique_ptr<TQS_Vector> wTo(ZRotateBy(to, mAngleZ2));
  mAngleY = AngleToXAxis(wTo.get(), mQuarter2) - AngleToXAxis(wFrom.get(), mQuarter1);
}

void TQS_RTTB::do_RTTB2(TQS_Vector* from, TQS_Vector* to, TQS_Vector*& out) {
  TQS_RTTB rotation(from, to);
  TQS_Vector probe(2, 2, 2);
  out = rotation.operate(&probe);
}

int TQS_RTTB::UnitTest() {
  int mismatches = 0;
  for (int ix = -1; ix <= 1; ++ix) {
    for (int iy = -1; iy <= 1; ++iy) {
      for (int iz = -1; iz <= 1; ++iz) {
        if (ix == 0 && iy == 0 && iz == 0) continue;
        TQS_Vector v(ix, iy, iz);
        const int expected = 1 + (iz < 0 ? 4 : 0) + (ix < 0 ? 2 : 0) + (iy < 0 ? 1 : 0);
        if (IdentifyQuarter(&v) != expected) ++mismatches;
      }
    }
  }
  return mismatches;
}

int TQS_RTTB::UnitTest2() {
  struct Case {
    TQS_Vector from;
    TQS_Vector to;
    TQS_Vector expected;  // (2, 2, 2) rotated, to six places
  };
  // Six places, not four: the check runs at the solver's tolerance, and a reference cut to
  // 2.568 lies 0.0009 from the true 2.568914.
  Case cases[] = {
      {{0, -1, 1}, {1, 1, 1}, {2.568914, -0.259513, -2.309401}},
      {{0, 1, 1}, {1, -1, 1}, {0.218780, -3.047207, 1.632993}},
      {{0, 1, 1}, {-1, 1, -1}, {-3.047207, 0.218780, -1.632993}},
      {{1, 0, 0}, {0, 1, 0}, {-2, 2, 2}},
      {{0, 0, 1}, {1, 0, 0}, {2, 2, -2}},
      {{0, 0, 1}, {0, 0, -1}, {-2, 2, -2}},
      {{1, 0, 0}, {-1, 0, 0}, {-2, 2, -2}},
      {{0, 1, 0}, {0, 0, 1}, {-2, -2, 2}},
      {{1, 1, 0}, {0, 0, 1}, {-2, 0, 2.828427}},
      {{-1, -1, -1}, {1, 1, 1}, {-2, -2, -2}},
      {{1, 0, 1}, {0, 1, -1}, {-2, 2, -2}},
      {{-1, 1, 0}, {1, -1, 1}, {2.816497, 1.183503, -1.632993}},
  };
  int mismatches = 0;
  for (Case& c : cases) {
    TQS_Vector* rotated = nullptr;
    do_RTTB2(&c.from, &c.to, rotated);
    const std::unique_ptr<TQS_Vector> owned(rotated);
    if (!owned->IsSame(&c.expected)) ++mismatches;
  }
  return mismatches;
}
