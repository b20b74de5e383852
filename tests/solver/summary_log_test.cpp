// The run summary log: its first half, appended after what the file held, and the mode table.
#include <gtest/gtest.h>

#include <string>

#include "solver/solver_fixture.h"
#include "support/test_files.h"
#include "tqsolver/solver.h"

namespace {

// These tests run the tiny example and compare the text of its summary log. The log is appended
// to, never replaced, so each expectation is anchored by position: a prefix for what a run writes
// first, a suffix for its last section, and a search for what lies between. Parameters and input
// files have to be in place before the run, because the solver is constructed inside the helper
// that runs it.
constexpr const char* kSummary1OfTiny = R"(

Summary Frequencies data:
==============================
# Frequencies: 3

Index:  Frequency  MaxStress  MaxSNodeID  NormFactor  SFactor
)";

class SummaryLog : public tqs_test::SolverFixture {
 protected:
  // Runs the tiny example and returns its summary log.
  std::string Run() {
    // A new solver for each call, so a test may call this twice. The text returned is the whole
    // file, earlier runs included.
    TQS_Solver2 solver(1.6, settings.get());
    EXPECT_EQ(solver.Calculate(), ETQS_No_Error);
    ZNS_List parts;
    solver.GetParts(parts);
    Own(parts);
    return tqs_test::ReadFile(dir.file("summary.log"));
  }
};

}  // namespace

TEST_F(SummaryLog, FirstHalfIsAppendedAfterEarlierRuns) {
  CopyExample("tiny");
  dir.write("summary.log", "an earlier run\n");
  const std::string summary = Run();
  const std::string expected = std::string("an earlier run\n") + kSummary1OfTiny;
  EXPECT_EQ(summary.substr(0, expected.size()), expected);

  // A second run appends both of its halves after the first run's.
  const std::string twice = Run();
  // The first run's text has to survive unchanged, so its length is also the offset where the
  // second run's section starts.
  EXPECT_EQ(twice.substr(0, summary.size()), summary);
  EXPECT_EQ(twice.substr(summary.size(), std::string(kSummary1OfTiny).size()), kSummary1OfTiny);
}

TEST_F(SummaryLog, ModeRowsAreRightAlignedInTheirWidths) {
  CopyExample("tiny");
  // Written after the copy so that it replaces the example's results. The default stream precision
  // of six digits turns 10000000 into 1e+07, which is five characters like 287.9, so both rows get
  // the same six spaces of padding.
  dir.write("results.qslv", R"(Number of equations = 210
----------------------
----------------------
Mode 1 Freq 10000000
Mode 2 Freq 287.9
Mode 3 Freq 410.6
)");
  const std::string summary = Run();
  const std::string rows = R"(Index:  Frequency  MaxStress  MaxSNodeID  NormFactor  SFactor
   1:      1e+07        100        113           0         0
   2:      287.9        200        114           0         0
   3:      410.6         50        111           0         0


Summary of components failures
)";
  EXPECT_NE(summary.find(rows), std::string::npos) << summary;
}

TEST_F(SummaryLog, ARunWithoutFailuresSaysSo) {
  CopyExample("tiny");
  process.parametersFile = dir.file("parameters.txt");
  Apply();
  dir.write("parameters.txt", "Solver_CHL=100\n");
  const std::string summary = Run();
  // With a height limit of 100 no part is examined, so all three counts are zero and a sentence
  // takes the place of the part records.
  const std::string counts = R"(Summary of components failures
==============================
High: 0
Medium:      0
low:       0


 No failed parts!

Summary of Solver parameters
==============================
SMA parameters:
)";
  EXPECT_NE(summary.find(counts), std::string::npos) << summary;
  // The component count is still 4 because it covers the parts read, not those examined.
  const std::string execution = R"(
Summary of execution data
==============================
Number of Equations: 210
Number of components: 4

)";
  ASSERT_GE(summary.size(), execution.size());
  EXPECT_EQ(summary.substr(summary.size() - execution.size()), execution);
}

TEST_F(SummaryLog, ATableWithoutModesHasOnlyItsHeader) {
  CopyExample("tiny");
  // No mode lines at all: the run still succeeds, and the failures heading follows the column
  // header after two blank lines.
  dir.write("results.qslv", "Number of equations = 12\n");
  const std::string summary = Run();
  const std::string expected = R"(

Summary Frequencies data:
==============================
# Frequencies: 0

Index:  Frequency  MaxStress  MaxSNodeID  NormFactor  SFactor


Summary of components failures
)";
  EXPECT_EQ(summary.substr(0, expected.size()), expected);
}
