// TQS_Transition: one part's displaced result vertices in one mode, and its tilt angle.
#include "analysis/transition/transition.h"

#include <iomanip>
#include <ostream>
#include <string>

#include "analysis/transition/dma.h"
#include "analysis/transition/part_transition.h"
#include "analysis/transition/transition_logs.h"
#include "geometry/component.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/rttb.h"

TQS_Transition::TQS_Transition(const tqs::PartTransition& part, int sfid)
    : mSFID(sfid), mCos(0.0), mRadian(0.0), mCBA(0.0), mTHW(0.0), mFailed(0), mPart(&part) {}

TQS_Transition::~TQS_Transition() = default;

void TQS_Transition::SetDisplacement(int i, const TQS_Vertex* d) { mT[i].Set(d); }

void TQS_Transition::UseFittedPlanes(const std::optional<Span>& board,
                                     const std::optional<Span>& body) {
  mFittedBoard = board ? std::make_unique<Span>(*board) : nullptr;
  mFittedBody = body ? std::make_unique<Span>(*body) : nullptr;
}

void TQS_Transition::DropPlanes() {
  mCBVt.reset();
  mCTVt1.reset();
  mCTVt2.reset();
  mCTVt3.reset();
}

void TQS_Transition::Evaluate(TQS_DMA* dma, TQS_RTTB* rttb) {
  CalcFinalLocations(dma);
  BuildPlanes();
  BuildMovedPlane();
  RotateNormal(rttb);
  CalcCBA();
}

// Each mode shape is normalised to a largest displacement component of 1, whatever the amplitude
// of its file; a mode whose displacements are all zero keeps them as they are.
void TQS_Transition::CalcFinalLocations(TQS_DMA* dma) {
  double s = dma->GetScaleFactor(mSFID);
  if (s == 0.0) s = 1.0;
  for (int i = 0; i < tqs::PartTransition::kSlots; ++i) {
    const TQS_Vertex& v = mPart->GetVert(i);
    mG[i].Set(v.GetID(), v.GetX() + mT[i].GetX() / s, v.GetY() + mT[i].GetY() / s,
              v.GetZ() + mT[i].GetZ() / s);
  }
}

// An element evaluated again (a second run over the same components) replaces its planes.
void TQS_Transition::BuildPlanes() {
  const int side = mPart->Part().GetSide();
  const auto plane = [side](const std::unique_ptr<Span>& fitted, TQS_Vertex* nodes) {
    TQS_Vertex* p = fitted ? fitted->data() : nodes;
    return std::make_unique<TQS_Plane_Vector>(&p[0], &p[1], &p[2], side);
  };
  mCBVt = plane(mFittedBoard, &mG[0]);
  mCTVt1 = plane(mFittedBody, &mG[3]);
}

void TQS_Transition::BuildMovedPlane() { mCTVt2 = mCTVt1->MoveTo(&mG[0]); }

void TQS_Transition::RotateNormal(TQS_RTTB* rttb) {
  TQS_Vector normal = mCTVt2->GetUnitVector();
  mCTVt3.reset(rttb->operate(&normal));
}

void TQS_Transition::CalcCBA() { mCBA = mCBVt->GetAngle(mCTVt3.get(), &mCos, &mRadian); }

// A NaN angle (planes through collinear vertices, or a cosine rounded past 1) is not greater
// than the limit, so such a mode never counts.
double TQS_Transition::CalcTHW(double cbal, double mol, double mow, std::ostream& log) {
  if (mCBA > cbal) {
    if (static_cast<double>(mSFID) <= mol) {
      mTHW = 1.0 + mow;
      mFailed = ETQS_HS_Failure;
    } else {
      mTHW = 1.0;
      mFailed = ETQS_LS_Failure;
    }
  } else {
    mTHW = 0.0;
    mFailed = ETQS_No_Failure;
  }
  log << "SFID: " << std::setw(3) << mSFID << "  CBA: " << std::setw(10) << mCBA
      << "  THW: " << mTHW << '\n';
  return mTHW;
}

void TQS_Transition::AddFailureDetails(TQS_FailedPart* fp) const {
  if (mFailed != 0) fp->AddSFDetails(mSFID, static_cast<ETQS_PartFailure>(mFailed));
}

using tqs::transition_log::WritePlane;

std::ostream& operator<<(std::ostream& out, const TQS_Transition* t) {
  out << "   mSFID: " << t->mSFID << '\n' << "--   transitions vertex: --\n";
  // The entry of the candidate slot is never part of a result.
  for (int i = 0; i < tqs::PartTransition::kResults; ++i) {
    out << "   mT[" << i << "]: " << static_cast<const TQS_Point&>(t->mT[i]) << '\n';
  }
  out << '\n' << "--   vertex final location: --\n";
  for (int i = 0; i < tqs::PartTransition::kResults; ++i) {
    out << "   mG[" << i << "]: " << t->mG[i] << '\n';
    if (i == 2) out << '\n';
  }
  out << '\n';
  WritePlane(out, "--   plane vector:  mCBVt --", t->mCBVt.get());
  WritePlane(out, "--   plane vector:  mCTVt1 --", t->mCTVt1.get());
  WritePlane(out, "--   plane vector:  mCTVt2 --", t->mCTVt2.get());
  out << "--   plane vector:  mCTVt3 --\n";
  if (t->mCTVt3 != nullptr) out << static_cast<const TQS_Point&>(*t->mCTVt3) << '\n';
  out << "--   Failure status:   --\n"
      << "mCos   : " << t->mCos << '\n'
      << "mRadian: " << t->mRadian << '\n'
      << "mCBA   : " << t->mCBA << '\n'
      << "mTHW   : " << t->mTHW << '\n'
      << "mFailed: " << t->mFailed << '\n'
      << std::string(56, '-') << '\n';
  return out;
}
