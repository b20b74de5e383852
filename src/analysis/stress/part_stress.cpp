// PartStress: one part's per-mode peak stresses, their classes and its grade.
#include "analysis/stress/part_stress.h"

#include "analysis/common/part_data_log.h"
#include "geometry/component.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/frequency.h"

namespace tqs {

// A negative mode or one past mLastSFID gets the shared all-zero record, so callers can test
// MaxAST without checking the range. The reference points into the vector and does not survive an
// AddStress that grows it.
const TQS_SFStress& PartStress::GetSFStress(int sfid) const {
  static const TQS_SFStress kNoRecord;
  return sfid >= 0 && sfid <= mLastSFID ? mSFStress[static_cast<std::size_t>(sfid)] : kNoRecord;
}

void PartStress::AddStress(int sfid, int nodeId, double stress) {
  // A mode number the per-mode array cannot hold is dropped rather than written past its end.
  if (sfid < 0 || sfid >= TQS_MaxModes) return;
  if (sfid > mLastSFID) {
    mLastSFID = sfid;
    // Modes skipped on the way get zero records: a first stress in mode 5 after mode 2 also
    // creates 3 and 4, which the later loops pass over because their MaxAST is 0.
    mSFStress.resize(static_cast<std::size_t>(sfid) + 1);
  }
  TQS_SFStress& record = mSFStress[static_cast<std::size_t>(sfid)];
  // Strict, so of two equal peaks the node taken first stays. MaxAST starts at 0, so a stress of 0
  // or below leaves no record.
  if (record.MaxAST < stress) {
    record.MaxAST = stress;
    record.NodeID = nodeId;
  }
}

void PartStress::Normalize(const TQS_Frequency* freq) {
  for (int s = 0; s <= mLastSFID; ++s) {
    TQS_SFStress& record = mSFStress[s];
    // Computed from MaxAST each time, not from the previous quotient, so TQS_SMA can call this
    // after every mode without dividing twice.
    if (record.MaxAST != 0) record.NormMaxAST = record.MaxAST / freq->get_NOF(s);
  }
}

void PartStress::SetSTHSFlags(double t1, double t2, double t3) {
  for (int s = 0; s <= mLastSFID; ++s) {
    TQS_SFStress& record = mSFStress[s];
    if (record.MaxAST == 0) continue;
    const double n = record.NormMaxAST;
    // Tested from t1 down, so a mode gets at most one flag, that of the first threshold it
    // reaches; reaching it exactly counts.
    if (n >= t1) {
      record.STHS1cu = 1.0;
    } else if (n >= t2) {
      record.STHS2cu = 1.0;
    } else if (n >= t3) {
      record.STHS3cu = 1.0;
    }
  }
}

// Adds to the running totals and needs the flags from SetSTHSFlags. With mol 2, first-class flags
// in modes 1 and 3 give STHS1 = 2 + 1 = 3.
void PartStress::SumSTHS(double mol) {
  for (int s = 0; s <= mLastSFID; ++s) {
    const TQS_SFStress& record = mSFStress[s];
    if (record.MaxAST == 0) continue;
    // Low modes, up to and including MOL, count twice.
    const double w = static_cast<double>(s) <= mol ? 2.0 : 1.0;
    STHS1 += w * record.STHS1cu;
    STHS2 += w * record.STHS2cu;
    STHS3 += w * record.STHS3cu;
  }
}

// Reads the sums left by SumSTHS. With l1 = 3, an s1 of 2 gives ETQS_HS_Failure under flag 1, but
// ETQS_LS_Failure under flag 0.
void PartStress::SetStressFailure(double l1, double l2, double l3) {
  const double s1 = STHS1;
  const double s2 = STHS2;
  const double s3 = STHS3;
  const double iths = mPart->GetITHS();
  if (iths == 1) {
    if (s1 >= l1) {
      mPart->SetFP(ETQS_Failure);
    } else if (s1 >= l1 - 1 || s2 >= l2) {
      mPart->SetFP(ETQS_HS_Failure);
    } else if (s2 >= l2 - 1 || s3 >= l3) {
      mPart->SetFP(ETQS_LS_Failure);
    } else {
      mPart->SetFP(ETQS_No_Failure);
    }
  } else if (iths == 0) {
    // The relaxed rule grades one step lower and ignores the third class.
    if (s1 >= l1) {
      mPart->SetFP(ETQS_HS_Failure);
    } else if (s1 >= l1 - 1 || s2 >= l2 - 1) {
      mPart->SetFP(ETQS_LS_Failure);
    } else {
      mPart->SetFP(ETQS_No_Failure);
    }
  }
  // Any other flag leaves the part ungraded.
}

void PartStress::AddFailureDetails(TQS_FailedPart* fp) const {
  for (int sfid = 0; sfid <= mLastSFID; ++sfid) {
    const TQS_SFStress& s = mSFStress[static_cast<std::size_t>(sfid)];
    if (s.MaxAST == 0) continue;
    if (s.STHS1cu == 1.0) {
      fp->AddSFDetails(sfid, ETQS_Failure);
    } else if (s.STHS2cu == 1.0) {
      fp->AddSFDetails(sfid, ETQS_HS_Failure);
    } else if (s.STHS3cu == 1.0) {
      fp->AddSFDetails(sfid, ETQS_LS_Failure);
    }
  }
}

void PartStress::WriteSMAPartData(TextBuffer& out) const {
  part_data_log::WriteStressBlockStart(out, *mPart, {STHS1, STHS2, STHS3});
  for (int s = 0; s <= mLastSFID; ++s) {
    const TQS_SFStress& record = mSFStress[s];
    // Stressed modes that reached no threshold still get a row, with three zero flags.
    if (record.MaxAST == 0) continue;
    part_data_log::WriteStressModeRow(out, {s,
                                            record.NodeID,
                                            record.MaxAST,
                                            record.NormMaxAST,
                                            {record.STHS1cu, record.STHS2cu, record.STHS3cu}});
  }
  part_data_log::WriteStressBlockEnd(out);
}

}  // namespace tqs
