// TQS_ModeReader: the per-mode stress files of the stress analysis and displacement files of the
// transition analysis.
#include "input/mode_reader.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/point.h"
#include "platform/analysis_files.h"
#include "platform/diagnostics.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "platform/logger.h"
#include "platform/process_settings.h"
#include "platform/progress.h"
#include "platform/strings.h"
#include "platform/text_scanner.h"
#include "tqsolver/frequency.h"

namespace {

constexpr std::string_view kDisplacementHeader = "Displacements";

// A header reads as three words, three integers, the factor and a word; only the factor is used.
std::optional<double> ReadHeaderFactor(std::string_view line) {
  tqs::TextScanner in(line);
  in.SkipWords(3);
  in.Int();
  in.Int();
  in.Int();
  const auto factor = in.Double();
  if (!in.Word()) return std::nullopt;
  return factor;
}

// The word of a node line that is not a number, named by its field: a non-finite value such as
// "nan" is the likely cause, and more telling than a line of the wrong shape. Empty when every
// field present reads, so that the line merely ends early.
std::string UnreadableField(std::string_view line, std::initializer_list<const char*> numbers) {
  tqs::TextScanner in(line);
  const tqs::TextScanner before = in;
  if (!in.Int()) {
    tqs::TextScanner field = before;
    const auto word = field.Word();
    return word ? "the node id '" + std::string(*word) + "' is not an integer; line skipped"
                : std::string();
  }
  for (const char* name : numbers) {
    tqs::TextScanner field = in;
    if (in.Double()) continue;
    const auto word = field.Word();
    return word ? std::string("the ") + name + " '" + std::string(*word) +
                      "' is not a finite number; line skipped"
                : std::string();
  }
  return {};
}

}  // namespace

TQS_ModeReader::TQS_ModeReader(TQS_Frequency* freq, TQS_Config* config)
    : mConfig(config), mFrequency(freq), mLogger(ZNLogger::Init(nullptr)) {
  const ZNConfig provider(nullptr);
  mFEADir = provider.GetFEADirPath();
}

TQS_ModeReader::~TQS_ModeReader() = default;

void TQS_ModeReader::ReadStresses(tqs::StressRecordSink* sink) {
  // Taken afresh: a settings record constructed since this reader was may have destroyed the
  // logger taken at construction.
  mLogger = ZNLogger::Init(nullptr);
  const int modes = mFrequency->get_NumSF();
  for (int sfid = 1; sfid <= modes; ++sfid) {
    tqs::ReportProgress(tqs::stage::kReadingMode, sfid, modes);
    const std::string path = tqs::JoinPath(mFEADir, tqs::files::StressFileName(sfid));
    mLogger->Log("Read stress data from :", EZN_Log_Level1);
    mLogger->Log(path.c_str(), EZN_Log_Level1);
    if (ReadStressFile(sfid, path.c_str(), sink) != ETQS_No_Error) {
      tqs::ReportWarning(
          path, 0,
          "the stress file cannot be opened; mode " + std::to_string(sfid) + " has no stress data");
    }
  }
}

