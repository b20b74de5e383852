// The run summary log of an analysis directory read back with the library's own reader, for tools
// and hosts that show, draw or report an earlier run: its mode table, the analysis that ran and
// the method settings it names. Every run appends its section to the log; the library writes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tqsolver/export.h"

inline constexpr std::string_view TQS_SummaryLogFileName = "summary.log";
inline bool TQS_IsSummaryLogFileName(std::string_view name) {
  return name == TQS_SummaryLogFileName;
}

// One run's section of the log.
struct TQS_SummaryRun {
  // "# Frequencies: " of the run.
  int numModes = 0;
  // The frequency column of its mode table, in row order; empty when the run stopped before the
  // table was written.
  std::vector<double> frequencies;
  // "stress" or "transition" by the run's parameter block; empty when it has none.
  std::string analysis;
  // The method settings its parameter block names, as (setting, value): ("tilt_plane", "fit"),
  // ("stress_measure", "footprint-mean"), ("node_owner", "mesh"). Only a run that chose other
  // than the standard analysis names any.
  std::vector<std::pair<std::string, std::string>> methods;
  // Its verdict records, the "Part: " and "SF: " lines, as the failed-parts file holds them: the
  // verdicts of an earlier run, whose failed-parts file a later run replaced.
  std::string partRecords;
};

// The section of the last run that finished (its parameter block written), which is the run the
// failed-parts file is of: the section after the last "# Frequencies: " line, unless that run did
// not finish, and then the last finished one; the unfinished last section when none finished.
// Pure: nothing is written or reported. Empty when the file cannot be opened or read to its end,
// or holds no section.
[[nodiscard]] TQS_API std::optional<TQS_SummaryRun> TQS_ReadSummaryLog(const std::string& path);

// Every run's section of the log, in the log's order, finished or not. Pure, as above. Empty when
// the file cannot be opened or read to its end.
[[nodiscard]] TQS_API std::optional<std::vector<TQS_SummaryRun>> TQS_ReadSummaryLogRuns(
    const std::string& path);
