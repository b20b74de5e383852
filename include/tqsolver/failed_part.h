// The verdict records a host receives: a failing part and its failures per vibration mode.
#pragma once

#include <iosfwd>

#include "tqsolver/collections.h"
#include "tqsolver/export.h"
#include "tqsolver/types.h"

// The failure of one part in one mode (SFID), with the mode's frequency once it is known.
class TQS_API TQS_FailedPartSF : public ZNS_Obj {
 public:
  TQS_FailedPartSF(int sfid, ETQS_PartFailure severity);
  TQS_FailedPartSF(const TQS_FailedPartSF& other);
  TQS_FailedPartSF& operator=(const TQS_FailedPartSF& other);
  ~TQS_FailedPartSF() override;

  int GetSFID() const;
  ETQS_PartFailure GetSevirity() const;
  double GetSFrequency() const;
  void SetSFrequency(double frequency);

 private:
  int mSFID;
  double mFrequency;
  ETQS_PartFailure mSeverity;
};

// A failing part: its reference designator, its overall severity and the per-mode records it owns.
class TQS_API TQS_FailedPart : public ZNS_Obj {
 public:
  // Keeps at most 50 characters of the designator (including the terminator).
  TQS_FailedPart(const char* refdes, ETQS_PartFailure severity);
  // Deep copy: the new part owns copies of every per-mode record, in order.
  TQS_FailedPart(const TQS_FailedPart& other);
  // Takes other's designator and severity and appends copies of its per-mode records after the
  // records this part already holds.
  void operator=(TQS_FailedPart& other);
  ~TQS_FailedPart() override;

  ETQS_PartFailure GetSevirity() const;
  // Copies the designator into `out`, which must hold at least 50 characters.
  void GetRefdes(char* out) const;
  // Assigns the per-mode list to `out` (pointers only): the records stay owned by this part.
  void GetDetails(ZNS_List& out);
  // Appends `sf`; the part takes ownership.
  void AddSFPart(TQS_FailedPartSF* sf);
  void AddSFDetails(int sfid, ETQS_PartFailure severity);
  // Gives every per-mode record frequencies[its SFID] from the 150 entries of a frequency table;
  // a record whose mode lies outside the table gets 0.
  void SetFrequencies(const double* frequencies);

 private:
  static constexpr int kRefdesBound = 50;
  char mRefdes[52];
  ETQS_PartFailure mSeverity;
  ZNS_List mSF;

  friend TQS_API std::ostream& operator<<(std::ostream& out, const TQS_FailedPart& part);
};

// "SF: <sfid> <frequency> <severity>", without an end of line.
TQS_API std::ostream& operator<<(std::ostream& out, const TQS_FailedPartSF& sf);
// The part line, its per-mode lines and one empty line: the block of the failed-parts file.
TQS_API std::ostream& operator<<(std::ostream& out, const TQS_FailedPart& part);
