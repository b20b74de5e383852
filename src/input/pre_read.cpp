// Preflight of the analysis directory: the bounding-box files, the results file with the mode
// frequencies, the model file and the per-mode files of the chosen analysis.
#include "input/pre_read.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "input/mesh_survey.h"
#include "input/mode_table_check.h"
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

constexpr std::string_view kSeparator = "----------------------";
// The size ZNSearchFile is given for the path buffers it fills.
constexpr int kFoundSize = static_cast<int>(tqs::kPathSize);

// Empty when the file can be opened for reading, else the system's reason.
std::string OpenFailure(const char* path) {
  tqs::LineReader reader;
  return reader.Open(path) ? std::string() : reader.Failure();
}

// True when the line's first three words are "Number of equations".
bool IsEquationsLine(tqs::TextScanner& in) {
  return in.Word() == "Number" && in.Word() == "of" && in.Word() == "equations";
}

// True when the line's first word is exactly 22 hyphens.
bool IsSeparatorLine(tqs::TextScanner& in) { return in.Word() == kSeparator; }

// What is wrong with a frequency line whose mode number or frequency did not read, from the
// scanners standing before each field: the word that is there, or that the line ends early.
std::string UnreadableFrequencyLine(tqs::TextScanner modeField, tqs::TextScanner frequencyField) {
  if (const auto word = modeField.Word(); word && !tqs::TextScanner(*word).Int()) {
    return "the mode number '" + std::string(*word) + "' is not an integer; line skipped";
  }
  if (const auto word = frequencyField.Word(); word && !tqs::TextScanner(*word).Double()) {
    return "the frequency '" + std::string(*word) + "' is not a finite number; line skipped";
  }
  return "a frequency line needs a word, a mode number, a word and a frequency; line skipped";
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
  tqs::LineReader reader;
  if (path == nullptr || !reader.Open(path)) {
    tqs::ReportError(path == nullptr ? std::string(tqs::files::kResults) : std::string(path), 0,
                     "cannot open the results file: " + reader.Failure());
    return ETQS_Results_Error;
  }

  // The frequencies follow the second separator, and separators count only after the
  // equations line: text before it may well contain lines of hyphens.
  using Zone = tqs::ResultsZone;
  Zone zone = Zone::BeforeEquations;
  tqs::ModeTableCheck check(reader);
  int separators = 0;
  int lastMode = 0;
  std::string_view line;
  while (reader.Next(line) == tqs::LineReader::Status::Line) {
    if (line.empty()) continue;
    tqs::TextScanner in(line);
    switch (zone) {
      case Zone::BeforeEquations: {
        if (!IsEquationsLine(in)) break;
        zone = Zone::BeforeFrequencies;
        in.SkipWords(1);
        if (const auto n = in.Int()) {
          numEquations = *n;
        } else {
          tqs::ReportWarning(reader.Path(), reader.LineNumber(),
                             "the equations line holds no number of equations as its fifth word");
        }
        break;
      }
      case Zone::BeforeFrequencies:
        if (IsSeparatorLine(in) && ++separators == 2) zone = Zone::Frequencies;
        break;
      case Zone::Frequencies: {
        in.SkipWords(1);
        const tqs::TextScanner modeField = in;
        const auto mode = in.Int();
        in.SkipWords(1);
        const tqs::TextScanner frequencyField = in;
        const auto frequency = in.Double();
        if (!frequency) {
          tqs::ReportWarning(reader.Path(), reader.LineNumber(),
                             UnreadableFrequencyLine(modeField, frequencyField));
          break;
        }
        if (*mode < 1 || *mode >= TQS_MaxModes) {
          tqs::ReportWarning(reader.Path(), reader.LineNumber(),
                             "mode number " + std::to_string(*mode) + " is outside 1 to " +
                                 std::to_string(TQS_MaxModes - 1) + "; line skipped");
          break;
        }
        mFrequency->set_SF(*mode, *frequency);
        check.Stored(*mode, *frequency);
        lastMode = *mode;
        break;
      }
    }
  }
  if (reader.Failed()) {
    // The modes after the failure exist, unread: a shorter mode table would change verdicts.
    tqs::ReportError(
        reader.Path(), reader.LineNumber(),
        "cannot read the results file to its end: " + reader.Failure() + "; the run stops");
    return ETQS_Results_Error;
  }
  mFrequency->set_NumSF(lastMode);
  double frequencies[TQS_MaxModes];
  mFrequency->get_SFrequencies(frequencies);
  check.Finish(zone, lastMode, frequencies);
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
