// The analysis parameters of a run, and the parameters file they are read from (their table and
// defaults are in tqsolver/parameters.h).
#pragma once

#include "tqsolver/export.h"
#include "tqsolver/types.h"

class TQSSolverConfig;

// Built from the board value and the host's settings record. The parameters file named in the
// process settings is read once at construction when it exists, and then rewritten in full at
// construction and at the start of every Calculate.
class TQS_API TQS_Config {
 public:
  TQS_Config(double boardHeight, TQSSolverConfig* settings);
  TQS_Config(const TQS_Config& other);
  TQS_Config& operator=(const TQS_Config& other);
  virtual ~TQS_Config();

  void Read();
  void Write();
  // A parameters file is named and there, but could not be read whole (too many open files, an
  // I/O error): its parameters are not known, and a run must not go on with the defaults.
  bool ParametersUnread() const;

  // The z of the board's lower face: the board value with its sign changed.
  double get_BoardHieght() const;
  double get_CIB() const;
  ETQS_FRR get_FRR() const;
  int get_NOM() const;
  ETQS_MSM get_MSM() const;
  int get_MSL() const;
  int get_COM() const;
  // (COM + 100) / 100 in whole-number division, then converted: 2.0 for the default 110.
  double get_COM_multiplierx() const;
  double get_CBAL() const;
  void set_CBAL(double cbal);
  double get_MOW() const;
  int get_THL() const;
  // The four grading thresholds of the transition analysis.
  double* get_THS();
  double get_MOL() const;
  double get_CHL() const;
  int get_STHL(int i) const;
  double get_STHT(int i) const;
  // 0 (transition) for solver value 1, 1 (stress) for every other value; asked afresh each call.
  ETQS_TMA get_TMA() const;

 private:
  // The parameter table's binding of its rows to these members (src/config/analysis_config.cpp).
  friend struct TQS_ConfigMembers;

  void SetDefaults();

  bool mHasFile;
  char mFilePath[512];
  TQSSolverConfig* mSettings;
  double mBoardHeight;
  double CIB;
  ETQS_FRR FRR;
  int NOM;
  ETQS_MSM MSM;
  int MSL;
  int COM;
  double CBAL;
  double MOW;
  int THL;
  double THS[4];
  double MOL;
  double CHL;
  int STHL[3];
  double STHT[3];
};
