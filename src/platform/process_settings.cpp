// Process-wide settings with their derived default paths, and the path provider over them.
#include "platform/process_settings.h"

#include <algorithm>

#include "text/analysis_files.h"
#include "text/files.h"
#include "text/native_file.h"

namespace {

TQS_ProcessSettings& Stored() {
  static TQS_ProcessSettings settings;
  return settings;
}

void FillDefault(std::string& path, const std::string& dir, std::string_view name) {
  if (path.empty()) path = tqs::JoinPath(dir, name);
}

}  // namespace

void TQS_SetProcessSettings(const TQS_ProcessSettings& settings) { Stored() = settings; }

TQS_ProcessSettings TQS_GetProcessSettings() {
  TQS_ProcessSettings s = Stored();
  if (s.analysisDir.empty()) s.analysisDir.assign(1, '.');
  FillDefault(s.bboxFile, s.analysisDir, tqs::files::kBBox);
  FillDefault(s.simplifiedBBoxFile, s.analysisDir, tqs::files::kSimplifiedBBox);
  FillDefault(s.summaryLog, s.analysisDir, tqs::files::kSummaryLog);
  FillDefault(s.failedPartsFile, s.analysisDir, tqs::files::kFailedParts);
  FillDefault(s.logFile, s.analysisDir, tqs::files::kSolverLog);
  return s;
}

ZNConfig::ZNConfig(ZNLibraryManagerConfig* /*manager*/) : settings_(TQS_GetProcessSettings()) {}

ZNConfig::~ZNConfig() = default;

double ZNConfig::GetSolverEpsilon() const { return settings_.solverEpsilon; }
const char* ZNConfig::GetFEADirPath() const { return settings_.analysisDir.c_str(); }
const char* ZNConfig::GetBoundaryBoxFile(bool simplified) const {
  return simplified ? settings_.simplifiedBBoxFile.c_str() : settings_.bboxFile.c_str();
}
const char* ZNConfig::GetSummaryLogFile() const { return settings_.summaryLog.c_str(); }
const char* ZNConfig::GetFailedPartsFilePath() const { return settings_.failedPartsFile.c_str(); }
const char* ZNConfig::GetParametersFilePath() const { return settings_.parametersFile.c_str(); }
const char* ZNConfig::GetLogFilePath() const { return settings_.logFile.c_str(); }
unsigned ZNConfig::GetReaderThreads() const {
  // Every reader thread holds a file's buffer and what it has parsed ahead, so the count is
  // bounded to keep a run's memory bounded; beyond it the reading is bound by the memory's
  // bandwidth anyway.
  constexpr unsigned kMostReaderThreads = 16;
  const unsigned wanted =
      settings_.threads != 0 ? settings_.threads : tqs::native::UsableProcessors();
  return std::clamp(wanted, 1u, kMostReaderThreads);
}
