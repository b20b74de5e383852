// How tqs prints the library's diagnostics, and that it stops listening when a command ends.
#include "tqs/diagnostics_printer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "text/diagnostics.h"
#include "text/progress_stages.h"

// A line number of 0 means the message concerns the whole file, so the second case expects the
// path with no ":0" after it. The other two cases show that the level changes nothing but the word
// after "tqs:".
TEST(DiagnosticsPrinter, NamesFileAndLine) {
  struct Case {
    TQS_Diagnostic::Level level;
    long line;
    const char* expected;
  };
  const Case cases[] = {
      {TQS_Diagnostic::Warning, 7, "tqs: warning: dir/bbox.txt:7: no outline"},
      {TQS_Diagnostic::Warning, 0, "tqs: warning: dir/bbox.txt: no outline"},
      {TQS_Diagnostic::Error, 12, "tqs: error: dir/bbox.txt:12: no outline"},
  };
  for (const Case& c : cases) {
    TQS_Diagnostic d;
    d.level = c.level;
    d.file = "dir/bbox.txt";
    d.line = c.line;
    d.message = "no outline";
    EXPECT_EQ(tqs::cli::FormatDiagnostic(d), c.expected);
  }
}

TEST(DiagnosticsPrinter, EscapesControlCharactersThatMessagesQuote) {
  TQS_Diagnostic d;
  // The level is left unset here and in the rest of this test, yet the expected text says
  // "warning", so a default diagnostic must be a warning.
  d.file = "dir/\x1b.txt";
  d.line = 3;
  d.message = "the designator 'U\x1b[2J' holds control characters";
  // The doubled backslashes stand for the four printable characters \x1b. A raw escape byte from a
  // file name or a quoted message would otherwise reach the terminal and act there, as ESC[2J
  // clears the screen.
  EXPECT_EQ(tqs::cli::FormatDiagnostic(d),
            "tqs: warning: dir/\\x1b.txt:3: the designator 'U\\x1b[2J' holds control characters");
}

TEST(DiagnosticsPrinter, PrintsOnlyWhileInstalled) {
  std::ostringstream err;
  TQS_Progress grading;
  grading.stage = std::string(tqs::stage::kGrading);
  {
    // The display is declared before the reporting object that refers to it, so it is destroyed
    // after it and outlives the listening.
    tqs::cli::ProgressDisplay display(err, tqs::cli::ProgressDisplay::Mode::Lines);
    tqs::cli::ScopedReporting reporting(display);
    tqs::ReportWarning("mine.txt", 3, "line too long");
    tqs::ReportError("other.txt", 0, "cannot open");
    TQS_ReportProgress(grading);
  }
  // Both objects are gone here. These two reports must add nothing to err, which still exists and
  // would show them.
  tqs::ReportWarning("late.txt", 1, "after the command");
  TQS_ReportProgress(grading);
  EXPECT_EQ(err.str(),
            "tqs: warning: mine.txt:3: line too long\n"
            "tqs: error: other.txt: cannot open\n"
            "tqs: grading\n");
}

TEST(DiagnosticsPrinter, CollectsLostOutputsOnceAndNamesThemInOneLine) {
  std::ostringstream err;
  std::vector<std::string> lost;
  {
    tqs::cli::ProgressDisplay display(err, tqs::cli::ProgressDisplay::Mode::Off);
    tqs::cli::ScopedReporting reporting(display);
    // An ordinary error goes in first to show that it is not collected: bbox.txt is missing from
    // the list expected below.
    tqs::ReportError("bbox.txt", 2, "not an output");
    for (const char* file :
         {"a.log", "b.log", "a.log", "c.log", "d.log", "e.log", "f.log", "g.log"}) {
      tqs::ReportOutputFailure(file, "not written: writing failed: No space left on device");
    }
    // The list is copied out while the reporting object is alive, because the checks run after its
    // scope has closed. a.log was reported twice and keeps the place of its first report.
    lost = reporting.lostOutputs();
  }
  EXPECT_EQ(lost, (std::vector<std::string>{"a.log", "b.log", "c.log", "d.log", "e.log", "f.log",
                                            "g.log"}));
  struct Case {
    std::size_t count;
    const char* line;
  };
  const Case cases[] = {
      {0, ""},
      {1, "tqs: error: an output was not written completely: a.log\n"},
      {2, "tqs: error: outputs were not written completely: a.log, b.log\n"},
      {7,
       "tqs: error: outputs were not written completely: a.log, b.log, c.log, d.log, e.log and "
       "2 more\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    // Each case takes the first count names of the seven. With 7, five are printed and the
    // remaining 7 - 5 = 2 are only counted.
    const std::vector<std::string> some(lost.begin(), lost.begin() + static_cast<long>(c.count));
    EXPECT_EQ(tqs::cli::ReportLostOutputs(some, out), c.count == 0 ? 0 : 73);
    EXPECT_EQ(out.str(), c.line);
  }
}
