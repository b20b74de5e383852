// Every part's status of an earlier run, recovered without calculating from the files it wrote.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "verdicts/part_status.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

// Where an earlier run left what tells each part's status.
struct StatusSources {
  std::string bboxFile;     // every part, in file order
  std::string summaryLog;   // which analysis ran last
  std::string partDataDir;  // the directory of that analysis's part data log
  // "stress" or "transition": the analysis whose part data log tells, for an earlier run of it;
  // empty: the analysis of the summary log's last run.
  std::string analysis = {};
};

// The default names inside `dir`.
StatusSources DefaultStatusSources(const std::string& dir);

struct RecoveredStatuses {
  std::optional<PartStatusList> statuses;
  // Why there are none: the file that is missing or tells nothing, and what it means.
  std::string file;
  std::string why;
};

// The summary log names the last run's analysis; that analysis's part data log holds one block
// per part it examined: a part of the bounding-box file without a block was below the height
// limit, and a block tells the grading flag, whether any node carried a stress (stress
// analysis) or the result vertices found (transition analysis). `failed`, the verdicts of the
// failed-parts file, give which parts failed and how badly.
RecoveredStatuses RecoverStatuses(const StatusSources& sources,
                                  const std::vector<PartVerdict>& failed);

}  // namespace tqs::cli
