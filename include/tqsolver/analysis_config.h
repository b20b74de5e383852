// The analysis parameters with their defaults, and the parameters file they are read from.
#pragma once

#include <string>
#include <vector>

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

// The line of a parameters file that sets one parameter.
struct TQS_ParameterLine {
  std::string key;  // the parameter's key: "Solver_CBAL", "Solver_MOL", … "Solver_STHT3"
  long line = 0;    // from 1
};

// The parameters that the file at `path` sets, by the rules TQS_Config::Read follows (a later line
// of a key wins, a value that is not a number sets nothing and is reported), each with its line,
// in the order of those lines. The file is only read, never rewritten; empty when it cannot be
// opened.
TQS_API std::vector<TQS_ParameterLine> TQS_ParameterLines(const std::string& path);
