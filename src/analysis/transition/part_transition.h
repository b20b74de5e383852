// PartTransition: what the transition analysis learns about one part: its six result vertices,
// its planes and rotation, and its tilt against the board in every mode.
#pragma once

#include <array>
#include <iosfwd>
#include <memory>
#include <optional>
#include <vector>

#include "analysis/transition/transition.h"
#include "geometry/plane.h"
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

class PartTransition {
 public:
  // Slots of the result vertices: 0-2 board (CBV), 3-5 body (CTV), 6 the candidate in hand.
  static constexpr int kSlots = 7;
  static constexpr int kResults = 6;
  static constexpr int kCandidate = 6;

  // The part must outlive this; `trace` (may be null) receives the part's checks when it is the
  // traced one.
  PartTransition(TQS_Component& part, TransitionTrace* trace);
  PartTransition(const PartTransition&) = delete;
  PartTransition& operator=(const PartTransition&) = delete;

  TQS_Component& Part() const { return *mPart; }

  // ---- Choosing the result vertices while the mesh nodes are traversed ----
  // A board node; a node this displaces and that lies outside both boxes goes into `recheck`.
  Offer DMA_Phase1(const TQS_Vertex* node, TQS_Vertex* recheck);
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
  void ResetATHW() { mATHW = 0; }
  void SumThreat(double cbal, double mol, double mow, std::ostream& log);
  void SetTransitionFailure(const double* ths, std::ostream& log);
  // Hands the failing modes to fp.
  void AddFailureDetails(TQS_FailedPart* fp) const;
  void WriteDMAPartData(std::ostream& out) const;
  void WriteTransitions(std::ostream& out) const;

  const TQS_Vertex& GetVert(int i) const { return mVert[i]; }
  int GetVertStatus(int i) const { return mVertStatus[i]; }
  double GetVertDist(int i) const { return mVertDist[i]; }
  TQS_RTTB* GetRTTB() const { return mRTTB.get(); }
  // The elements of the modes that reached the part, in the order the modes came.
  const std::vector<std::unique_ptr<TQS_Transition>>& Transitions() const { return mTransitions; }
  double GetATHW() const { return mATHW; }

 private:
  bool Tracing() const;
  std::ostream& Trace() const;

  TQS_Component* mPart;
  TransitionTrace* mTrace;
  std::array<TQS_Vertex, kSlots> mVert{};
  std::array<int, kSlots> mVertStatus{};
  std::array<double, kSlots> mVertDist{};
  std::unique_ptr<TQS_Plane_Vector> mCBV;
  std::unique_ptr<TQS_Plane_Vector> mCTV;
  std::unique_ptr<TQS_Plane_Vector> mCTVAtVert;
  std::unique_ptr<TQS_RTTB> mRTTB;
  std::vector<std::unique_ptr<TQS_Transition>> mTransitions;
  double mATHW = 0;
};

}  // namespace tqs
