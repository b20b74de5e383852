// TQS_Component: one part mounted on the board, its outline boxes and its verdict. What each
// analysis learns about a part on the way lives with that analysis.
#pragma once

#include <iosfwd>

#include "geometry/point.h"
#include "tqsolver/collections.h"
#include "tqsolver/types.h"

namespace tqs {
class TextScanner;
}

// An axis-parallel box in the board plane.
struct TQS_BBox {
  double minX = 0;
  double maxX = 0;
  double minY = 0;
  double maxY = 0;
};

namespace tqs {
// Whether (x, y) lies strictly inside `box`, without tolerance: what IsInCOB and IsInCOE ask, and
// what the transition analysis asks of copies of the boxes.
inline bool StrictlyInside(const TQS_BBox& box, double x, double y) {
  return box.minX < x && x < box.maxX && box.minY < y && y < box.maxY;
}
}  // namespace tqs

class TQS_Component : public ZNS_Obj {
 public:
  // Capacity of the text fields: 49 characters and the terminator.
  static constexpr int kFieldSize = 50;

  TQS_Component();
  ~TQS_Component() override = default;
  TQS_Component(const TQS_Component&) = delete;
  TQS_Component& operator=(const TQS_Component&) = delete;

  // Equal when the reference designators are.
  int isEqual(const ZNS_Obj* other) const override;

  // ---- Component model ----
  // Reads one bounding-box line; fields after the point where the line ends keep their initial
  // values. A word longer than a field's 49 characters is cut to fit.
  friend std::istream& operator>>(std::istream& in, TQS_Component* c);
  // The fields of a bounding-box line in their order; None when every field was read.
  enum class LineField {
    Refdes,
    FPartNum,
    VPartNum,
    ITHS,
    Side,
    Height,
    Corner1,
    Corner2,
    Corner3,
    Corner4,
    None
  };
  // The same through the system's scanner, the path the bounding-box reader takes. Returns false
  // when the line ended before all fields were read (the component is still usable); `stopped`,
  // when given, receives the first field that could not be read.
  bool Read(tqs::TextScanner& in, LineField* stopped = nullptr);
  void CalculateCOB();
  void CalculateCOE(double com);
  void CalculateCOEPoint(int i);
  bool IsInCOB(const TQS_Point* p) const;
  bool IsInCOE(const TQS_Point* p) const;

  const char* GetRefdes() const { return Refdes; }
  const char* GetFPartNum() const { return FPartNum; }
  const char* GetVPartNum() const { return VPartNum; }
  tqs::BoardSide GetBoardSide() const { return Side; }
  // The side's number, 1 top or 2 bottom, as the logs print it.
  int GetSide() const { return tqs::SideNumber(Side); }
  double GetCompHeight() const { return CompHeight; }
  // The part's failure status, an ETQS_PartFailure value that the analysis which ran sets.
  int GetFP() const { return mFP; }
  void SetFP(int fp) { mFP = fp; }
  void SetITHS(int flag) { mITHS = static_cast<double>(flag); }
  double GetITHS() const { return mITHS; }

  const TQS_Point& GetCOB(int i) const { return mCOB[i]; }
  const TQS_Point& GetCOE(int i) const { return mCOE[i]; }
  const TQS_BBox& GetCOB_BB() const { return mCOB_BB; }
  const TQS_BBox& GetCOE_BB() const { return mCOE_BB; }
  double Get_a() const { return a; }
  double Get_b() const { return b; }
  double Get_A() const { return A; }
  double Get_B() const { return B; }
  const TQS_Point& GetBBMid() const { return mBB_mid; }

 private:
  char Refdes[kFieldSize];
  char FPartNum[kFieldSize];
  char VPartNum[kFieldSize];
  tqs::BoardSide Side;
  double CompHeight;
  TQS_Point mCOB[4];
  TQS_BBox mCOB_BB;
  double a;
  double b;
  TQS_Point mCOE[4];
  TQS_BBox mCOE_BB;
  double A;
  double B;
  TQS_Point mBB_mid;
  int mFP;
  double mITHS;

  // The one reading logic behind operator>> and Read, over a stream or the scanner.
  template <typename Source>
  LineField ReadFrom(Source& in);
};

std::istream& operator>>(std::istream& in, TQS_Component* c);
