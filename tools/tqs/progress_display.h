// Shows a run's progress on stderr: a bar redrawn in place on a terminal, a few lines otherwise.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "tqsolver/host.h"

namespace tqs::cli {

class ProgressDisplay {
 public:
  enum class Mode {
    Off,    // nothing (--quiet)
    Lines,  // a line when a stage starts, and one per quarter of a counted stage
    Bar,    // one line redrawn in place
  };

  ProgressDisplay(std::ostream& err, Mode mode);
  // Clears the bar.
  ~ProgressDisplay();
  ProgressDisplay(const ProgressDisplay&) = delete;
  ProgressDisplay& operator=(const ProgressDisplay&) = delete;

  void Update(const TQS_Progress& progress);
  // Prints a line of its own (a diagnostic) without mixing it into the bar.
  void Message(std::string_view line);
  // Removes the bar, so that whatever follows starts on a clean line.
  void Finish();

 private:
  void Draw();
  void Erase();

  std::ostream& err_;
  Mode mode_;
  std::string stage_;
  long long done_ = 0;
  long long total_ = 0;
  int shown_ = -1;         // the percentage (Bar) or quarter (Lines) last shown for the stage
  std::size_t drawn_ = 0;  // width of the bar on screen, 0 when none is
};

// Bar only when `err` is the process's stderr and that is a terminal; Off when quiet.
ProgressDisplay::Mode ChooseProgressMode(const std::ostream& err, bool quiet);

}  // namespace tqs::cli
