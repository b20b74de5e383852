// The run summary log of TQS_Solver2: the mode table, the verdicts, the parameters and the run's
// figures, appended in two halves around the analysis.
#include <iomanip>
#include <ostream>
#include <stdexcept>

#include "analysis/stress/sma.h"
#include "analysis/transition/dma.h"
#include "platform/process_settings.h"
#include "text/analysis_files.h"
#include "text/files.h"
#include "tqsolver/solver.h"

namespace {

void WriteModeTable(std::ostream& out, const TQS_Frequency& table) {
  double frequencies[TQS_MaxModes];
  double factors[TQS_MaxModes];
  table.get_SFrequencies(frequencies);
  table.get_SFNFactor(factors);
  out << tqs::files::kSummaryModeTableHeader << '\n';
  for (int i = 1; i <= table.get_NumSF(); ++i) {
    // Modes beyond the table's capacity were never stored; they show as 0, as the getters say.
    const bool stored = i < TQS_MaxModes;
    out << std::setw(4) << i << ":  " << std::setw(9) << (stored ? frequencies[i] : 0.0) << "  "
        << std::setw(9) << table.get_NOF(i) << "  " << std::setw(9) << table.get_NOFID(i) << "   "
        << std::setw(9) << (stored ? factors[i] : 0.0) << "  " << std::setw(8)
        << table.get_ScaleFactor(i) << '\n';
  }
}

}  // namespace

ETQS_RetVal TQS_Solver2::BuildSummary1() {
  tqs::AtomicOutputFile out;
  if (ZN_OpenFile(mPathProvider->GetSummaryLogFile(), EZN_Append, out) != EZN_File_OK) {
    return ETQS_Summary_Error;
  }
  try {
    out << "\n\nSummary Frequencies data:\n"
        << "==============================\n"
        << tqs::files::kSummaryModeCount << mFrequency.get_NumSF() << "\n\n";
  } catch (...) {
    ZN_CloseFile(out);
    // Thrown by pointer: the host catches std::exception* and deletes it.
    throw new std::runtime_error("BuildSummary1 exception");
  }
  ZN_CloseFile(out);
  return ETQS_No_Error;
}

ETQS_RetVal TQS_Solver2::BuildSummary2(int& numEquations) {
  tqs::AtomicOutputFile out;
  if (ZN_OpenFile(mPathProvider->GetSummaryLogFile(), EZN_Append, out) != EZN_File_OK) {
    return ETQS_Summary_Error;
  }
  try {
    WriteModeTable(out, mFrequency);

    int high = 0;
    int medium = 0;
    int low = 0;
    for (const ZNS_Obj* o : mFailedParts) {
      switch (static_cast<const TQS_FailedPart*>(o)->GetSevirity()) {
        case ETQS_Failure:
          ++high;
          break;
        case ETQS_HS_Failure:
          ++medium;
          break;
        case ETQS_LS_Failure:
          ++low;
          break;
        default:
          break;
      }
    }
    out << "\n\nSummary of components failures\n"
        << "==============================\n"
        << "High: " << high << '\n'
        << "Medium:      " << medium << '\n'
        << "low:       " << low << "\n\n\n";
    if (high + medium + low == 0) out << " No failed parts!\n";
    for (const ZNS_Obj* o : mFailedParts) out << *static_cast<const TQS_FailedPart*>(o) << '\n';

    out << "\nSummary of Solver parameters\n"
        << "==============================\n";
    if (mConfig.get_TMA() == ETQS_TMA_Transition) {
      mDMA->PrintParameters(out);
    } else {
      mSMA->PrintParameters(out);
    }
    out << "\nSummary of execution data\n"
        << "==============================\n"
        << "Number of Equations: " << numEquations << '\n'
        << "Number of components: " << mComponents.entries() << "\n\n";
  } catch (...) {
    ZN_CloseFile(out);
    throw new std::runtime_error("BuildSummary2 : exception");
  }
  ZN_CloseFile(out);
  return ETQS_No_Error;
}
