// PartTransition: what the transition analysis learns about one part: its six result vertices,
// its planes and rotation, and its tilt against the board in every mode.
#pragma once

#include <array>
#include <cmath>
#include <iosfwd>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "analysis/transition/transition.h"
#include "geometry/component.h"
#include "geometry/plane.h"
#include "geometry/plane_fit.h"
#include "geometry/point.h"
#include "tqsolver/rttb.h"

class TQS_Component;
class TQS_DMA;
class TQS_FailedPart;

namespace tqs {

class TransitionTrace;

// The answer of a part to a node offered to it.
enum class Offer {
  Refused,  // the part keeps its vertices; the node goes on to the next part
  Taken,    // the part keeps the node; the offer ends
};

// Where a board node stands with a part: its status in the part's boxes and its distance to the
// middle of the part's COB box, the two numbers phase 1 ranks it by.
struct BoardStanding {
  int status = 0;
  double dist = 0;
};

class PartTransition {
 public:
  // Slots of the result vertices: 0-2 board (CBV), 3-5 body (CTV), 6 the candidate in hand.
  static constexpr int kSlots = 7;
  static constexpr int kResults = 6;
  static constexpr int kCandidate = 6;
  // The status of a slot: empty, or where its node lies: strictly inside the COB box, inside the
  // COE box only, or outside both. A lower status makes the better vertex (IsBetterVert).
  static constexpr int kEmpty = 0;
  static constexpr int kInCOB = 1;
  static constexpr int kInCOE = 2;
  static constexpr int kOutside = 9;
  // The status a board node at (x, y) takes with a part whose boxes these are.
  static int BoxStatus(const TQS_BBox& cob, const TQS_BBox& coe, double x, double y) {
    if (StrictlyInside(cob, x, y)) return kInCOB;
    return StrictlyInside(coe, x, y) ? kInCOE : kOutside;
  }
  // The distance DistToMid takes: from (x, y) to the middle (midX, midY), along the axes.
  static double MidDistance(double midX, double midY, double x, double y) {
    return std::fabs(midX - x) + std::fabs(midY - y);
  }
  // Where a board node at (x, y) stands with a part whose boxes and middle these are.
  static BoardStanding StandingOf(const TQS_BBox& cob, const TQS_BBox& coe, double midX,
                                  double midY, double x, double y) {
    return {BoxStatus(cob, coe, x, y), MidDistance(midX, midY, x, y)};
  }

  // The part must outlive this; `trace` (may be null) receives the part's checks when it is the
  // traced one.
  PartTransition(TQS_Component& part, TransitionTrace* trace);
  PartTransition(const PartTransition&) = delete;
  PartTransition& operator=(const PartTransition&) = delete;

  TQS_Component& Part() const { return *mPart; }

  // ---- Fitted planes (opt-in) ----
  // The run replaces each plane by the least-squares plane through the nodes handed to AddFitNode,
  // each weighted by the area it stands for, in every mode displaced by the mode: the board plane
  // through the board-face nodes of the closed footprint, the body plane through the nodes of
  // the body's outer face (SetupPlanes keeps those of the nodes given).
  void FitPlanes() { mFit = true; }
  bool FitsPlanes() const { return mFit; }
  // A node of the board face in the closed footprint (board true), or of the part's body.
  void AddFitNode(const TQS_Vertex& node, bool board) {
    (board ? mFitBoard : mFitBody).push_back(node);
  }
  // The nodes of the board plane (board true) or the body plane: after SetupPlanes, those fitted.
  const std::vector<TQS_Vertex>& FitNodes(bool board) const { return board ? mFitBoard : mFitBody; }
  // The area each of them stands for, after SetupPlanes.
  const std::vector<double>& FitWeights(bool board) const {
    return board ? mBoardWeights : mBodyWeights;
  }
  // A displacement of mode sfid for one of the fit nodes.
  void AddFitDisplacement(int sfid, const TQS_Vertex& d);

  // How well one plane (board true, else body) is conditioned after SetupPlanes: its shape and,
  // for three nodes, the longest side of their triangle.
  struct PlaneShape {
    bool fitted = false;  // false: the plane runs through its three result vertices
    double shape = 0;
    double longestSide = 0;
    // The nodes considered when the planes are fitted, else the three result vertices.
    std::size_t nodes = 3;
  };
  PlaneShape ShapeOf(bool board) const;

  // ---- Choosing the result vertices while the mesh nodes are traversed ----
  // A board node; a node this displaces and that lies outside both boxes goes into `recheck`.
  Offer DMA_Phase1(const TQS_Vertex* node, TQS_Vertex* recheck);
  // The same for a node whose standing with this part the caller has found already.
  Offer DMA_Phase1(const TQS_Vertex& node, const BoardStanding& standing, TQS_Vertex* recheck);
  // The same for a node that the caller has found to pass the first test of phase 1 (that it
  // beats slot 2, IsBetterVert(6, 2)), which is not made again.
  Offer DMA_Phase1Passed(const TQS_Vertex& node, const BoardStanding& standing,
                         TQS_Vertex* recheck);
  // A node of the part's body.
  Offer DMA_Phase2(const TQS_Vertex* node);
  bool IsBetterVert(int s, int t) const;
  bool IsFartherFromBoard(int s, int t) const;
  double DistToMid(const TQS_Point* p) const;
  bool IsFartherFromLine(int k) const;
  // Distance in the xy plane of slot s from the line through slots l1 and l2.
  double DistToLine(int s, int l1, int l2) const;
  double DistBetween(int s, int t) const;
  void SwapVert(int s, int t);
  bool AreOnStraightLine_P1(int t, int i, int j);
  bool CheckDistances(int aNdxT, int aNdx1, int aNdx2);
  bool AreOnStraightLine_P2(int t, int i, int j);
  bool AreOnXYStraightLine(int t, int i, int j);
  bool AreOnXZStraightLine(int t, int i, int j);
  void TraceVertices();

