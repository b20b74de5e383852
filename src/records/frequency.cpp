// TQS_Frequency: the per-mode table of frequencies, displacement factors and peak stresses.
#include "tqsolver/frequency.h"

#include <algorithm>

namespace {

// Mode numbers come from input files; one beyond the table must not reach memory outside it.
bool InTable(int i) { return i >= 0 && i < TQS_MaxModes; }

}  // namespace

// All arrays start at zero, so an entry that was never set reads as 0, just like one outside the
// table.
TQS_Frequency::TQS_Frequency() : NumSF(0), SF{}, Factor{}, ScaleFactor{}, NOF{}, NOFID{} {}

TQS_Frequency::TQS_Frequency(const TQS_Frequency& other) = default;

TQS_Frequency& TQS_Frequency::operator=(const TQS_Frequency& other) = default;

TQS_Frequency::~TQS_Frequency() = default;

int TQS_Frequency::get_NumSF() const { return NumSF; }

// The count is kept apart from the arrays: setting an entry does not raise it, and the getters do
// not consult it.
void TQS_Frequency::set_NumSF(int n) { NumSF = n; }

void TQS_Frequency::set_SF(int i, double frequency) {
  if (InTable(i)) SF[i] = frequency;
}

// Copies the whole table whatever NumSF says, so out must have room for TQS_MaxModes values.
void TQS_Frequency::get_SFrequencies(double* out) const { std::copy(SF, SF + TQS_MaxModes, out); }

void TQS_Frequency::set_Factor(int i, double value) {
  if (InTable(i)) Factor[i] = value;
}

void TQS_Frequency::get_SFNFactor(double* out) const {
  std::copy(Factor, Factor + TQS_MaxModes, out);
}

void TQS_Frequency::set_ScaleFactor(int i, double value) {
  if (InTable(i)) ScaleFactor[i] = value;
}

double TQS_Frequency::get_ScaleFactor(int i) const { return InTable(i) ? ScaleFactor[i] : 0.0; }

// Stress and node are stored together so that the ID names the node of that stress; a mode outside
// the table changes neither.
void TQS_Frequency::set_NOF(int i, double stress, int nodeID) {
  if (!InTable(i)) return;
  NOF[i] = stress;
  NOFID[i] = nodeID;
}

double TQS_Frequency::get_NOF(int i) const { return InTable(i) ? NOF[i] : 0.0; }

int TQS_Frequency::get_NOFID(int i) const { return InTable(i) ? NOFID[i] : 0; }
