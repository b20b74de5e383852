// TQS_Plane_Vector: a plane through three mesh vertices, its normal oriented by the part's side.
#pragma once

#include <iosfwd>
#include <memory>

#include "geometry/point.h"

class TQS_Plane_Vector {
 public:
  TQS_Plane_Vector(TQS_Vertex* p0, TQS_Vertex* p1, TQS_Vertex* p2, int side);
  ~TQS_Plane_Vector();
  TQS_Plane_Vector(const TQS_Plane_Vector&) = delete;
  TQS_Plane_Vector& operator=(const TQS_Plane_Vector&) = delete;

  void CalculateOrientation();
  void CalculateUnitVector();
  TQS_Vector GetUnitVector() const;
  // Angle between the unit normal and v, in degrees; also gives its cosine and radians.
  double GetAngle(TQS_Vector* v, double* cosine, double* radians) const;
  // A new plane: this one moved so that its first vertex lies on p.
  std::unique_ptr<TQS_Plane_Vector> MoveTo(TQS_Point* p) const;

  int GetSide() const { return Side; }
  const TQS_Vertex& GetVertex(int i) const { return mN[i]; }
  const TQS_Vector& GetOrientation() const { return mOrientation; }

 private:
  TQS_Vertex mN[3];
  TQS_Vector mOrientation;
  TQS_Vector mUnitVector;
  int Side;
};

// "   Side: ... mOrientation: ... mUnitVector : ..." on one line, then the three vertices.
std::ostream& operator<<(std::ostream& out, const TQS_Plane_Vector& plane);
tqs::TextBuffer& operator<<(tqs::TextBuffer& out, const TQS_Plane_Vector& plane);
