// Naming the file behind each failure code of a calculation.
#include "tqs/run_failure.h"

#include <filesystem>
#include <fstream>

#include "platform/files.h"
#include "tqsolver/types.h"

namespace tqs::cli {

namespace {

// Tests by really opening the file, so one that exists but may not be read fails too; the
// temporary stream closes it again at once.
bool CanRead(const std::string& path) { return std::ifstream(path).is_open(); }

// The error_code overload reports a failed lookup as false instead of throwing, so such a path
// counts as missing, as a directory does.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// One return code covers both files, so they are opened again here, in a fixed order. When neither
// opens, the message names bboxFile alone.
std::string BBoxFailure(const TQS_ProcessSettings& paths) {
  if (!CanRead(paths.bboxFile)) return paths.bboxFile + ": cannot open the bounding-box file";
  if (!CanRead(paths.simplifiedBBoxFile)) {
    return paths.simplifiedBBoxFile + ": cannot open the simplified bounding-box file";
  }
  // Both files open by now, so which one failed can no longer be told.
  return paths.bboxFile + ", " + paths.simplifiedBBoxFile +
         ": a bounding-box file could not be opened during the run";
}

// The preflight stops at the first missing mode file, so the first one missing now is the one.
std::string ModeFileFailure(const TQS_ProcessSettings& paths, const FrequencyTable& frequencies,
                            bool transition) {
  const char* extension = transition ? ".qdis" : ".qstr";
  // Modes count from 1 up to and including numSF: 3 modes without transition mean result-1.qstr to
  // result-3.qstr. With numSF at 0 the general message below is returned.
  for (int n = 1; n <= frequencies.numSF; ++n) {
    const std::string path = JoinPath(paths.analysisDir, "result-" + std::to_string(n) + extension);
    if (!IsFile(path)) {
      return path + ": the " + (transition ? "displacement" : "stress") + " result of mode " +
             std::to_string(n) + " is missing";
    }
  }
  return paths.analysisDir + ": a per-mode result file is missing";
}

}  // namespace

std::string ExplainFailure(int rc, const TQS_ProcessSettings& paths,
                           const FrequencyTable& frequencies, bool transition) {
  switch (rc) {
    case ETQS_Summary_Error:
      return paths.summaryLog + ": cannot open the run summary log for appending";
    case ETQS_BBox_Error:
      return BBoxFailure(paths);
    case ETQS_Model_Error:
      return JoinPath(paths.analysisDir, "model.qmod") + ": the model file is missing";
    case ETQS_Mode_File_Error:
      return paths.analysisDir + ": a per-mode result file cannot be opened";
    case ETQS_Results_Error:
      return JoinPath(paths.analysisDir, "results.qslv") +
             ": the results file is missing or cannot be opened";
    // The one code whose message depends on frequencies and transition.
    case ETQS_Mode_Results_Error:
      return ModeFileFailure(paths, frequencies, transition);
    default:
      return "the calculation failed with code " + std::to_string(rc);
  }
}

}  // namespace tqs::cli
