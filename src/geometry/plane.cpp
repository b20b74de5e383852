// TQS_Plane_Vector: a plane through three vertices, its normal turned away from the board.
#include "geometry/plane.h"

#include <cmath>
#include <numbers>
#include <ostream>

#include "text/text_buffer.h"

TQS_Plane_Vector::TQS_Plane_Vector(TQS_Vertex* p0, TQS_Vertex* p1, TQS_Vertex* p2, int side)
    : Side(side) {
  mN[0].Set(p0);
  mN[1].Set(p1);
  mN[2].Set(p2);
  CalculateOrientation();
  CalculateUnitVector();
}

TQS_Plane_Vector::~TQS_Plane_Vector() = default;

void TQS_Plane_Vector::CalculateOrientation() {
  TQS_Vector e1;
  TQS_Vector e2;
  mN[0].GetVectorTo(&mN[1], &e1);
  mN[0].GetVectorTo(&mN[2], &e2);
  mOrientation.Cross(&e1, &e2);
  // A top part's normal never points down, a bottom part's never up; a normal lying in the
  // board plane keeps the direction the cross product gave it.
  const double nz = mOrientation.GetZ();
  const bool bottom = Side == tqs::SideNumber(tqs::BoardSide::Bottom);
  const bool top = Side == tqs::SideNumber(tqs::BoardSide::Top);
  if ((bottom && nz > 0) || (top && nz < 0)) mOrientation.Negate();
}

// Three vertices on one line give a zero normal, which normalises to NaN: every angle measured
// against such a plane is then NaN and exceeds no limit.
void TQS_Plane_Vector::CalculateUnitVector() {
  mUnitVector.Set(mOrientation.GetX(), mOrientation.GetY(), mOrientation.GetZ());
  mUnitVector.Normalize();
}

TQS_Vector TQS_Plane_Vector::GetUnitVector() const { return mUnitVector; }

// acos is taken without clamping: a cosine that rounding pushes past +-1 gives a NaN angle, which
// the transition analysis counts as exceeding no limit.
double TQS_Plane_Vector::GetAngle(TQS_Vector* v, double* cosine, double* radians) const {
  const double d = mUnitVector.Dot(v);
  *cosine = d;
  *radians = std::acos(d);
  return *radians * 180 / std::numbers::pi;
}

std::unique_ptr<TQS_Plane_Vector> TQS_Plane_Vector::MoveTo(TQS_Point* p) const {
  const double dx = p->GetX() - mN[0].GetX();
  const double dy = p->GetY() - mN[0].GetY();
  const double dz = p->GetZ() - mN[0].GetZ();
  TQS_Vertex moved[3];
  for (int i = 0; i < 3; ++i) {
    moved[i].Set(0, mN[i].GetX() + dx, mN[i].GetY() + dy, mN[i].GetZ() + dz);
  }
  return std::make_unique<TQS_Plane_Vector>(&moved[0], &moved[1], &moved[2], Side);
}

namespace {

// The one spelling of both text outputs, a stream and a text buffer.
template <typename Out>
Out& WritePlane(Out& out, const TQS_Plane_Vector& plane) {
  out << "   Side: " << plane.GetSide()
      << "   mOrientation: " << static_cast<const TQS_Point&>(plane.GetOrientation())
      << "   mUnitVector : " << static_cast<const TQS_Point&>(plane.GetUnitVector()) << '\n';
  for (int i = 0; i < 3; ++i) out << "   mN[" << i << "]: " << plane.GetVertex(i) << '\n';
  return out;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const TQS_Plane_Vector& plane) {
  return WritePlane(out, plane);
}

tqs::TextBuffer& operator<<(tqs::TextBuffer& out, const TQS_Plane_Vector& plane) {
  return WritePlane(out, plane);
}
