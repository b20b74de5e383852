// Whole runs of the stress analysis through the solver: the summary log and the failed-parts file.
#include <gtest/gtest.h>

#include <string>

#include "analysis/stress/example_run.h"
#include "support/test_files.h"
#include "tqsolver/solver.h"
#include "tqsolver/solver_config.h"

using tqs_test::ReadFile;
using tqs_test::TempDir;
using tqs_test::UseExampleCopy;
using tqs_test::Verdicts;

namespace {

// The parameter block and the execution figures of a stress run on the tiny example: three parts
// examined, four read.
constexpr const char* kSummaryTail =
    "Summary of Solver parameters\n"
    "==============================\n"
    "SMA parameters:\n"
    "\n"
    "   Component Height Limit: \n"
    "     TQS_CHL_Default = 1\n"
    "\n"
    "   Stress Mode Threat Weight Threshold - STHT:\n"
    "     TQS_STHT1 = 0.99\n"
    "     TQS_STHT2 = 0.97\n"
    "     TQS_STHT3 = 0.95\n"
    "\n"
    "   Stress Mode Threat Weight Limits - STHL:\n"
    "     TQS_STHL1 = 2\n"
    "     TQS_STHL2 = 3\n"
    "     TQS_STHL3 = 3\n"
    "\n"
    "   Number of PEA components: 3\n"
    "\n"
    "\n"
    "Summary of execution data\n"
    "==============================\n"
    "Number of Equations: 210\n"
    "Number of components: 4\n"
    "\n";

// The first half and the mode table; the peaks are those of the assigned nodes.
constexpr const char* kSummaryHead = R"(

Summary Frequencies data:
==============================
# Frequencies: 3

Index:  Frequency  MaxStress  MaxSNodeID  NormFactor  SFactor
   1:      152.3        100        113           0         0
   2:      287.9        200        114           0         0
   3:      410.6         50        111           0         0


Summary of components failures
==============================
)";

}  // namespace

TEST(StressRun, SummaryLogOfARunWithFailedParts) {
  TempDir dir;
  UseExampleCopy("tiny", dir);
  TQSSolverConfig settings;
  Verdicts verdicts;
  TQS_Solver2 solver(1.6, &settings);

  ASSERT_EQ(solver.Calculate(), ETQS_No_Error);
  solver.GetParts(verdicts.parts);

  EXPECT_EQ(ReadFile(dir.file("summary.log")), std::string(kSummaryHead) + R"(High: 1
Medium:      1
low:       1


Part: U1 3
SF: 1 152.3 3
SF: 2 287.9 3
SF: 3 410.6 3


Part: U2 2
SF: 1 152.3 2
SF: 2 287.9 2


Part: U3 1
SF: 2 287.9 1
SF: 3 410.6 2



)" + kSummaryTail);
}

TEST(StressRun, RunWithoutFailedPartsSaysSoAndEmptiesTheFailedPartsFile) {
  TempDir dir;
  UseExampleCopy("tiny", dir);
  // No part carries a grading flag of 1 or 0, so every examined part stays ungraded; the
  // failed-parts file of an earlier run is read at construction and replaced by the empty result.
  tqs_test::WriteFile(dir.file("bbox_simplified.txt"),
                      "U1 a b c d e f g h -\nU2 a b c d e f g h 2\nU3 a b c d e f g h\n");
  tqs_test::WriteFile(dir.file("FailedParts.txt"), "Part: U9 3\nSF: 1 100 3\n\n\n");
  TQSSolverConfig settings;
  Verdicts verdicts;
  TQS_Solver2 solver(1.6, &settings);
  ASSERT_EQ(solver.GetFailedStatus("U9"), ETQS_Failure);

  ASSERT_EQ(solver.Calculate(), ETQS_No_Error);
  solver.GetParts(verdicts.parts);

  EXPECT_EQ(verdicts.parts.entries(), 0u);
  EXPECT_EQ(ReadFile(dir.file("FailedParts.txt")), "");
  EXPECT_EQ(ReadFile(dir.file("summary.log")), std::string(kSummaryHead) + R"(High: 0
Medium:      0
low:       0


 No failed parts!

)" + kSummaryTail);
  // Ungraded parts still get their blocks, with their sums as computed.
  const std::string log = ReadFile(dir.file("ZN_SMA_PartData.log"));
  EXPECT_NE(log.find("Refdes: U1\n"), std::string::npos);
  EXPECT_NE(log.find("mFP: 0\n==== SMA Data: ====\nSTHS1|c: 6  STHS2|c: 0  STHS3|c: 0\n"
                     "mITHS: -1\n"),
            std::string::npos);
}