ETQS_RetVal TQS_ModeReader::ReadStressFile(int sfid, const char* path,
                                           tqs::StressRecordSink* sink) {
  tqs::LineReader reader;
  if (path == nullptr || !reader.Open(path)) return ETQS_Mode_File_Error;

  std::string_view line;
  reader.Next(line);  // the header
  double max = 0.0;
  int maxNode = 0;
  // A stress of the analysis is a von Mises stress, never negative: a file holding negative ones
  // was written from another quantity.
  long negatives = 0;
  double firstNegative = 0;
  long firstNegativeLine = 0;
  while (reader.Next(line) == tqs::LineReader::Status::Line) {
    if (line.empty()) continue;
    tqs::TextScanner in(line);
    const auto nodeId = in.Int();
    const auto stress = in.Double();
    if (!stress) {
      const std::string field = UnreadableField(line, {"stress"});
      tqs::ReportWarning(
          reader.Path(), reader.LineNumber(),
          field.empty() ? "the line holds no node id and stress; line skipped" : field);
      continue;
    }
    // The mode's peak is taken before the part's, over the nodes of examined parts only.
    if (!sink->TakeStress(sfid, *nodeId, *stress)) continue;
    if (*stress < 0 && negatives++ == 0) {
      firstNegative = *stress;
      firstNegativeLine = reader.LineNumber();
    }
    if (*stress > max) {
      max = *stress;
      maxNode = *nodeId;
    }
  }
  mFrequency->set_NOF(sfid, max, maxNode);
  if (negatives > 0) {
    tqs::ReportWarning(
        reader.Path(), firstNegativeLine,
        std::to_string(negatives) +
            (negatives == 1 ? " line of a part's node holds" : " lines of parts' nodes hold") +
            " a negative stress, the first " + tqs::NumberText(firstNegative) +
            " on this line; a von Mises stress is never negative, so the file may "
            "hold another quantity, and a negative stress never makes a peak");
  }
  reader.Close();
  sink->EndStressMode(sfid, reader.Path());
  return ETQS_No_Error;
}

void TQS_ModeReader::ReadDisplacements(tqs::DisplacementRecordSink* sink) {
  const int modes = mFrequency->get_NumSF();
  for (int sfid = 1; sfid <= modes; ++sfid) {
    tqs::ReportProgress(tqs::stage::kReadingMode, sfid, modes);
    const std::string path = tqs::JoinPath(mFEADir, tqs::files::DisplacementFileName(sfid));
    if (ReadDisplacementFile(sfid, path.c_str(), sink) != ETQS_No_Error) {
      tqs::ReportWarning(path, 0,
                         "the displacement file cannot be opened; mode " + std::to_string(sfid) +
                             " has no displacement data");
    }
  }
}

ETQS_RetVal TQS_ModeReader::ReadDisplacementFile(int sfid, const char* path,
                                                 tqs::DisplacementRecordSink* sink) {
  tqs::LineReader reader;
  if (path == nullptr || !reader.Open(path)) return ETQS_Mode_File_Error;

  // The scale factor is the largest absolute displacement component of the whole file; a file
  // without node lines has none, and the mode keeps the scale factor it had.
  std::optional<double> largest;
  TQS_Vertex displacement;
  std::string_view line;
  while (reader.Next(line) == tqs::LineReader::Status::Line) {
    if (line.empty()) continue;
    if (line.starts_with(kDisplacementHeader)) {
      if (const auto factor = ReadHeaderFactor(line)) {
        mFrequency->set_Factor(sfid, *factor);
      } else {
        tqs::ReportWarning(reader.Path(), reader.LineNumber(),
                           "the header needs three words, three integers, a factor and a word; "
                           "line skipped");
      }
      continue;
    }
    tqs::TextScanner in(line);
    const auto id = in.Int();
    const auto dx = in.Double();
    const auto dy = in.Double();
    const auto dz = in.Double();
    if (!dz) {
      const std::string field = UnreadableField(line, {"dx", "dy", "dz"});
      tqs::ReportWarning(reader.Path(), reader.LineNumber(),
                         field.empty() ? "the line is neither a header nor a node id with three "
                                         "displacements; line skipped"
                                       : field);
      continue;
    }
    for (const double component : {*dx, *dy, *dz}) {
      const double magnitude = std::fabs(component);
      if (!largest || magnitude > *largest) largest = magnitude;
    }
    displacement.Set(*id, *dx, *dy, *dz);
    sink->TakeDisplacement(sfid, displacement);
  }
  if (largest) mFrequency->set_ScaleFactor(sfid, *largest);
  sink->EndDisplacementMode(sfid, reader.Path());
  return ETQS_No_Error;
}
