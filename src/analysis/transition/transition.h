// TQS_Transition: what one component does in one vibration mode (its tilt against the board).
#pragma once

#include <array>
#include <iosfwd>
#include <memory>
#include <optional>

#include "geometry/plane.h"
#include "geometry/point.h"

class TQS_DMA;
class TQS_FailedPart;
class TQS_RTTB;

namespace tqs {
class PartTransition;
}

class TQS_Transition {
 public:
  // The element of `part` (which must outlive it) in mode sfid.
  TQS_Transition(const tqs::PartTransition& part, int sfid);
  ~TQS_Transition();
  TQS_Transition(const TQS_Transition&) = delete;
  TQS_Transition& operator=(const TQS_Transition&) = delete;

  int GetSFID() const { return mSFID; }

  void SetDisplacement(int i, const TQS_Vertex* d);
  // Three points spanning the part's fitted board plane and body plane in this mode, used by
  // Evaluate in place of the displaced result vertices; an empty one keeps its three nodes.
  using Span = std::array<TQS_Vertex, 3>;
  void UseFittedPlanes(const std::optional<Span>& board, const std::optional<Span>& body);
  void Evaluate(TQS_DMA* dma, TQS_RTTB* rttb);
  // Once the mode's log is written, only its figures are asked for: the planes go.
  void DropPlanes();
  // Sets the threat weight and failure value of the mode, writes its line to log, returns mTHW.
  double CalcTHW(double cbal, double mol, double mow, std::ostream& log);
  // Hands the mode to fp when the part fails in it.
  void AddFailureDetails(TQS_FailedPart* fp) const;

  double GetCBA() const { return mCBA; }
  double GetRadian() const { return mRadian; }
  int GetFailed() const { return mFailed; }
  const TQS_Vector& GetT(int i) const { return mT[i]; }
  const TQS_Vertex& GetG(int i) const { return mG[i]; }

 private:
  void CalcFinalLocations(TQS_DMA* dma);
  void BuildPlanes();
  void BuildMovedPlane();
  void RotateNormal(TQS_RTTB* rttb);
  void CalcCBA();

  int mSFID;
  TQS_Vector mT[7];
  TQS_Vertex mG[7];
  std::unique_ptr<TQS_Plane_Vector> mCBVt;
  std::unique_ptr<TQS_Plane_Vector> mCTVt1;
  std::unique_ptr<TQS_Plane_Vector> mCTVt2;
  std::unique_ptr<TQS_Vector> mCTVt3;
  double mCos;
  double mRadian;
  double mCBA;
  double mTHW;
  int mFailed;
  const tqs::PartTransition* mPart;
  // Only runs that fit the planes have them: a pointer, so that the others' elements stay small.
  std::unique_ptr<Span> mFittedBoard;
  std::unique_ptr<Span> mFittedBody;

  friend std::ostream& operator<<(std::ostream& out, const TQS_Transition* t);
};

// The element's dump for the transition log.
std::ostream& operator<<(std::ostream& out, const TQS_Transition* t);
