// The verdict records: a failing part and its per-mode failures, and their text form.
#include "tqsolver/failed_part.h"

#include <ostream>
#include <vector>

#include "records/failed_parts_file.h"
#include "text/strings.h"

// Keeps a failed part and its per-mode failures in memory and prints them as text. A per-mode
// record starts with frequency 0, and SetFrequencies fills it in later by looking up the record's
// mode number in a table of frequencies. The part's list holds pointers to heap records, which the
// part destroys when it goes away. Streaming a part prints its first line through WritePartLine
// and then one line for each record, in list order.
TQS_FailedPartSF::TQS_FailedPartSF(int sfid, ETQS_PartFailure severity)
    : mSFID(sfid), mFrequency(0.0), mSeverity(severity) {}

TQS_FailedPartSF::TQS_FailedPartSF(const TQS_FailedPartSF& other) = default;

TQS_FailedPartSF& TQS_FailedPartSF::operator=(const TQS_FailedPartSF& other) = default;

TQS_FailedPartSF::~TQS_FailedPartSF() = default;

int TQS_FailedPartSF::GetSFID() const { return mSFID; }

ETQS_PartFailure TQS_FailedPartSF::GetSevirity() const { return mSeverity; }

double TQS_FailedPartSF::GetSFrequency() const { return mFrequency; }

void TQS_FailedPartSF::SetSFrequency(double frequency) { mFrequency = frequency; }

TQS_FailedPart::TQS_FailedPart(const char* refdes, ETQS_PartFailure severity)
    : mRefdes{}, mSeverity(severity) {
  ZN_strcpy(mRefdes, kRefdesBound, refdes);
}

// Clones each per-mode record: both parts destroy their own lists, so shared pointers would be
// freed twice.
TQS_FailedPart::TQS_FailedPart(const TQS_FailedPart& other)
    : ZNS_Obj(other), mRefdes{}, mSeverity(other.mSeverity) {
  ZN_strcpy(mRefdes, kRefdesBound, other.mRefdes);
  for (ZNS_Obj* o : other.mSF) mSF.insert(new TQS_FailedPartSF(*static_cast<TQS_FailedPartSF*>(o)));
}

void TQS_FailedPart::operator=(TQS_FailedPart& other) {
  ZN_strcpy(mRefdes, kRefdesBound, other.mRefdes);
  mSeverity = other.mSeverity;
  // Taken before appending: assigning a part to itself would otherwise copy its own new records
  // without end.
  const std::vector<ZNS_Obj*> source(other.mSF.begin(), other.mSF.end());
  for (ZNS_Obj* o : source) mSF.insert(new TQS_FailedPartSF(*static_cast<TQS_FailedPartSF*>(o)));
}

TQS_FailedPart::~TQS_FailedPart() { mSF.clearAndDestroy(); }

ETQS_PartFailure TQS_FailedPart::GetSevirity() const { return mSeverity; }

void TQS_FailedPart::GetRefdes(char* out) const { ZN_strcpy(out, kRefdesBound, mRefdes); }

void TQS_FailedPart::GetDetails(ZNS_List& out) { out = mSF; }

// The part takes ownership of sf: its destructor destroys it, so the caller must not delete it.
void TQS_FailedPart::AddSFPart(TQS_FailedPartSF* sf) { mSF.insert(sf); }

void TQS_FailedPart::AddSFDetails(int sfid, ETQS_PartFailure severity) {
  mSF.insert(new TQS_FailedPartSF(sfid, severity));
}

// The table is indexed by mode number and must hold TQS_MaxModes values, since any number from 0
// to TQS_MaxModes - 1 may be looked up.
void TQS_FailedPart::SetFrequencies(const double* frequencies) {
  for (ZNS_Obj* o : mSF) {
    auto* sf = static_cast<TQS_FailedPartSF*>(o);
    const int id = sf->GetSFID();
    // A mode the frequency table cannot hold has no known frequency, as the table's getters say.
    sf->SetSFrequency(id >= 0 && id < TQS_MaxModes ? frequencies[id] : 0.0);
  }
}

std::ostream& operator<<(std::ostream& out, const TQS_FailedPartSF& sf) {
  return out << "SF: " << sf.GetSFID() << ' ' << sf.GetSFrequency() << ' '
             << static_cast<int>(sf.GetSevirity());
}

std::ostream& operator<<(std::ostream& out, const TQS_FailedPart& part) {
  tqs::WritePartLine(out, part.mRefdes, static_cast<int>(part.mSeverity));
  for (const ZNS_Obj* o : part.mSF) out << *static_cast<const TQS_FailedPartSF*>(o) << '\n';
  // The lines above have each ended themselves, so this newline makes an empty line that closes
  // the block.
  return out << '\n';
}
