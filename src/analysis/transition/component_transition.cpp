// TQS_Component's share of the transition analysis: choosing its six result vertices during the
// node traversal, then building, evaluating and grading its transitions.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "analysis/transition/dma.h"
#include "analysis/transition/trace.h"
#include "analysis/transition/transition.h"
#include "analysis/transition/transition_logs.h"
#include "geometry/component.h"
#include "platform/strings.h"
#include "tqsolver/solver.h"

namespace {

constexpr int kRefused = 9;
constexpr int kTaken = 10;

// Status of a slot.
constexpr int kEmpty = 0;
constexpr int kInCOB = 1;
constexpr int kInCOE = 2;
constexpr int kOutside = 9;

// Collinearity is judged with this fixed tolerance, not with the solver's epsilon.
constexpr double kLineTolerance = 0.0001;

const char* BoolText(bool b) { return b ? "true" : "false"; }

// Switches the trace off when a traced check ends, by whichever return.
class TraceSession {
 public:
  TraceSession() = default;
  ~TraceSession() { theTraceOn = false; }
  TraceSession(const TraceSession&) = delete;
  TraceSession& operator=(const TraceSession&) = delete;
};

}  // namespace

// ---- Choosing the result vertices ----

bool TQS_Component::IsBetterVert(int s, int t) {
  if (mVertStatus[t] == kEmpty) return true;
  if (mVertStatus[s] < mVertStatus[t]) return true;
  if (mVertStatus[s] != mVertStatus[t]) return false;
  // A slot exactly at the middle yields to any candidate of its status.
  if (mVertDist[t] == 0.0) return true;
  return mVertDist[s] < mVertDist[t];
}

bool TQS_Component::IsFartherFromBoard(int s, int t) {
  if (Side == 1) return mVert[s].GetZ() > mVert[t].GetZ();
  return mVert[s].GetZ() < mVert[t].GetZ();
}

double TQS_Component::DistToMid(const TQS_Point* p) {
  return std::fabs(mBB_mid.GetX() - p->GetX()) + std::fabs(mBB_mid.GetY() - p->GetY());
}

bool TQS_Component::IsFartherFromLine(int k) {
  const int m = k == 1 ? 2 : 1;
  return DistToLine(k, m, 0) < DistToLine(6, m, 0);
}

double TQS_Component::DistToLine(int s, int l1, int l2) {
  const double dx = mVert[l2].GetX() - mVert[l1].GetX();
  if (TQS_Solver2::IsEqual(dx, 0.0)) return std::fabs(mVert[s].GetX() - mVert[l2].GetX());
  const double m = (mVert[l2].GetY() - mVert[l1].GetY()) / dx;
  const double q = mVert[l1].GetY() - mVert[l1].GetX() * m;
  return std::fabs(m * mVert[s].GetX() - mVert[s].GetY() + q) / std::sqrt(m * m + 1);
}

