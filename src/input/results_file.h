// The results file ("results.qslv"): the run's one reader of it, on an explicit path, and the
// writer's text (TQS_ResultsFileText, tqsolver/results_file.h) that an importer writes it with.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "tqsolver/types.h"

namespace tqs {

// What a run takes from the results file.
struct ResultsTable {
  // The fifth word of the equations line, when it reads.
  std::optional<int> equations;
  // The frequency table by mode number: the caller's (an earlier reading's) before the reading,
  // with every frequency line read stored into it.
  std::array<double, TQS_MaxModes> frequencies{};
  // The mode of the last frequency line read, which sets the number of modes.
  int modes = 0;
};

// Reads the file at `path` into `table` by the file's three zones (the text before the equations
// line, the text up to the second separator line, the frequency lines), reporting what it finds
// wrong on the diagnostics channel as warnings; it reads no process setting and writes nothing.
// False when the file cannot be opened or read to its end, with an error reported: the table then
// holds what was read before, and its number of modes is not set.
[[nodiscard]] bool ReadResultsFile(const std::string& path, ResultsTable& table);

}  // namespace tqs
