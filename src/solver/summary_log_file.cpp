// The run summary log read back: the section of the last finished run.
#include <string_view>

#include "text/analysis_files.h"
#include "text/line_reader.h"
#include "text/text_scanner.h"
#include "tqsolver/summary_log.h"

namespace {

// A mode row: the mode number, a colon, the frequency, then columns of no use here.
std::optional<double> RowFrequency(std::string_view line) {
  tqs::TextScanner in(line);
  if (!in.Int() || in.Char() != ':') return std::nullopt;
  return in.Double();
}

}  // namespace

std::optional<std::vector<TQS_SummaryRun>> TQS_ReadSummaryLogRuns(const std::string& path) {
  namespace files = tqs::files;
  tqs::LineReader reader;
  if (!reader.Open(path)) return std::nullopt;
  std::vector<TQS_SummaryRun> runs;
  bool inTable = false;
  std::string method;  // the setting whose value the next line holds
  std::string_view line;
  while (reader.Next(line) == tqs::LineReader::Status::Line) {
    if (line.starts_with(files::kSummaryModeCount)) {
      tqs::TextScanner in(line.substr(files::kSummaryModeCount.size()));
      runs.emplace_back();
      runs.back().numModes = in.Int().value_or(0);
      inTable = false;
      continue;
    }
    if (runs.empty()) continue;
    TQS_SummaryRun& last = runs.back();
    if (line == files::kSummaryModeTableHeader) {
      last.frequencies.clear();
      inTable = true;
      continue;
    }
    if (inTable) {
      if (const auto frequency = RowFrequency(line)) {
        last.frequencies.push_back(*frequency);
        continue;
      }
      inTable = false;
    }
    if (!method.empty()) {
      tqs::TextScanner in(line);
      if (const auto value = in.Word()) last.methods.emplace_back(method, std::string(*value));
      method.clear();
      continue;
    }
    if (line.starts_with("Part: ") || line.starts_with("SF: ")) {
      last.partRecords.append(line).push_back('\n');
    }
    if (line == files::kSummaryTiltPlane) method = "tilt_plane";
    if (line == files::kSummaryStressMeasure) method = "stress_measure";
    if (line == files::kSummaryNodeOwner) method = "node_owner";
    if (line == files::kSummaryStressParameters) last.analysis = "stress";
    if (line == files::kSummaryTransitionParameters) last.analysis = "transition";
  }
  // A log read only in part tells no run: an earlier section would be taken for the last.
  if (reader.Failed()) return std::nullopt;
  return runs;
}

std::optional<TQS_SummaryRun> TQS_ReadSummaryLog(const std::string& path) {
  const auto runs = TQS_ReadSummaryLogRuns(path);
  if (!runs || runs->empty()) return std::nullopt;
  // A run killed, or one that stopped on an input, leaves a section without a parameter block,
  // and the failed-parts file is still the last finished run's.
  if (runs->back().analysis.empty()) {
    for (auto it = runs->rbegin(); it != runs->rend(); ++it) {
      if (!it->analysis.empty()) return *it;
    }
  }
  return runs->back();
}