double TQS_Component::DistBetween(int s, int t) {
  const double dx = mVert[s].GetX() - mVert[t].GetX();
  const double dy = mVert[s].GetY() - mVert[t].GetY();
  const double dz = mVert[s].GetZ() - mVert[t].GetZ();
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void TQS_Component::SwapVert(int s, int t) {
  const TQS_Vertex v = mVert[s];
  mVert[s].Set(&mVert[t]);
  mVert[t].Set(&v);
  std::swap(mVertStatus[s], mVertStatus[t]);
  std::swap(mVertDist[s], mVertDist[t]);
}

bool TQS_Component::AreOnStraightLine_P1(int t, int i, int j) {
  if (theTraceOn) {
    theTrace << "in == AreOnStraightLine_P1   " << Refdes << "  Ver: " << mVert[t] << '\n';
  }
  if (mVertStatus[i] == kEmpty || mVertStatus[j] == kEmpty) return false;
  return CheckDistances(t, i, j);
}

// Three points lie on one line when the longest of their three distances is the sum of the others.
bool TQS_Component::CheckDistances(int aNdxT, int aNdx1, int aNdx2) {
  const double d1 = DistBetween(aNdxT, aNdx1);
  const double d2 = DistBetween(aNdxT, aNdx2);
  const double d3 = DistBetween(aNdx1, aNdx2);
  if (theTraceOn) {
    theTrace << "in CheckDistances" << '\n'
             << " dist aNdxT, aNdx1: " << d1 << '\n'
             << " dist aNdxT, aNdx2: " << d2 << '\n'
             << " dist aNdx1, aNdx2: " << d3 << '\n';
  }
  double s[3] = {d1, d2, d3};
  std::sort(std::begin(s), std::end(s));
  const double diff = std::fabs(s[2] - s[1] - s[0]);
  const bool retval = diff < kLineTolerance;
  if (theTraceOn) theTrace << "retval = " << BoolText(retval) << " dist: " << diff << '\n';
  return retval;
}

bool TQS_Component::AreOnStraightLine_P2(int t, int i, int j) {
  if (theTraceOn) {
    theTrace << "in == AreOnStraightLine_P2   " << Refdes << "  Ver: " << mVert[t] << '\n';
  }
  if (mVertStatus[i] == kEmpty || mVertStatus[j] == kEmpty) return false;
  return AreOnXYStraightLine(t, i, j) && AreOnXZStraightLine(t, i, j);
}

namespace {

// One projection of the collinearity test of phase 2: the absolute slopes from t to i and to j
// are compared, so slopes of opposite sign and equal size count as one line.
struct Projection {
  const char* title;
  const char* slope1;
  const char* slope2;
};

template <typename Second>
bool OnProjectedLine(const TQS_Vertex& vt, const TQS_Vertex& vi, const TQS_Vertex& vj,
                     Second second, const Projection& p, const char* refdes) {
  if (theTraceOn) theTrace << p.title << refdes << "  Ver: " << vt << '\n';
  const double deltaX1 = vi.GetX() - vt.GetX();
  const double deltaX2 = vj.GetX() - vt.GetX();
  if (TQS_Solver2::IsEqual(deltaX1, 0.0)) {
    const bool retval = TQS_Solver2::IsEqual(deltaX2, 0.0);
    if (theTraceOn) theTrace << "delta_x1==0:  retval = " << BoolText(retval) << '\n';
    return retval;
  }
  if (TQS_Solver2::IsEqual(deltaX2, 0.0)) {
    if (theTraceOn) theTrace << "delta_x2==0:  retval = false" << '\n';
    return false;
  }
  const double lMt1 = (second(vi) - second(vt)) / deltaX1;
  const double lMt2 = (second(vj) - second(vt)) / deltaX2;
  const bool retval = std::fabs(std::fabs(lMt2) - std::fabs(lMt1)) < kLineTolerance;
  if (theTraceOn) {
    theTrace << p.slope1 << lMt1 << '\n'
             << p.slope2 << lMt2 << '\n'
             << "retval = " << BoolText(retval) << '\n';
  }
  return retval;
}

}  // namespace

bool TQS_Component::AreOnXYStraightLine(int t, int i, int j) {
  static constexpr Projection kXY{"in    AreOnXYStraightLine ", "lMt1 = (y1-yt) / (x1-xt) = ",
                                  "lMt2 = (y2-yt) / (x2-xt) = "};
  return OnProjectedLine(mVert[t], mVert[i], mVert[j], [](const TQS_Vertex& v) { return v.GetY(); },
                         kXY, Refdes);
}

bool TQS_Component::AreOnXZStraightLine(int t, int i, int j) {
  static constexpr Projection kXZ{"in    AreOnXZStraightLine ", "lMt1 = (Z1-Zt) / (x1-xt) = ",
                                  "lMt2 = (Z2-Zt) / (x2-xt) = "};
  return OnProjectedLine(mVert[t], mVert[i], mVert[j], [](const TQS_Vertex& v) { return v.GetZ(); },
                         kXZ, Refdes);
}

void TQS_Component::TraceVertices() {
  if (!theTraceOn) return;
  theTrace << " Vertexs of " << theTracedRefdes << '\n';
  for (int i = 0; i < kSlots; ++i) {
    theTrace << i << ": " << mVert[i] << "  Status: " << mVertStatus[i]
             << "  Dist: " << mVertDist[i] << '\n';
  }
}

namespace {

// Nothing is traced unless the host named a part.
bool IsTraced(const char* refdes) {
  return theTracedRefdes[0] != '\0' && ZN_strcmp(refdes, theTracedRefdes) == 0;
}

}  // namespace

int TQS_Component::DMA_Phase1(const TQS_Vertex* node, TQS_Vertex* aVerToRecheck) {
  mVert[6].Set(node);
  mVertStatus[6] = kOutside;
  if (IsInCOB(node)) {
    mVertStatus[6] = kInCOB;
  } else if (IsInCOE(node)) {
    mVertStatus[6] = kInCOE;
  }
  mVertDist[6] = DistToMid(node);
  // The candidate must beat the third board vertex.
  if (!IsBetterVert(6, 2)) return kRefused;

  TraceSession session;
  if (IsTraced(Refdes)) {
    theTrace << '\n' << "in DMA_Phase1:" << '\n';
    theTraceOn = true;
    TraceVertices();
  }

  // A candidate on one line with slots 1 and 0 replaces slot 1 instead of slot 2, so that the
  // three kept vertices never lie on one line.
  int k = 2;
  if (AreOnStraightLine_P1(6, 1, 0)) {
    if (!IsBetterVert(6, 1)) return kRefused;
    k = 1;
    if (AreOnStraightLine_P1(6, 2, 0)) return kRefused;
  }
  const bool inBox = mVertStatus[6] == kInCOB || mVertStatus[6] == kInCOE;
  if (inBox && !IsFartherFromLine(k)) return kRefused;

  if (k == 1) SwapVert(2, 1);
  SwapVert(6, 2);
  if (IsBetterVert(2, 1)) {
    SwapVert(2, 1);
    if (IsBetterVert(1, 0)) SwapVert(1, 0);
  }
  // A displaced node outside both boxes may still suit another part; one in a box, or an empty
  // slot, is dropped.
  if (mVertStatus[6] == kOutside) aVerToRecheck->Set(&mVert[6]);
  return kTaken;
}

int TQS_Component::DMA_Phase2(const TQS_Vertex* node) {
  mVert[6].Set(node);
  mVertStatus[6] = kInCOB;
  mVertDist[6] = 0.0;
  if (!IsFartherFromBoard(6, 5)) return kRefused;

  TraceSession session;
  if (IsTraced(Refdes)) {
    theTrace << '\n' << "in DMA_Phase2:" << '\n';
    theTraceOn = true;
    TraceVertices();
  }

  int k = 5;
  if (AreOnStraightLine_P2(6, 4, 3)) {
    k = 4;
    if (AreOnStraightLine_P2(6, 5, 3)) return kRefused;
  }
  if (k == 4) SwapVert(5, 4);
  SwapVert(6, 5);
  if (IsFartherFromBoard(5, 4)) {
    SwapVert(5, 4);
    if (IsFartherFromBoard(4, 3)) SwapVert(4, 3);
  }
  return kTaken;
}

// ---- The analysis run ----

// A second run over the same component replaces the planes and the rotation of the first.
void TQS_Component::SetupPlanes(ZNS_Dictionary* vertComp) {
  delete mCBV;
  mCBV = new TQS_Plane_Vector(&mVert[0], &mVert[1], &mVert[2], Side);
  delete mCTV;
  mCTV = new TQS_Plane_Vector(&mVert[3], &mVert[4], &mVert[5], Side);
  for (int i = 0; i < 6; ++i) vertComp->insertKeyAndValue(&mVert[i], this);
}

void TQS_Component::SetupRotation() {
  delete mCTVAtVert;
  mCTVAtVert = mCTV->MoveTo(&mVert[0]);
  delete mRTTB;
  mRTTB = new TQS_RTTB(mCTVAtVert, mCBV);
}

int TQS_Component::FindVertIndex(int id) {
  for (int i = 0; i < 6; ++i) {
    if (mVert[i].GetID() == id) return i;
  }
  return 6;
}

TQS_Transition* TQS_Component::FindTransition(int sfid) {
  for (TQS_Transition* t = mTransitions; t != nullptr; t = t->GetNext()) {
    if (t->GetSFID() == sfid) return t;
  }
  return nullptr;
}

void TQS_Component::AppendTransition(TQS_Transition* t) {
  if (mTransitions == nullptr) {
    mTransitions = t;
    return;
  }
  TQS_Transition* last = mTransitions;
  while (last->GetNext() != nullptr) last = last->GetNext();
  last->SetNext(t);
}

void TQS_Component::AddDisplacement(int sfid, const TQS_Vertex* d) {
  const int i = FindVertIndex(d->GetID());
  if (i == 6) return;
  TQS_Transition* t = FindTransition(sfid);
  if (t == nullptr) {
    t = new TQS_Transition(this, sfid);
    AppendTransition(t);
  }
  t->SetDisplacement(i, d);
}

void TQS_Component::EvaluateTransitions(TQS_DMA* dma) {
  // The traversal is over, so the trace is complete: it is committed here.
  ZN_CloseFile(theTrace);
  for (TQS_Transition* t = mTransitions; t != nullptr; t = t->GetNext()) t->Evaluate(dma, mRTTB);
}

void TQS_Component::SumThreat(double cbal, double mol, double mow, std::ostream& log) {
  tqs::transition_log::WriteHeader(log, Refdes);
  for (TQS_Transition* t = mTransitions; t != nullptr; t = t->GetNext()) {
    mATHW += t->CalcTHW(cbal, mol, mow, log);
  }
}

void TQS_Component::SetTransitionFailure(const double* ths, std::ostream& log) {
  mFP = ETQS_No_Failure;
  if (mATHW > ths[3]) {
    mFP = ETQS_Failure;
  } else if (mATHW > ths[2]) {
    mFP = ETQS_HS_Failure;
  } else if (mATHW > ths[1]) {
    mFP = ETQS_LS_Failure;
  }
  tqs::transition_log::WriteFailureStatus(log, mFP, mATHW);
}
