// The mode frequency table: per vibration mode its frequency, displacement factors and peak stress.
#pragma once

#include "tqsolver/export.h"
#include "tqsolver/types.h"

// Every array is indexed by mode number (1 to 149); index 0 stays 0. Writes outside the table's
// 150 entries are ignored rather than corrupting memory.
class TQS_API TQS_Frequency {
 public:
  TQS_Frequency();
  TQS_Frequency(const TQS_Frequency& other);
  TQS_Frequency& operator=(const TQS_Frequency& other);
  virtual ~TQS_Frequency();

  int get_NumSF() const;
  void set_NumSF(int n);

  void set_SF(int i, double frequency);
  // Copies the 150 frequencies into `out`, which must hold 150 doubles.
  void get_SFrequencies(double* out) const;

  void set_Factor(int i, double value);
  // Copies the 150 displacement factors into `out`, which must hold 150 doubles.
  void get_SFNFactor(double* out) const;

  void set_ScaleFactor(int i, double value);
  double get_ScaleFactor(int i) const;

  void set_NOF(int i, double stress, int nodeID);
  double get_NOF(int i) const;
  int get_NOFID(int i) const;

 private:
  int NumSF;
  double SF[TQS_MaxModes];
  double Factor[TQS_MaxModes];
  double ScaleFactor[TQS_MaxModes];
  double NOF[TQS_MaxModes];
  int NOFID[TQS_MaxModes];
};
