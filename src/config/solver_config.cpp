// TQSSolverConfig: the host's settings record and its information block in the parameters file.
#include "tqsolver/solver_config.h"

#include <iomanip>
#include <ostream>
#include <sstream>
#include <string>

#include "platform/logger.h"
#include "platform/process_settings.h"
#include "tqsolver/parameters.h"

namespace {

// The epsilon with five decimals, however large it is.
std::string EpsilonEntry(double epsilon) {
  // The stream is local, so the fixed notation and precision set here do not leak into other
  // output. An epsilon below 0.000005 shows as 0.00000, so the entry cannot serve to recover a
  // small value.
  std::ostringstream text;
  text << "TQSSolverConfig :: TQSSolverConfig constructor, solver epsilon = " << std::fixed
       << std::setprecision(5) << epsilon;
  return text.str();
}

}  // namespace

TQSSolverConfig::TQSSolverConfig()
    : mSolverEpsilon(TQS_kDefaultEpsilon),
      mSolverValue(ETQ_Stress),
      mSensitivity(ETQ_Sensitivity_Mid) {
  {
    // The value from the process settings replaces the default set in the initializer list. The
    // inner scope ends the ZNConfig before the logger is started.
    ZNConfig paths(nullptr);
    mSolverEpsilon = paths.GetSolverEpsilon();
  }
  // Without a logger the entry is dropped and construction goes on.
  if (ZNLogger* logger = ZNLogger::Init(nullptr)) {
    logger->Log(EpsilonEntry(mSolverEpsilon).c_str(), EZN_Log_Level1);
    // The solver constructed next takes a fresh logger of its own.
    ZNLogger::Destroy();
  }
}

TQSSolverConfig::~TQSSolverConfig() = default;

TQSSolverConfig& TQSSolverConfig::operator=(const TQSSolverConfig& other) {
  if (&other != this) {
    set_Solver_Sens(other.mSensitivity);
    set_SolverEpsilon(other.mSolverEpsilon);
    set_SolverValue(other.mSolverValue);
  }
  return *this;
}

double TQSSolverConfig::get_SolverEpsilon() const { return mSolverEpsilon; }
void TQSSolverConfig::set_SolverEpsilon(double epsilon) { mSolverEpsilon = epsilon; }
_tq_solver_value TQSSolverConfig::get_SolverValue() const { return mSolverValue; }
void TQSSolverConfig::set_SolverValue(_tq_solver_value value) { mSolverValue = value; }
_tq_sensitivity TQSSolverConfig::get_Solver_Sens() const { return mSensitivity; }
void TQSSolverConfig::set_Solver_Sens(_tq_sensitivity sensitivity) { mSensitivity = sensitivity; }

// TQS_Config::Write calls this after the parameter lines, on the same open file. The values are a
// record only: reading the file back does not set them here.
void TQSSolverConfig::Write(std::ostream& out) const {
  out << "#For information only: (can not be changed here)" << std::endl;
  out << "#Start of znj parameters, can not be changed here." << std::endl;
  out << std::endl;
  WriteIntostrm(out);
  out << "#End of znj parameters." << std::endl;
  out << std::endl;
}

void TQSSolverConfig::WriteIntostrm(std::ostream& out) const {
  out << "#Solver Epsilon" << std::endl;
  // The epsilon takes the stream's own number format, by default six significant digits, unlike
  // the five fixed decimals of the log entry: 0.1234567 is written as 0.123457.
  out << "SolverEpsilon " << mSolverEpsilon << std::endl;
  out << std::endl;
  out << std::endl;
  out << "#Solver Value" << std::endl;
  out << "#ETQ_Transition  = 1" << std::endl;
  out << "#ETQ_Stress      = 2" << std::endl;
  // The cast writes the enumerator's number, which the legend lines above explain; a change to the
  // enumeration must be matched there. The same holds for the sensitivity below.
  out << "SolverValue " << static_cast<int>(mSolverValue) << std::endl;
  out << std::endl;
  out << std::endl;
  out << "#Solver Sensitivity" << std::endl;
  out << "#Solver Sensitivity Low  = 1" << std::endl;
  out << "#Solver Sensitivity Mid  = 2" << std::endl;
  out << "#Solver Sensitivity High = 3" << std::endl;
  out << "Solver_Sensitivity " << static_cast<int>(mSensitivity) << std::endl;
  out << std::endl;
}
