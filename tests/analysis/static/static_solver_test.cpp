// The static check: yield ratios graded into the failed-parts file, with its log entries.
#include "tqsolver/static_solver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_files.h"
#include "tqsolver/host.h"

namespace {

// One record of the input: "Part name is <refdes>", "max stress is <stress>", a separator line.
std::string Record(const std::string& refdes, const std::string& stress) {
  return "Part name is " + refdes + "\nmax stress is " + stress + " MPa\n----------\n";
}

class StaticCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    TQS_ProcessSettings s;
    s.analysisDir = dir.str();
    TQS_SetProcessSettings(s);
  }

  // Runs the check over `input` and returns the output file.
  std::string Run(const std::string& input) {
    tqs_test::WriteFile(dir.file("TQ_PartData.log"), input);
    TQStaticSolver solver;
    solver.calculate(dir.str() + "/");
    return tqs_test::ReadFile(dir.file("FailedParts.txt"));
  }

  tqs_test::TempDir dir;
};

}  // namespace

TEST_F(StaticCheck, GradesByStrictThresholdsOnTheYieldRatio) {
  const std::string output =
      Run(Record("U1", "7.0") + Record("U2", "5.6") + Record("U3", "8") + Record("U4", "0.0") +
          Record("U5", "-2") + Record("U6", "6") + Record("U7", "1e10"));
  // 7/7 = 1 is not below 1.0: medium; 7/5.6 = 1.25 is not below 1.25: not written; 7/0 is
  // infinite and passes; a negative stress gives a negative ratio: high.
  EXPECT_EQ(output, R"(Part: U1 2
SP: 1 7 2


Part: U3 3
SP: 1 8 3


Part: U5 3
SP: 1 -2 3


Part: U6 2
SP: 1 6 2


Part: U7 3
SP: 1 1e+10 3


)");
}

TEST_F(StaticCheck, WritesTheLastPartWhateverTheInputsEnding) {
  const std::string expected = "Part: Q9 3\nSP: 1 12.5 3\n\n\n";
  EXPECT_EQ(Run("Part name is Q9\nmax stress is 12.5"), expected);
  EXPECT_EQ(Run("Part name is Q9\nmax stress is 12.5\n"), expected);
  EXPECT_EQ(Run("Part name is Q9\nmax stress is 12.5\n---"), expected);
  EXPECT_EQ(Run("Part name is Q9 max stress is 12.5 and more\n---\n\n\n"), expected);
}

TEST_F(StaticCheck, AnIncompleteOrUnreadableRecordEndsTheRunWithAWarningOnTheUngradedRecords) {
  std::vector<TQS_Diagnostic> diagnostics;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { diagnostics.push_back(d); });
  struct Case {
    std::string input;
    std::string output;
    std::string warning;
  };
  const std::vector<Case> cases = {
      {Record("U1", "9") + "Part name is U2\nmax stress", "Part: U1 3\nSP: 1 9 3\n\n\n",
       "4: the record of U2 cannot be read: it ends after 6 of its 8 words; the static check "
       "stops here and leaves 1 record ungraded: U2"},
      // U3 would fail high, and is never graded: the warning names it.
      {Record("U1", "9") + "a b c U2 d e f oops\nnext\n" + Record("U3", "9"),
       "Part: U1 3\nSP: 1 9 3\n\n\n",
       "4: the record of U2 cannot be read: its stress 'oops' is not a number; the static check "
       "stops here and leaves 2 records ungraded: U2, U3"},
      {Record("U1", "abc") + Record("U2", "9"), "",
       "1: the record of U1 cannot be read: its stress 'abc' is not a number; the static check "
       "stops here and leaves 2 records ungraded: U1, U2"},
      {Record("U1", "9") + "\n  Part\n", "Part: U1 3\nSP: 1 9 3\n\n\n",
       "5: a record cannot be read: it ends after 1 of its 8 words; the static check stops here "
       "and leaves 1 record ungraded"},
  };
  for (const Case& c : cases) {
    diagnostics.clear();
    EXPECT_EQ(Run(c.input), c.output) << c.input;
    // The check names the file as it joins it: the directory string and the name.
    EXPECT_EQ(tqs_test::DiagnosticLines(diagnostics, dir.str() + "/TQ_PartData.log"),
              std::vector<std::string>{c.warning})
        << c.input;
  }
  // Blank lines after the last record are no record: nothing to warn about.
  diagnostics.clear();
  EXPECT_EQ(Run(Record("U1", "9") + "\n\n  \n"), "Part: U1 3\nSP: 1 9 3\n\n\n");
  EXPECT_TRUE(diagnostics.empty());
  TQS_SetDiagnosticHandler({});
}

TEST_F(StaticCheck, AnEmptyOrMissingInputGivesAnEmptyOutput) {
  EXPECT_EQ(Run(""), "");
  TQStaticSolver solver;
  solver.calculate(dir.str() + "/none-");
  ASSERT_TRUE(tqs_test::FileExists(dir.file("none-FailedParts.txt")));
  EXPECT_EQ(tqs_test::ReadFile(dir.file("none-FailedParts.txt")), "");
  // An output that cannot be created: the run goes on and leaves nothing behind.
  solver.calculate(dir.str() + "/missing/");
  EXPECT_FALSE(tqs_test::FileExists(dir.file("missing")));
}

TEST_F(StaticCheck, JoinsDirectoryAndNamesWithoutASeparator) {
  tqs_test::WriteFile(dir.file("pre-TQ_PartData.log"), Record("U1", "9"));
  TQStaticSolver solver;
  solver.calculate(dir.str() + "/pre-");
  EXPECT_EQ(tqs_test::ReadFile(dir.file("pre-FailedParts.txt")), "Part: U1 3\nSP: 1 9 3\n\n\n");
}

TEST_F(StaticCheck, LogsStressAndRatioOfEveryGradedPart) {
  Run(Record("U1", "3.5") + Record("U2", "70"));
  EXPECT_EQ(tqs_test::ReadFile(dir.file("solver.log")),
            R"(TQStaticSlover :: DEFAULT_COMPONENT_YIELD/curComp->maxCompStress
3.5
2
TQStaticSlover :: DEFAULT_COMPONENT_YIELD2/curComp->maxCompStress
TQStaticSlover :: DEFAULT_COMPONENT_YIELD/curComp->maxCompStress
70
0.1
TQStaticSlover :: DEFAULT_COMPONENT_YIELD2/curComp->maxCompStress
)");
}

TEST_F(StaticCheck, KeepsLoggingWhenAnotherObjectDestroyedTheLogger) {
  tqs_test::WriteFile(dir.file("TQ_PartData.log"), Record("U1", "3.5"));
  TQStaticSolver first;
  { TQStaticSolver second; }
  first.calculate(dir.str() + "/");
  EXPECT_NE(tqs_test::ReadFile(dir.file("solver.log")).find("3.5\n2\n"), std::string::npos);
}
