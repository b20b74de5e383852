// Preflight of the analysis directory: the bounding-box files, the results file with the mode
// frequencies, the model file and the per-mode files of the chosen analysis.
#include "input/pre_read.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "input/mesh_survey.h"
#include "input/results_file.h"
#include "platform/process_settings.h"
#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "text/line_reader.h"
#include "text/strings.h"
#include "text/text_scanner.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"

namespace {

// The size ZNSearchFile is given for the path buffers it fills.
constexpr int kFoundSize = static_cast<int>(tqs::kPathSize);

// Empty when the file can be opened for reading, else the system's reason.
std::string OpenFailure(const char* path) {
  tqs::LineReader reader;
  return reader.Open(path) ? std::string() : reader.Failure();
}

}  // namespace

TQS_PreRead::TQS_PreRead(TQS_Frequency* freq, TQS_Config* config)
    : mConfig(config),
      mPathProvider(std::make_unique<ZNConfig>(nullptr)),
      mFrequency(freq),
      mModelFile{} {}

TQS_PreRead::~TQS_PreRead() { mConfig = nullptr; }

ETQS_RetVal TQS_PreRead::Verify(int& numEquations, const tqs::ModeFiles& modeFiles) {
  // Every file would be reported missing one by one; the host should learn the one cause.
  const char* dir = mPathProvider->GetFEADirPath();
  std::error_code error;
  if (!std::filesystem::is_directory(dir, error)) {
    tqs::ReportError(dir, 0,
                     "the analysis directory does not exist or is not a directory; the run "
                     "stops at the first input it cannot find");
  }
  const ETQS_RetVal rc = CheckBBoxFiles();
  if (rc != ETQS_No_Error) return rc;
  return CheckResults(numEquations, modeFiles);
}

ETQS_RetVal TQS_PreRead::CheckBBoxFiles() {
  for (const bool simplified : {false, true}) {
    const char* path = mPathProvider->GetBoundaryBoxFile(simplified);
    if (const std::string failure = OpenFailure(path); !failure.empty()) {
      tqs::ReportError(path, 0,
                       std::string(simplified ? "cannot open the simplified bounding-box file: "
                                              : "cannot open the bounding-box file: ") +
                           failure);
      return ETQS_BBox_Error;
    }
  }
  return ETQS_No_Error;
}

ETQS_RetVal TQS_PreRead::CheckResults(int& numEquations, const tqs::ModeFiles& modeFiles) {
  const char* dir = mPathProvider->GetFEADirPath();
  char found[tqs::kPathSize] = {};
  if (ZNSearchFile(std::string(tqs::files::kResults).c_str(), dir, found, kFoundSize) != 0) {
    tqs::ReportError(tqs::JoinPath(dir, tqs::files::kResults), 0, "the results file is missing");
    return ETQS_Results_Error;
  }
  const ETQS_RetVal rc = ReadResults(found, numEquations);
  if (rc != ETQS_No_Error) return rc;
  if (ZNSearchFile(std::string(tqs::files::kModel).c_str(), dir, mModelFile, kFoundSize) != 0) {
    tqs::ReportError(tqs::JoinPath(dir, tqs::files::kModel), 0, "the model file is missing");
    return ETQS_Model_Error;
  }
  return CheckModeFiles(dir, modeFiles);
}

ETQS_RetVal TQS_PreRead::ReadResults(const char* path, int& numEquations) {
  if (path == nullptr) {
    tqs::ReportError(tqs::files::kResults, 0, "cannot open the results file: no path");
    return ETQS_Results_Error;
  }
  tqs::ResultsTable table;
  mFrequency->get_SFrequencies(table.frequencies.data());
  const bool read = tqs::ReadResultsFile(path, table);
  // What was read before a failure stays in the table, as it did when the lines were stored one
  // by one; the number of modes only after a whole reading.
  if (table.equations) numEquations = *table.equations;
  for (int mode = 1; mode < TQS_MaxModes; ++mode) {
    mFrequency->set_SF(mode, table.frequencies[static_cast<std::size_t>(mode)]);
  }
  if (!read) return ETQS_Results_Error;
  mFrequency->set_NumSF(table.modes);
  return ETQS_No_Error;
}

ETQS_RetVal TQS_PreRead::CheckModeFiles(const char* dir, const tqs::ModeFiles& modeFiles) {
  if (modeFiles.name == nullptr) return ETQS_No_Error;
  const int modes = mFrequency->get_NumSF();
  for (int n = 1; n <= modes; ++n) {
    const std::string name = modeFiles.name(n);
    char found[tqs::kPathSize];
    if (ZNSearchFile(name.c_str(), dir, found, kFoundSize) != 0) {
      // The preflight stops at the first missing file: it is the one to name.
      tqs::ReportError(tqs::JoinPath(dir, name), 0,
                       "the " + std::string(modeFiles.holds) + " result of mode " +
                           std::to_string(n) + " is missing");
      return ETQS_Mode_Results_Error;
    }
  }
  return ETQS_No_Error;
}
