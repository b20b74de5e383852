// TQS_RTTB: the rotation that takes one direction onto another (into the board frame).
#pragma once

#include "tqsolver/export.h"

class TQS_Vector;
class TQS_Plane_Vector;

// Octant of a vector: 1 + (4 if z < 0) + (2 if x < 0) + (1 if y < 0).
enum ETQS_Quarter : int {
  ETQS_Quarter1 = 1,
  ETQS_Quarter2,
  ETQS_Quarter3,
  ETQS_Quarter4,
  ETQS_Quarter5,
  ETQS_Quarter6,
  ETQS_Quarter7,
  ETQS_Quarter8,
};

// Composed of a rotation about z into the xz plane, one about y, and one about z back out.
class TQS_API TQS_RTTB {
 public:
  // Sets nothing but a neutral state: operate() then copies.
  TQS_RTTB();
  TQS_RTTB(const TQS_RTTB& other);
  TQS_RTTB& operator=(const TQS_RTTB& other);
  virtual ~TQS_RTTB();

  // The rotation taking the direction of `from` onto that of `to`.
  TQS_RTTB(TQS_Vector* from, TQS_Vector* to);
  // The rotation taking p1's unit normal onto p2's.
  TQS_RTTB(TQS_Plane_Vector* p1, TQS_Plane_Vector* p2);

  // A new vector, owned by the caller: v rotated.
  TQS_Vector* operate(TQS_Vector* v);

  // Self-checks; they report nothing. They return the number of mismatches for our own tests.
  int UnitTest();
  int UnitTest2();

 private:
  ETQS_Quarter IdentifyQuarter(TQS_Vector* v);
  double AngleOnXYPlane(TQS_Vector* v, ETQS_Quarter q);
  double AngleToXAxis(TQS_Vector* v, ETQS_Quarter q);
  TQS_Vector* ZRotateBy(TQS_Vector* v, double t);
  TQS_Vector* YRotateBy(TQS_Vector* v, double t);
  void Calculate_RTTB(TQS_Vector* from, TQS_Vector* to);
  void do_RTTB2(TQS_Vector* from, TQS_Vector* to, TQS_Vector*& out);

  bool mRotate;
  double mAngleZ1;
  double mAngleZ2;
  double mAngleY;
  ETQS_Quarter mQuarter1;
  ETQS_Quarter mQuarter2;

  friend class TQS_RTTB_TestAccess;
};
