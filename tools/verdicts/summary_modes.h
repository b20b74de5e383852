// Reading back, from the run summary log, the mode table and the analysis of its last run.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tqs::cli {

struct SummaryModes {
  // "# Frequencies: " of the last run.
  int numModes = 0;
  // The frequency column of that run's mode table, in row order; empty when the run stopped
  // before the table was written.
  std::vector<double> frequencies;
  // "stress" or "transition" by the run's parameter block; empty when it has none.
  std::string analysis;
  // The method settings the run's parameter block names (only a run that chose other than the
  // standard analysis names any), as Verdicts::methods holds them.
  std::vector<std::pair<std::string, std::string>> methods;
};

// The log is appended to by every run, so only the section after its last "# Frequencies: "
// line counts, unless that run did not finish (its section has no parameter block): then the
// last finished run's section, which wrote the failed-parts file, counts. Empty when the file
// cannot be opened or holds no such line.
std::optional<SummaryModes> ReadSummaryModes(const std::string& path);

}  // namespace tqs::cli
