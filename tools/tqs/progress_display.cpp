// The progress display of tqs.
#include "tqs/progress_display.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <ostream>

namespace tqs::cli {

namespace {

// Shows the progress of a run as a bar redrawn in place or as separate lines. Update stores the
// latest stage and counts and decides whether anything new is worth showing; Draw builds the bar
// from that stored state, so Message can erase it, print a line and bring it back. The width last
// drawn links Draw and Erase: zero means that no bar is on the screen.
constexpr int kBarWidth = 30;

// Gives -1 when there is no total to measure against, otherwise 0 to 100, rounded down: 2 of 3 is
// 66, and 100 appears only once done reaches total.
int Percent(long long done, long long total) {
  if (total <= 0) return -1;
  if (done <= 0) return 0;
  if (done >= total) return 100;
  return static_cast<int>(static_cast<double>(done) * 100.0 / static_cast<double>(total));
}

}  // namespace

ProgressDisplay::ProgressDisplay(std::ostream& err, Mode mode) : err_(err), mode_(mode) {}

ProgressDisplay::~ProgressDisplay() { Finish(); }

void ProgressDisplay::Update(const TQS_Progress& progress) {
  if (mode_ == Mode::Off) return;
  const bool newStage = progress.stage != stage_;
  if (newStage) {
    stage_ = progress.stage;
    shown_ = -1;
  }
  done_ = progress.done;
  total_ = progress.total;
  const int percent = Percent(done_, total_);

  if (mode_ == Mode::Bar) {
    // Redrawing only when the figure changes keeps a traversal of millions of nodes cheap.
    if (newStage || percent != shown_) {
      shown_ = percent;
      Draw();
    }
    return;
  }

  if (newStage) err_ << "tqs: " << stage_ << '\n';
  // Rounds down to whole quarters: 24% is 0, 60% is 2, 100% is 4. A jump from 10% to 80% prints a
  // single line, for quarter 3, and quarter 0 prints none because the stage line has just been
  // written.
  const int quarter = percent < 0 ? -1 : percent / 25;
  if (quarter > 0 && quarter > shown_) {
    err_ << "tqs: " << stage_ << ": " << percent << "% (" << done_ << " of " << total_ << ")\n";
  }
  if (quarter > shown_) shown_ = quarter;
}

void ProgressDisplay::Draw() {
  std::string line = "tqs: " + stage_;
  if (total_ > 0) {
    const int percent = Percent(done_, total_);
    // At 45% this is 45 * 30 / 100 = 13 filled cells, leaving 17 dots.
    const int filled = percent * kBarWidth / 100;
    line += " [" + std::string(static_cast<std::size_t>(filled), '#') +
            std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] ";
    const std::string figure = std::to_string(percent) + "%";
    // Pads the figure to four characters so that the bar keeps its length from 0% to 100%. Percent
    // never exceeds 100, so the unsigned subtraction cannot wrap.
    line += std::string(4 - figure.size(), ' ') + figure;
  }
  // Measured before the blanks are added, so that drawn_ holds the width of the text itself and
  // not of its padding.
  const std::size_t width = line.size();
  // Blanks over whatever the previous, longer bar left on the line.
  if (width < drawn_) line += std::string(drawn_ - width, ' ');
  err_ << '\r' << line << std::flush;
  drawn_ = width;
}

void ProgressDisplay::Erase() {
  if (drawn_ == 0) return;
  err_ << '\r' << std::string(drawn_, ' ') << '\r' << std::flush;
  drawn_ = 0;
}

void ProgressDisplay::Message(std::string_view line) {
  // Has to be read before Erase, which sets drawn_ to 0.
  const bool redraw = drawn_ > 0;
  Erase();
  err_ << line << '\n';
  if (redraw) Draw();
}

void ProgressDisplay::Finish() {
  if (mode_ == Mode::Bar) Erase();
}

ProgressDisplay::Mode ChooseProgressMode(const std::ostream& err, bool quiet) {
  if (quiet) return ProgressDisplay::Mode::Off;
  if (&err == &std::cerr && ::isatty(STDERR_FILENO) != 0) return ProgressDisplay::Mode::Bar;
  return ProgressDisplay::Mode::Lines;
}

}  // namespace tqs::cli
