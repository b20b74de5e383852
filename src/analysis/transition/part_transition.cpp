// PartTransition: one part's share of the transition analysis: choosing its six result vertices
// during the node traversal, then building, evaluating and grading its transitions.
#include "analysis/transition/part_transition.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "analysis/transition/dma.h"
#include "analysis/transition/trace.h"
#include "analysis/transition/transition_logs.h"
#include "geometry/component.h"
#include "geometry/footprint.h"
#include "geometry/tolerance.h"
#include "tqsolver/failed_part.h"

namespace tqs {

namespace {

// Collinearity is judged with this fixed tolerance, not with the solver's epsilon.
constexpr double kLineTolerance = 0.0001;

const char* BoolText(bool b) { return b ? "true" : "false"; }

}  // namespace

PartTransition::PartTransition(TQS_Component& part, TransitionTrace* trace)
    : mPart(&part), mTrace(trace) {}

bool PartTransition::Tracing() const { return mTrace != nullptr && mTrace->Active(); }

std::ostream& PartTransition::Trace() const { return mTrace->Out(); }

// ---- Choosing the result vertices ----

bool PartTransition::IsBetterVert(int s, int t) const {
  if (mVertStatus[t] == kEmpty) return true;
  if (mVertStatus[s] < mVertStatus[t]) return true;
  if (mVertStatus[s] != mVertStatus[t]) return false;
  // A slot exactly at the middle yields to any candidate of its status.
  if (mVertDist[t] == 0.0) return true;
  return mVertDist[s] < mVertDist[t];
}

bool PartTransition::IsFartherFromBoard(int s, int t) const {
  if (mPart->GetBoardSide() == BoardSide::Top) return mVert[s].GetZ() > mVert[t].GetZ();
  return mVert[s].GetZ() < mVert[t].GetZ();
}

double PartTransition::DistToMid(const TQS_Point* p) const {
  const TQS_Point& mid = mPart->GetBBMid();
  return MidDistance(mid.GetX(), mid.GetY(), p->GetX(), p->GetY());
}

bool PartTransition::IsFartherFromLine(int k) const {
  const int m = k == 1 ? 2 : 1;
  return DistToLine(k, m, 0) < DistToLine(kCandidate, m, 0);
}

double PartTransition::DistToLine(int s, int l1, int l2) const {
  return LineThrough(l1, l2).DistanceOf(mVert[s]);
}

PartTransition::Line PartTransition::LineThrough(int l1, int l2) const {
  Line line;
  const double dx = mVert[l2].GetX() - mVert[l1].GetX();
  if (tqs::IsEqual(dx, 0.0)) {
    line.vertical = true;
    line.x = mVert[l2].GetX();
    return line;
  }
  line.m = (mVert[l2].GetY() - mVert[l1].GetY()) / dx;
  line.q = mVert[l1].GetY() - mVert[l1].GetX() * line.m;
  line.norm = std::sqrt(line.m * line.m + 1);
  return line;
}

double PartTransition::ToZero(int l) {
  if (!mLines.distKnown[l - 1]) {
    mLines.toZero[l - 1] = DistBetween(l, 0);
    mLines.distKnown[l - 1] = true;
  }
  return mLines.toZero[l - 1];
}

const PartTransition::Line& PartTransition::Through(int l) {
  if (!mLines.lineKnown[l - 1]) {
    mLines.through[l - 1] = LineThrough(l, 0);
    mLines.farness[l - 1] = mLines.through[l - 1].DistanceOf(mVert[3 - l]);
    mLines.lineKnown[l - 1] = true;
  }
  return mLines.through[l - 1];
}

double PartTransition::DistBetween(int s, int t) const {
  const double dx = mVert[s].GetX() - mVert[t].GetX();
  const double dy = mVert[s].GetY() - mVert[t].GetY();
  const double dz = mVert[s].GetZ() - mVert[t].GetZ();
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void PartTransition::SwapVert(int s, int t) {
  if (s < 3 || t < 3) mLines.Forget();
  const TQS_Vertex v = mVert[s];
  mVert[s].Set(&mVert[t]);
  mVert[t].Set(&v);
  std::swap(mVertStatus[s], mVertStatus[t]);
  std::swap(mVertDist[s], mVertDist[t]);
}

bool PartTransition::AreOnStraightLine_P1(int t, int i, int j) {
  if (Tracing()) {
    Trace() << "in == AreOnStraightLine_P1   " << mPart->GetRefdes() << "  Ver: " << mVert[t]
            << '\n';
  }
  if (mVertStatus[i] == kEmpty || mVertStatus[j] == kEmpty) return false;
  return CheckDistances(t, i, j);
}

bool PartTransition::CandidateOnLineWith(int l, double toZero) {
  if (Tracing()) {
    Trace() << "in == AreOnStraightLine_P1   " << mPart->GetRefdes()
            << "  Ver: " << mVert[kCandidate] << '\n';
  }
  if (mVertStatus[l] == kEmpty || mVertStatus[0] == kEmpty) return false;
  return OnOneLine(DistBetween(kCandidate, l), toZero, ToZero(l));
}

// Three points lie on one line when the longest of their three distances is the sum of the others.
bool PartTransition::CheckDistances(int aNdxT, int aNdx1, int aNdx2) {
  return OnOneLine(DistBetween(aNdxT, aNdx1), DistBetween(aNdxT, aNdx2), DistBetween(aNdx1, aNdx2));
}

bool PartTransition::OnOneLine(double d1, double d2, double d3) const {
  if (Tracing()) {
    Trace() << "in CheckDistances" << '\n'
            << " dist aNdxT, aNdx1: " << d1 << '\n'
            << " dist aNdxT, aNdx2: " << d2 << '\n'
            << " dist aNdx1, aNdx2: " << d3 << '\n';
  }
  // Ordered by hand: this runs for most nodes offered to a part, and a general sort of three
  // numbers costs more than the three distances.
  const double lo = std::min(d1, d2);
  const double hi = std::max(d1, d2);
  double s0 = lo, s1 = hi, s2 = d3;
  if (d3 < lo) {
    s0 = d3;
    s1 = lo;
    s2 = hi;
  } else if (d3 < hi) {
    s1 = d3;
    s2 = hi;
  }
  const double diff = std::fabs(s2 - s1 - s0);
  const bool retval = diff < kLineTolerance;
  if (Tracing()) Trace() << "retval = " << BoolText(retval) << " dist: " << diff << '\n';
  return retval;
}

bool PartTransition::AreOnStraightLine_P2(int t, int i, int j) {
  if (Tracing()) {
    Trace() << "in == AreOnStraightLine_P2   " << mPart->GetRefdes() << "  Ver: " << mVert[t]
            << '\n';
  }
  if (mVertStatus[i] == kEmpty || mVertStatus[j] == kEmpty) return false;
  return AreOnXYStraightLine(t, i, j) && AreOnXZStraightLine(t, i, j);
}

namespace {

// One projection of the collinearity test of phase 2: the absolute slopes from t to i and to j
// are compared, so slopes of opposite sign and equal size count as one line. `trace` is null
// unless the check is traced.
struct Projection {
  const char* title;
  const char* slope1;
  const char* slope2;
};

template <typename Second>
bool OnProjectedLine(const TQS_Vertex& vt, const TQS_Vertex& vi, const TQS_Vertex& vj,
                     Second second, const Projection& p, const char* refdes, std::ostream* trace) {
  if (trace != nullptr) *trace << p.title << refdes << "  Ver: " << vt << '\n';
  const double deltaX1 = vi.GetX() - vt.GetX();
  const double deltaX2 = vj.GetX() - vt.GetX();
  if (tqs::IsEqual(deltaX1, 0.0)) {
    const bool retval = tqs::IsEqual(deltaX2, 0.0);
    if (trace != nullptr) *trace << "delta_x1==0:  retval = " << BoolText(retval) << '\n';
    return retval;
  }
  if (tqs::IsEqual(deltaX2, 0.0)) {
    if (trace != nullptr) *trace << "delta_x2==0:  retval = false" << '\n';
    return false;
  }
  const double lMt1 = (second(vi) - second(vt)) / deltaX1;
  const double lMt2 = (second(vj) - second(vt)) / deltaX2;
  const bool retval = std::fabs(std::fabs(lMt2) - std::fabs(lMt1)) < kLineTolerance;
  if (trace != nullptr) {
    *trace << p.slope1 << lMt1 << '\n'
           << p.slope2 << lMt2 << '\n'
           << "retval = " << BoolText(retval) << '\n';
  }
  return retval;
}

}  // namespace

bool PartTransition::AreOnXYStraightLine(int t, int i, int j) {
  static constexpr Projection kXY{"in    AreOnXYStraightLine ",
                                  "lMt1 = (y1-yt) / (x1-xt) = ", "lMt2 = (y2-yt) / (x2-xt) = "};
  return OnProjectedLine(
      mVert[t], mVert[i], mVert[j], [](const TQS_Vertex& v) { return v.GetY(); }, kXY,
      mPart->GetRefdes(), Tracing() ? &Trace() : nullptr);
}

bool PartTransition::AreOnXZStraightLine(int t, int i, int j) {
  static constexpr Projection kXZ{"in    AreOnXZStraightLine ",
                                  "lMt1 = (Z1-Zt) / (x1-xt) = ", "lMt2 = (Z2-Zt) / (x2-xt) = "};
  return OnProjectedLine(
      mVert[t], mVert[i], mVert[j], [](const TQS_Vertex& v) { return v.GetZ(); }, kXZ,
      mPart->GetRefdes(), Tracing() ? &Trace() : nullptr);
}

void PartTransition::TraceVertices() {
  if (!Tracing()) return;
  Trace() << " Vertexs of " << mTrace->Refdes() << '\n';
  for (int i = 0; i < kSlots; ++i) {
    Trace() << i << ": " << mVert[i] << "  Status: " << mVertStatus[i] << "  Dist: " << mVertDist[i]
            << '\n';
  }
}

Offer PartTransition::DMA_Phase1(const TQS_Vertex* node, TQS_Vertex* recheck) {
  const TQS_Point& mid = mPart->GetBBMid();
  return DMA_Phase1(*node,
                    StandingOf(mPart->GetCOB_BB(), mPart->GetCOE_BB(), mid.GetX(), mid.GetY(),
                               node->GetX(), node->GetY()),
                    recheck);
}

Offer PartTransition::DMA_Phase1(const TQS_Vertex& node, const BoardStanding& standing,
                                 TQS_Vertex* recheck) {
  // The candidate must beat the third board vertex; a refused one changes slot 6 alone.
  mVert[kCandidate].Set(&node);
  mVertStatus[kCandidate] = standing.status;
  mVertDist[kCandidate] = standing.dist;
  if (!IsBetterVert(kCandidate, 2)) return Offer::Refused;
  return DMA_Phase1Passed(node, standing, recheck);
}

Offer PartTransition::DMA_Phase1Passed(const TQS_Vertex& node, const BoardStanding& standing,
                                       TQS_Vertex* recheck) {
  TQS_Vertex& candidate = mVert[kCandidate];
  candidate.Set(&node);
  // The candidate's slot: after the swaps below it holds the node displaced, if any.
  int& status = mVertStatus[kCandidate];
  status = standing.status;
  mVertDist[kCandidate] = standing.dist;

  const TransitionTrace::Check check(mTrace, mPart->GetRefdes(), "in DMA_Phase1:");
  if (Tracing()) TraceVertices();

  // A candidate on one line with slots 1 and 0 replaces slot 1 instead of slot 2, so that the
  // three kept vertices never lie on one line. These are AreOnStraightLine_P1(6, l, 0) and
  // IsFartherFromLine(k), with what they read of slots 0 to 2 alone kept in mLines.
  const double toZero = DistBetween(kCandidate, 0);
  int k = 2;
  if (CandidateOnLineWith(1, toZero)) {
    if (!IsBetterVert(kCandidate, 1)) return Offer::Refused;
    k = 1;
    if (CandidateOnLineWith(2, toZero)) return Offer::Refused;
  }
  const bool inBox = status == kInCOB || status == kInCOE;
  if (inBox) {
    // The line through slot 0 and the board slot m that k is not, and k's distance from it.
    const int m = k == 1 ? 2 : 1;
    const Line& line = Through(m);
    if (!(mLines.farness[m - 1] < line.DistanceOf(candidate))) return Offer::Refused;
  }

  if (k == 1) SwapVert(2, 1);
  SwapVert(kCandidate, 2);
  if (IsBetterVert(2, 1)) {
    SwapVert(2, 1);
    if (IsBetterVert(1, 0)) SwapVert(1, 0);
  }
  // A displaced node outside both boxes may still suit another part; one in a box, or an empty
  // slot, is dropped.
  if (status == kOutside) recheck->Set(&candidate);
  return Offer::Taken;
}

Offer PartTransition::DMA_Phase2(const TQS_Vertex* node) {
  mVert[kCandidate].Set(node);
  mVertStatus[kCandidate] = kInCOB;
  mVertDist[kCandidate] = 0.0;
  if (!IsFartherFromBoard(kCandidate, 5)) return Offer::Refused;

  const TransitionTrace::Check check(mTrace, mPart->GetRefdes(), "in DMA_Phase2:");
  TraceVertices();

  int k = 5;
  if (AreOnStraightLine_P2(kCandidate, 4, 3)) {
    k = 4;
    if (AreOnStraightLine_P2(kCandidate, 5, 3)) return Offer::Refused;
  }
  if (k == 4) SwapVert(5, 4);
  SwapVert(kCandidate, 5);
  if (IsFartherFromBoard(5, 4)) {
    SwapVert(5, 4);
    if (IsFartherFromBoard(4, 3)) SwapVert(4, 3);
  }
  return Offer::Taken;
}

// ---- The analysis run ----

// A second run over the same part replaces the planes and the rotation of the first.
void PartTransition::SetupPlanes() {
  const int side = mPart->GetSide();
  if (mFit) {
    // The body plane is its outer face: the nodes as far from the board as the farthest, its top
    // on the top side. A plane regressed through a whole body would not measure its rotation: the
    // body's height would enter the slope.
    const bool top = side == 1;
    if (!mFitBody.empty()) {
      const auto outer = std::minmax_element(
          mFitBody.begin(), mFitBody.end(),
          [](const TQS_Vertex& a, const TQS_Vertex& b) { return a.GetZ() < b.GetZ(); });
      const double face = top ? outer.second->GetZ() : outer.first->GetZ();
      std::erase_if(mFitBody, [&](const TQS_Vertex& v) { return !IsEqual(v.GetZ(), face); });
    }
    // Each node weighs the area it stands for: the board's over the closed footprint, the
    // body's over the extent of its outer face.
    mBoardWeights = AreaWeights(Points(mFitBoard), mPart->GetCOB_BB());
    const std::vector<TQS_Point> body = Points(mFitBody);
    mBodyWeights = AreaWeights(body, ExtentOf(body));
    mBoardFit = Fit(mFitBoard, mBoardWeights, nullptr, 1.0);
    mBodyFit = Fit(mFitBody, mBodyWeights, nullptr, 1.0);
  }
  // A plane whose nodes cannot be fitted keeps its three result vertices.
  const auto plane = [side](std::optional<PlaneFit>& fit, TQS_Vertex* nodes) {
    TQS_Vertex* p = fit ? fit->span.data() : nodes;
    return std::make_unique<TQS_Plane_Vector>(&p[0], &p[1], &p[2], side);
  };
  mCBV = plane(mBoardFit, &mVert[0]);
  mCTV = plane(mBodyFit, &mVert[3]);
}

PartTransition::PlaneShape PartTransition::ShapeOf(bool board) const {
  PlaneShape shape;
  const std::optional<PlaneFit>& fit = board ? mBoardFit : mBodyFit;
  if (fit) {
    shape.fitted = true;
    shape.shape = fit->shape;
    shape.nodes = (board ? mFitBoard : mFitBody).size();
    return shape;
  }
  if (mFit) shape.nodes = (board ? mFitBoard : mFitBody).size();
  const int first = board ? 0 : 3;
  shape.shape = TriangleShape(mVert[first], mVert[first + 1], mVert[first + 2]);
  shape.longestSide = LongestSide(mVert[first], mVert[first + 1], mVert[first + 2]);
  return shape;
}

std::vector<TQS_Point> PartTransition::Points(const std::vector<TQS_Vertex>& nodes) {
  std::vector<TQS_Point> points;
  points.reserve(nodes.size());
  for (const TQS_Vertex& v : nodes) points.emplace_back(v.GetX(), v.GetY(), v.GetZ());
  return points;
}

std::optional<PlaneFit> PartTransition::Fit(const std::vector<TQS_Vertex>& nodes,
                                            const std::vector<double>& weights,
                                            const std::unordered_map<int, TQS_Point>* shift,
                                            double scale) {
  std::vector<TQS_Point> points;
  points.reserve(nodes.size());
  for (const TQS_Vertex& v : nodes) {
    double x = v.GetX(), y = v.GetY(), z = v.GetZ();
    if (shift != nullptr) {
      // A node the mode's file does not name stays where it is, as a result vertex does.
      if (const auto d = shift->find(v.GetID()); d != shift->end()) {
        x += d->second.GetX() / scale;
        y += d->second.GetY() / scale;
        z += d->second.GetZ() / scale;
      }
    }
    points.emplace_back(x, y, z);
  }
  return FitPlane(points, weights);
}

void PartTransition::SetupRotation() {
  mCTVAtVert = mCTV->MoveTo(&mVert[0]);
  mRTTB = std::make_unique<TQS_RTTB>(mCTVAtVert.get(), mCBV.get());
}

std::optional<int> PartTransition::FindVertIndex(int id) const {
  for (int i = 0; i < kResults; ++i) {
    if (mVert[i].GetID() == id) return i;
  }
  return std::nullopt;
}

TQS_Transition* PartTransition::FindTransition(int sfid) const {
  for (const auto& t : mTransitions) {
    if (t->GetSFID() == sfid) return t.get();
  }
  return nullptr;
}

TQS_Transition* PartTransition::TransitionOf(int sfid) {
  TQS_Transition* t = FindTransition(sfid);
  if (t == nullptr)
    t = mTransitions.emplace_back(std::make_unique<TQS_Transition>(*this, sfid)).get();
  return t;
}

void PartTransition::AddDisplacement(int sfid, const TQS_Vertex* d) {
  const std::optional<int> i = FindVertIndex(d->GetID());
  if (!i) return;
  TransitionOf(sfid)->SetDisplacement(*i, d);
}

void PartTransition::AddFitDisplacement(int sfid, const TQS_Vertex& d) {
  TransitionOf(sfid);
  mFitShift[sfid][d.GetID()].Set(d.GetX(), d.GetY(), d.GetZ());
}

void PartTransition::EvaluateTransitions(TQS_DMA* dma) {
  for (const auto& t : mTransitions) {
    if (mFit) {
      // The same normalisation as the result vertices': a largest component of 1 per mode.
      double scale = dma->GetScaleFactor(t->GetSFID());
      if (scale == 0.0) scale = 1.0;
      const auto shift = mFitShift.find(t->GetSFID());
      const auto* moved = shift == mFitShift.end() ? nullptr : &shift->second;
      const auto span = [&](const std::optional<PlaneFit>& undeformed,
                            const std::vector<TQS_Vertex>& nodes,
                            const std::vector<double>& weights) {
        std::optional<TQS_Transition::Span> result;
        if (!undeformed) return result;
        if (const auto fit = Fit(nodes, weights, moved, scale)) result = fit->span;
        return result;
      };
      t->UseFittedPlanes(span(mBoardFit, mFitBoard, mBoardWeights),
                         span(mBodyFit, mFitBody, mBodyWeights));
    }
    t->Evaluate(dma, mRTTB.get());
  }
}

void PartTransition::DropModePlanes() {
  for (const auto& t : mTransitions) t->DropPlanes();
}

void PartTransition::SumThreat(double cbal, double mol, double mow, std::ostream& log) {
  transition_log::WriteHeader(log, mPart->GetRefdes());
  for (const auto& t : mTransitions) mATHW += t->CalcTHW(cbal, mol, mow, log);
}

void PartTransition::SetTransitionFailure(const double* ths, std::ostream& log) {
  int fp = ETQS_No_Failure;
  if (mATHW > ths[3]) {
    fp = ETQS_Failure;
  } else if (mATHW > ths[2]) {
    fp = ETQS_HS_Failure;
  } else if (mATHW > ths[1]) {
    fp = ETQS_LS_Failure;
  }
  mPart->SetFP(fp);
  transition_log::WriteFailureStatus(log, fp, mATHW);
}

void PartTransition::AddFailureDetails(TQS_FailedPart* fp) const {
  for (const auto& t : mTransitions) t->AddFailureDetails(fp);
}

}  // namespace tqs