  // ---- The analysis run ----
  void SetupPlanes();
  void SetupRotation();
  // The result slot (0-5) that holds node `id`, if any.
  std::optional<int> FindVertIndex(int id) const;
  TQS_Transition* FindTransition(int sfid) const;
  void AddDisplacement(int sfid, const TQS_Vertex* d);
  void EvaluateTransitions(TQS_DMA* dma);
  // Once the part's logs are written: every mode keeps its figures, not its planes.
  void DropModePlanes();
  void ResetATHW() { mATHW = 0; }
  void SumThreat(double cbal, double mol, double mow, std::ostream& log);
  void SetTransitionFailure(const double* ths, std::ostream& log);
  // Hands the failing modes to fp.
  void AddFailureDetails(TQS_FailedPart* fp) const;
  // The part's block of the transition part data log, through the log's writer (part_data_log).
  void WriteDMAPartData(std::ostream& out) const;
  void WriteTransitions(std::ostream& out) const;

  const TQS_Vertex& GetVert(int i) const { return mVert[i]; }
  // Result vertices found, of the three each plane needs: slots 0-2 span the board plane, 3-5
  // the body's; a slot whose node id is 0 was never filled.
  int BoardVertices() const { return FilledSlots(0); }
  int BodyVertices() const { return FilledSlots(3); }
  int GetVertStatus(int i) const { return mVertStatus[i]; }
  double GetVertDist(int i) const { return mVertDist[i]; }
  TQS_RTTB* GetRTTB() const { return mRTTB.get(); }
  // The elements of the modes that reached the part, in the order the modes came.
  const std::vector<std::unique_ptr<TQS_Transition>>& Transitions() const { return mTransitions; }
  double GetATHW() const { return mATHW; }

 private:
  int FilledSlots(int first) const {
    int filled = 0;
    for (int i = first; i < first + 3; ++i) filled += mVert[i].GetID() != 0 ? 1 : 0;
    return filled;
  }
  bool Tracing() const;
  std::ostream& Trace() const;

  // A line in the xy plane through two slots, as DistToLine takes it.
  struct Line {
    bool vertical = false;
    double x = 0;  // of the second slot, for a vertical line
    double m = 0, q = 0, norm = 1;
    double DistanceOf(const TQS_Vertex& v) const {
      if (vertical) return std::fabs(v.GetX() - x);
      return std::fabs(m * v.GetX() - v.GetY() + q) / norm;
    }
  };
  Line LineThrough(int l1, int l2) const;
  // What phase 1 reads of slots 0 to 2 alone, for the candidates it checks: each kept from its
  // first use after those slots change (a take) until the next, since a part checks several
  // candidates between two takes. The same expressions give the same numbers.
  struct BoardLines {
    // DistBetween(l, 0), for l = 1 and 2 (index l - 1).
    bool distKnown[2] = {false, false};
    double toZero[2] = {0, 0};
    // The line through slots l and 0, and the distance of the other board slot k from it
    // (DistToLine(k, l, 0), which IsFartherFromLine(k) compares against).
    bool lineKnown[2] = {false, false};
    Line through[2];
    double farness[2] = {0, 0};
    // Slots 0 to 2 changed: every number is found again at its next use.
    void Forget() {
      distKnown[0] = distKnown[1] = false;
      lineKnown[0] = lineKnown[1] = false;
    }
  };
  double ToZero(int l);
  const Line& Through(int l);
  // Whether the candidate lies on one line with slots l and 0 (AreOnStraightLine_P1(6, l, 0)),
  // given its distance to slot 0.
  bool CandidateOnLineWith(int l, double toZero);
  // The three distances of CheckDistances on one line, the longest the sum of the others.
  bool OnOneLine(double d1, double d2, double d3) const;

  TQS_Component* mPart;
  TransitionTrace* mTrace;
  std::array<TQS_Vertex, kSlots> mVert{};
  std::array<int, kSlots> mVertStatus{};
  std::array<double, kSlots> mVertDist{};
  BoardLines mLines;
  std::unique_ptr<TQS_Plane_Vector> mCBV;
  std::unique_ptr<TQS_Plane_Vector> mCTV;
  std::unique_ptr<TQS_Plane_Vector> mCTVAtVert;
  std::unique_ptr<TQS_RTTB> mRTTB;
  std::vector<std::unique_ptr<TQS_Transition>> mTransitions;
  double mATHW = 0;

  TQS_Transition* TransitionOf(int sfid);
  static std::vector<TQS_Point> Points(const std::vector<TQS_Vertex>& nodes);
  // The weighted fit through `nodes` displaced by `shift` (node id to displacement) over `scale`.
  static std::optional<PlaneFit> Fit(const std::vector<TQS_Vertex>& nodes,
                                     const std::vector<double>& weights,
                                     const std::unordered_map<int, TQS_Point>* shift, double scale);

  bool mFit = false;
  std::vector<TQS_Vertex> mFitBoard;
  std::vector<TQS_Vertex> mFitBody;
  std::vector<double> mBoardWeights;
  std::vector<double> mBodyWeights;
  std::optional<PlaneFit> mBoardFit;
  std::optional<PlaneFit> mBodyFit;
  // Mode number to the displacements of the fit nodes in that mode.
  std::unordered_map<int, std::unordered_map<int, TQS_Point>> mFitShift;
};

}  // namespace tqs
