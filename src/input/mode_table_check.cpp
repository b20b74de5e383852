// Findings about the results file's mode table: no mode at all, modes out of order or missing,
// negative frequencies and a file cut inside its last line.
#include "input/mode_table_check.h"

#include <string>

#include "text/diagnostics.h"
#include "text/line_reader.h"

namespace tqs {
namespace {

// Notes each stored frequency line and the first odd dashed line as the results file is read, and
// turns what it finds into warnings, with no status returned. Stored and DashedLine take their
// line number from the shared reader, so each must be called while its line is still the current
// one. Finish belongs after the last line, because it compares the notes with the final mode count
// and frequency table.
constexpr int kListedModes = 10;

// Why a results file yields no mode, by the zone its reading ended in.
const char* NoModeReason(ResultsZone zone) {
  switch (zone) {
    case ResultsZone::BeforeEquations:
      return "no line begins with 'Number of equations', and the mode table is looked for only "
             "after it";
    case ResultsZone::BeforeFrequencies:
      return "fewer than two separator lines of 22 hyphens follow the equations line";
    case ResultsZone::Frequencies:
      // Leaves the switch for the return below, the reason that fits once both separators were
      // found.
      break;
  }
  return "no readable frequency line follows the second separator line";
}

}  // namespace

ModeTableCheck::ModeTableCheck(const LineReader& reader) : reader_(reader) {}

// The mode indexes stored_ unchecked, so the caller must pass one below TQS_MaxModes. Modes count
// from 1, as lastMode_ uses 0 for no line yet.
void ModeTableCheck::Stored(int mode, double frequency) {
  const long line = reader_.LineNumber();
  // A repeated mode is reported too, as it does not ascend.
  if (lastMode_ != 0 && mode <= lastMode_) {
    ReportWarning(reader_.Path(), line,
                  "mode " + std::to_string(mode) + " follows mode " + std::to_string(lastMode_) +
                      ": the modes must ascend, since the last frequency line decides how many "
                      "modes are judged");
  }
  if (frequency < 0) {
    ReportWarning(reader_.Path(), line,
                  "the frequency " + NumberText(frequency) + " of mode " + std::to_string(mode) +
                      " is negative, which no vibration mode has; the verdicts report it as read");
  }
  stored_[static_cast<std::size_t>(mode)] = true;
  lastMode_ = mode;
  lastStoredLine_ = line;
  // Differs from lastMode_ once modes run out of order: after 1, 2, 5, 3 the highest is 5 and the
  // last 3. A repeat of the highest keeps its first line.
  if (mode > highestMode_) {
    highestMode_ = mode;
    highestModeLine_ = line;
  }
}

void ModeTableCheck::DashedLine(std::size_t hyphens) {
  if (dashedLine_ != 0) return;
  dashedLine_ = reader_.LineNumber();
  dashedHyphens_ = hyphens;
}

void ModeTableCheck::Finish(ResultsZone zone, int numModes, const double* frequencies) const {
  const std::string& path = reader_.Path();
  if (reader_.LastLineUnterminated()) {
    std::string message = "the last line has no line end: the file may have been cut short";
    if (lastStoredLine_ == reader_.LineNumber()) {
      message += ", and the frequency " + NumberText(frequencies[lastMode_]) + " of mode " +
                 std::to_string(lastMode_) + " may be incomplete";
    }
    ReportWarning(path, reader_.LineNumber(), message);
  }
  // Must come before the general case below, which would report too few separators without
  // pointing at the dashed line.
  if (numModes == 0 && zone == ResultsZone::BeforeFrequencies && dashedLine_ != 0) {
    // A table drawn with separators of another length: its modes are all there, unread.
    ReportWarning(path, dashedLine_,
                  "the results file holds no mode: this line of " + std::to_string(dashedHyphens_) +
                      " hyphens is not a separator line, whose first word is exactly 22 "
                      "hyphens, and the mode table is read only after the second separator "
                      "line; no part is judged, and the run reports no failed part");
    return;
  }
  if (numModes == 0) {
    ReportWarning(path, 0,
                  std::string("the results file holds no mode: ") + NoModeReason(zone) +
                      "; no part is judged, and the run reports no failed part");
    return;
  }
  if (highestMode_ > numModes) {
    ReportWarning(path, highestModeLine_,
                  "mode " + std::to_string(highestMode_) +
                      " is not judged: the last frequency "
                      "line names mode " +
                      std::to_string(numModes) + ", which sets the number of modes");
  }
  std::string missing;
  int count = 0;
  // One nonzero frequency among the missing modes, even one past the ten listed, changes the
  // wording for them all.
  bool allZero = true;
  for (int mode = 1; mode <= numModes; ++mode) {
    if (stored_[static_cast<std::size_t>(mode)]) continue;
    if (frequencies[mode] != 0) allZero = false;
    // Counting goes on after the list is full: with 12 missing, ten are named and "and 2 more"
    // follows.
    if (++count <= kListedModes) missing += (count > 1 ? ", " : "") + std::to_string(mode);
  }
  if (count == 0) return;
  if (count > kListedModes) missing += " and " + std::to_string(count - kListedModes) + " more";
  ReportWarning(path, 0,
                std::string(count == 1 ? "mode " : "modes ") + missing +
                    (count == 1 ? " has" : " have") + " no readable frequency line but " +
                    (count == 1 ? "is" : "are") + " judged all the same, " +
                    (allZero ? "at 0 Hz" : "at the frequency an earlier reading left"));
}

}  // namespace tqs
