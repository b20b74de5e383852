// TQS_Component: one part mounted on the board, with its outline boxes and what both analyses
// learn about it.
#pragma once

#include <iosfwd>

#include "geometry/plane.h"
#include "geometry/point.h"
#include "tqsolver/collections.h"
#include "tqsolver/rttb.h"
#include "tqsolver/types.h"

class TQS_FailedPart;
class TQS_Frequency;
class TQS_Transition;
class TQS_DMA;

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

// The stress analysis's record of one mode. MaxAST exactly 0 means no record.
struct TQS_SFStress {
  double MaxAST = 0;
  double NormMaxAST = 0;
  int NodeID = 0;
  double STHS1cu = 0;
  double STHS2cu = 0;
  double STHS3cu = 0;
};

class TQS_Component : public ZNS_Obj {
 public:
  // Capacity of the text fields: 49 characters and the terminator.
  static constexpr int kFieldSize = 50;
  // Slots of the transition analysis: 0-2 board (CBV), 3-5 body (CTV), 6 scratch.
  static constexpr int kSlots = 7;

  TQS_Component();
  ~TQS_Component() override;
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
  // Hands the per-mode failures to fp: the transition elements' when there are any, else the
  // flagged stress records.
  void AddFailureDetails(TQS_FailedPart* fp);

  const char* GetRefdes() const { return Refdes; }
  const char* GetFPartNum() const { return FPartNum; }
  const char* GetVPartNum() const { return VPartNum; }
  int GetSide() const { return Side; }
  double GetCompHeight() const { return CompHeight; }
  int GetFP() const { return mFP; }
  void ResetATHW() { mATHW = 0; }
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

  // ---- Stress analysis ----
  void AddStress(int sfid, int nodeId, double stress);
  void Normalize(TQS_Frequency* freq);
  void SetSTHSFlags(double t1, double t2, double t3);
  void SumSTHS(double mol);
  void SetStressFailure(double l1, double l2, double l3);
  void WriteSMAPartData(std::ostream& out) const;

  const TQS_SFStress& GetSFStress(int sfid) const { return mSFStress[sfid]; }
  int GetLastSFID() const { return mLastSFID; }
  double GetSTHS1() const { return STHS1; }
  double GetSTHS2() const { return STHS2; }
  double GetSTHS3() const { return STHS3; }

  // ---- Transition analysis ----
  int DMA_Phase1(const TQS_Vertex* node, TQS_Vertex* aVerToRecheck);
  int DMA_Phase2(const TQS_Vertex* node);
  bool IsBetterVert(int s, int t);
  bool IsFartherFromBoard(int s, int t);
  double DistToMid(const TQS_Point* p);
  bool IsFartherFromLine(int k);
  // Distance in the xy plane of slot s from the line through slots l1 and l2.
  double DistToLine(int s, int l1, int l2);
  double DistBetween(int s, int t);
  void SwapVert(int s, int t);
  bool AreOnStraightLine_P1(int t, int i, int j);
  bool CheckDistances(int aNdxT, int aNdx1, int aNdx2);
  bool AreOnStraightLine_P2(int t, int i, int j);
  bool AreOnXYStraightLine(int t, int i, int j);
  bool AreOnXZStraightLine(int t, int i, int j);
  void TraceVertices();
  void SetupPlanes(ZNS_Dictionary* vertComp);
  void SetupRotation();
  void AddDisplacement(int sfid, const TQS_Vertex* d);
  int FindVertIndex(int id);
  TQS_Transition* FindTransition(int sfid);
  void AppendTransition(TQS_Transition* t);
  void EvaluateTransitions(TQS_DMA* dma);
  void SumThreat(double cbal, double mol, double mow, std::ostream& log);
  void SetTransitionFailure(const double* ths, std::ostream& log);
  void WriteDMAPartData(std::ostream& out) const;
  void WriteTransitions(std::ostream& out) const;

  const TQS_Vertex& GetVert(int i) const { return mVert[i]; }
  int GetVertStatus(int i) const { return mVertStatus[i]; }
  double GetVertDist(int i) const { return mVertDist[i]; }
  TQS_Plane_Vector* GetCBV() const { return mCBV; }
  TQS_Plane_Vector* GetCTV() const { return mCTV; }
  TQS_Plane_Vector* GetCTVAtVert() const { return mCTVAtVert; }
  TQS_RTTB* GetRTTB() const { return mRTTB; }
  TQS_Transition* GetTransitions() const { return mTransitions; }
  double GetATHW() const { return mATHW; }

 private:
  char Refdes[kFieldSize];
  char FPartNum[kFieldSize];
  char VPartNum[kFieldSize];
  int Side;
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
  TQS_Vertex mVert[kSlots];
  int mVertStatus[kSlots];
  double mVertDist[kSlots];
  TQS_Plane_Vector* mCBV;
  TQS_Plane_Vector* mCTV;
  TQS_Plane_Vector* mCTVAtVert;
  TQS_RTTB* mRTTB;
  TQS_Transition* mTransitions;
  double mATHW;
  int mFP;
  int mLastSFID;
  TQS_SFStress mSFStress[TQS_MaxModes];
  double STHS1;
  double STHS2;
  double STHS3;
  double mITHS;

  // The one reading logic behind operator>> and Read, over a stream or the scanner.
  template <typename Source>
  LineField ReadFrom(Source& in);

  // Tests set up slot states directly to pin the transition checks' rules.
  friend class TQS_ComponentTestAccess;
};

std::istream& operator>>(std::istream& in, TQS_Component* c);
