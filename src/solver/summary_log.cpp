// The run summary log: the mode table, the verdicts, the parameters of the analysis that ran and
// the run's figures, appended in two halves around the analysis.
#include <iomanip>
#include <ostream>

#include "platform/process_settings.h"
#include "solver/run.h"
#include "text/analysis_files.h"
#include "text/files.h"
#include "tqsolver/failed_part.h"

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

namespace tqs {

ETQS_RetVal Run::WriteSummaryStart() {
  tqs::AtomicOutputFile out;
  if (ZN_OpenFile(mSettings->GetSummaryLogFile(), EZN_Append, out) != EZN_File_OK) {
    return ETQS_Summary_Error;
  }
  try {
    out << "\n\nSummary Frequencies data:\n"
        << "==============================\n"
        << tqs::files::kSummaryModeCount << mFrequency.get_NumSF() << "\n\n";
  } catch (...) {
    ZN_CloseFile(out);
    throw SummaryLogError("BuildSummary1 exception");
  }
  ZN_CloseFile(out);
  return ETQS_No_Error;
}

ETQS_RetVal Run::WriteSummaryEnd(int numEquations) {
  tqs::AtomicOutputFile out;
  if (ZN_OpenFile(mSettings->GetSummaryLogFile(), EZN_Append, out) != EZN_File_OK) {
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
    mAnalysis->PrintParameters(out);
    out << "\nSummary of execution data\n"
        << "==============================\n"
        << "Number of Equations: " << numEquations << '\n'
        << "Number of components: " << mComponents.entries() << "\n\n";
  } catch (...) {
    ZN_CloseFile(out);
    throw SummaryLogError("BuildSummary2 : exception");
  }
  ZN_CloseFile(out);
  return ETQS_No_Error;
}

}  // namespace tqs
