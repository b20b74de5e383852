// PartStress: what the stress analysis learns about one examined part, mode by mode.
#pragma once

#include <vector>

#include "tqsolver/types.h"

class TQS_Component;
class TQS_FailedPart;
class TQS_Frequency;

// The stress analysis's record of one mode. MaxAST exactly 0 means no record.
struct TQS_SFStress {
  double MaxAST = 0;
  double NormMaxAST = 0;
  int NodeID = 0;
  double STHS1cu = 0;
  double STHS2cu = 0;
  double STHS3cu = 0;
};

namespace tqs {

class TextBuffer;

// The per-mode peak stresses of one part, their classes and the part's grade. It refers to the
// part it grades, which must outlive it, and writes the grade into the part's failure status.
class PartStress {
 public:
  explicit PartStress(TQS_Component& part) : mPart(&part) {}

  TQS_Component& Part() const { return *mPart; }

  void AddStress(int sfid, int nodeId, double stress);
  // Divides every mode's peak by the mode's peak over all examined parts.
  void Normalize(const TQS_Frequency* freq);
  void SetSTHSFlags(double t1, double t2, double t3);
  void SumSTHS(double mol);
  void SetStressFailure(double l1, double l2, double l3);
  // Hands the flagged modes to fp, the most severe class of each.
  void AddFailureDetails(TQS_FailedPart* fp) const;
  // The part's block of the stress part data log, through the log's writer (part_data_log).
  void WriteSMAPartData(TextBuffer& out) const;

  // A mode's record; no record (all 0) for a mode the part had no stress in.
  const TQS_SFStress& GetSFStress(int sfid) const;
  int GetLastSFID() const { return mLastSFID; }
  // Whether a node of the part carries a stress in some mode: without one it has nothing to be
  // judged by (a mode's record with MaxAST exactly 0 is no record).
  bool Stressed() const {
    for (int s = 0; s <= mLastSFID; ++s) {
      if (mSFStress[s].MaxAST != 0) return true;
    }
    return false;
  }
  double GetSTHS1() const { return STHS1; }
  double GetSTHS2() const { return STHS2; }
  double GetSTHS3() const { return STHS3; }

 private:
  TQS_Component* mPart;
  int mLastSFID = 0;
  // Modes 0 to mLastSFID: as many as the run has, not as many as it may have, since a board has
  // thousands of parts and most runs a few modes.
  std::vector<TQS_SFStress> mSFStress = std::vector<TQS_SFStress>(1);
  double STHS1 = 0;
  double STHS2 = 0;
  double STHS3 = 0;
};

}  // namespace tqs
