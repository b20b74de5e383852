// The progress display: a few lines when stderr is not a terminal, a bar redrawn in place when it
// is.
#include "tqs/progress_display.h"

#include <gtest/gtest.h>

#include <sstream>

#include "text/progress_stages.h"

using tqs::cli::ProgressDisplay;

namespace {

// Stage reports without a count leave done and total at 0. The plain display then prints the
// stage's name and no percentage.
TQS_Progress At(std::string_view stage, long long done = 0, long long total = 0) {
  TQS_Progress p;
  p.stage = std::string(stage);
  p.done = done;
  p.total = total;
  return p;
}

// The reports of a small run, in the order a run gives them.
void FeedRun(ProgressDisplay& display) {
  namespace stage = tqs::stage;
  display.Update(At(stage::kPreflight));
  display.Update(At(stage::kReadingParts));
  display.Update(At(stage::kReadingParts, 12, 12));
  // 1001 reports go in, but PlainLines expects five lines for them: the name at n = 0 and one line
  // at each quarter.
  for (long long n = 0; n <= 1000; ++n) display.Update(At(stage::kTraversingNodes, n, 1000));
  // Starting at 1 makes the stage's first report carry a count already, so it has to give both the
  // name line and the 33% line.
  for (long long m = 1; m <= 3; ++m) display.Update(At(stage::kReadingMode, m, 3));
  display.Update(At(stage::kGrading));
  display.Update(At(stage::kWriting));
}

}  // namespace

TEST(ProgressDisplay, PlainLinesNameEachStageAndAFewPercentages) {
  std::ostringstream err;
  {
    // The display lives in its own block so that its destructor has run before the text is
    // compared.
    ProgressDisplay display(err, ProgressDisplay::Mode::Lines);
    FeedRun(display);
  }
  // Percentages are cut, not rounded: 2 of 3 is 66.7 and shows as 66%.
  EXPECT_EQ(err.str(), R"(tqs: preflight
tqs: reading parts
tqs: reading parts: 100% (12 of 12)
tqs: traversing nodes
tqs: traversing nodes: 25% (250 of 1000)
tqs: traversing nodes: 50% (500 of 1000)
tqs: traversing nodes: 75% (750 of 1000)
tqs: traversing nodes: 100% (1000 of 1000)
tqs: reading mode
tqs: reading mode: 33% (1 of 3)
tqs: reading mode: 66% (2 of 3)
tqs: reading mode: 100% (3 of 3)
tqs: grading
tqs: writing
)");
}

TEST(ProgressDisplay, BarIsRedrawnInPlaceAndErasedAtTheEnd) {
  std::ostringstream err;
  {
    ProgressDisplay display(err, ProgressDisplay::Mode::Bar);
    display.Update(At(tqs::stage::kPreflight));
    display.Update(At(tqs::stage::kTraversingNodes, 1, 2));
    // The same report again must write nothing, so the expected text holds the bar once.
    display.Update(At(tqs::stage::kTraversingNodes, 1, 2));
    display.Update(At(tqs::stage::kGrading));
  }
  const std::string bar = "tqs: traversing nodes [###############...............]  50%";
  // A shorter line is padded to cover the longer one before it. "tqs: grading" has 12 characters,
  // so bar.size() - 12 spaces follow it, and the destructor wipes those 12 and returns the cursor.
  const std::string expected = "\rtqs: preflight" + std::string("\r") + bar + "\rtqs: grading" +
                               std::string(bar.size() - 12, ' ') + "\r" + std::string(12, ' ') +
                               "\r";
  EXPECT_EQ(err.str(), expected);
}

TEST(ProgressDisplay, MessagesClearTheBarAndRestoreIt) {
  std::ostringstream err;
  ProgressDisplay display(err, ProgressDisplay::Mode::Bar);
  display.Update(At(tqs::stage::kGrading));
  display.Message("tqs: warning: bbox.txt:3: bad line");
  // Compared while the display is still alive, so the text ends with the redrawn line and not with
  // the final erasure.
  EXPECT_EQ(err.str(),
            "\rtqs: grading\r            \rtqs: warning: bbox.txt:3: bad line\n"
            "\rtqs: grading");
}

TEST(ProgressDisplay, QuietShowsNothingButMessages) {
  std::ostringstream err;
  {
    ProgressDisplay display(err, ProgressDisplay::Mode::Off);
    FeedRun(display);
    display.Message("tqs: warning: x: y");
  }
  EXPECT_EQ(err.str(), "tqs: warning: x: y\n");
}

TEST(ProgressDisplay, ChoosesLinesForAStreamThatIsNotTheTerminal) {
  std::ostringstream err;
  // A string stream is no terminal, so it gets lines; the second argument set to true turns
  // progress off.
  EXPECT_EQ(tqs::cli::ChooseProgressMode(err, false), ProgressDisplay::Mode::Lines);
  EXPECT_EQ(tqs::cli::ChooseProgressMode(err, true), ProgressDisplay::Mode::Off);
}
