// The results file's mode table checked as it is read: findings that change which modes are
// judged, or at what frequency, without failing the preflight.
#pragma once

#include <cstddef>
#include <vector>

#include "tqsolver/types.h"

namespace tqs {

class LineReader;

// Where the reading of the results file stands: the frequencies follow the second separator,
// and separators count only after the equations line.
enum class ResultsZone { BeforeEquations, BeforeFrequencies, Frequencies };

class ModeTableCheck {
 public:
  // `reader` reads the results file and outlives the check.
  explicit ModeTableCheck(const LineReader& reader);

  // A frequency line that was stored in the table.
  void Stored(int mode, double frequency);
  // A line before the frequencies whose first word is `hyphens` hyphens, but not the 22 of a
  // separator line.
  void DashedLine(std::size_t hyphens);
  // After the last line: the zone reached, and the table's 150 frequencies, whose number of
  // modes the last stored line decided.
  void Finish(ResultsZone zone, int numModes, const double* frequencies) const;

 private:
  const LineReader& reader_;
  std::vector<bool> stored_ = std::vector<bool>(TQS_MaxModes, false);
  int lastMode_ = 0;
  int highestMode_ = 0;
  long highestModeLine_ = 0;
  // The last line read held a stored frequency line.
  long lastStoredLine_ = 0;
  // The first dashed line that is no separator, and its hyphens.
  long dashedLine_ = 0;
  std::size_t dashedHyphens_ = 0;
};

}  // namespace tqs
