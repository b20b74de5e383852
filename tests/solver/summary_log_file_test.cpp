// The run summary log read back: the last finished run's section, its mode table, its analysis
// and the method settings it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/run.h"
#include "solver/solver_fixture.h"
#include "support/test_files.h"
#include "tqsolver/summary_log.h"

namespace {

using tqs_test::TempDir;

using SummaryLogOfARun = tqs_test::SolverFixture;

// The reader reads what the run's writer wrote, after an earlier run's section.
TEST_F(SummaryLogOfARun, ReadsBackTheSectionTheRunWrote) {
  CopyExample("tiny");
  for (const _tq_solver_value solver : {ETQ_Stress, ETQ_Transition}) {
    settings->set_SolverValue(solver);
    tqs::Run run(1.6, settings.get());
    ASSERT_EQ(run.Calculate(), ETQS_No_Error);
    Own(run.FailedParts());
  }
  const auto modes = TQS_ReadSummaryLog(dir.file("summary.log"));
  ASSERT_TRUE(modes.has_value());
  EXPECT_EQ(modes->numModes, 3);
  EXPECT_EQ(modes->frequencies, (std::vector<double>{152.3, 287.9, 410.6}));
  EXPECT_EQ(modes->analysis, "transition");
  EXPECT_TRUE(modes->methods.empty());
}

// Every run's section, each with the verdict records the run wrote, as its failed-parts file held
// them: the stress run's after the transition run has replaced that file.
TEST_F(SummaryLogOfARun, EveryRunsSectionKeepsItsVerdictRecords) {
  CopyExample("tiny");
  std::vector<std::string> failedParts;
  for (const _tq_solver_value solver : {ETQ_Stress, ETQ_Transition}) {
    settings->set_SolverValue(solver);
    tqs::Run run(1.6, settings.get());
    ASSERT_EQ(run.Calculate(), ETQS_No_Error);
    Own(run.FailedParts());
    failedParts.push_back(tqs_test::ReadFile(dir.file("FailedParts.txt")));
  }
  const auto runs = TQS_ReadSummaryLogRuns(dir.file("summary.log"));
  ASSERT_TRUE(runs.has_value());
  ASSERT_EQ(runs->size(), 2u);
  EXPECT_EQ((*runs)[0].analysis, "stress");
  EXPECT_EQ((*runs)[1].analysis, "transition");
  for (std::size_t i = 0; i < 2; ++i) {
    std::string records;
    for (std::size_t at = 0; at < failedParts[i].size();) {
      const std::size_t end = failedParts[i].find('\n', at);
      const std::string line = failedParts[i].substr(at, end - at);
      if (!line.empty()) records += line + '\n';
      at = end + 1;
    }
    EXPECT_EQ((*runs)[i].partRecords, records) << (*runs)[i].analysis;
  }
  EXPECT_EQ((*runs)[0].partRecords.substr(0, 20), "Part: U1 3\nSF: 1 152");
}

TEST(SummaryLogFile, OnlyTheLastRunOfTheLogCounts) {
  TempDir temp;
  const std::string log = temp.write("summary.log", R"(

Summary Frequencies data:
==============================
# Frequencies: 2

Index:  Frequency  MaxStress  MaxSNodeID  NormFactor  SFactor
   1:         10          0          0           0         0
   2:         20          0          0           0         0


Summary of Solver parameters
==============================
DMA parameters:



Summary Frequencies data:
==============================
# Frequencies: 3

Index:  Frequency  MaxStress  MaxSNodeID  NormFactor  SFactor
   1:      152.3        100        113           0         0
   2:      287.9        200        114           0         0
   3:  1.23457e+07         50        111           0         0


Summary of components failures
==============================
SMA parameters:
)");
  const auto modes = TQS_ReadSummaryLog(log);
  ASSERT_TRUE(modes.has_value());
  EXPECT_EQ(modes->numModes, 3);
  EXPECT_EQ(modes->frequencies, (std::vector<double>{152.3, 287.9, 1.23457e+07}));
  EXPECT_EQ(modes->analysis, "stress");
}

TEST(SummaryLogFile, RunThatStoppedAfterTheCountHasNoTable) {
  TempDir temp;
  const auto modes = TQS_ReadSummaryLog(temp.write(
      "summary.log",
      "\n\nSummary Frequencies data:\n==============================\n# Frequencies: 4\n\n"));
  ASSERT_TRUE(modes.has_value());
  EXPECT_EQ(modes->numModes, 4);
  EXPECT_TRUE(modes->frequencies.empty());
  EXPECT_EQ(modes->analysis, "");
  EXPECT_FALSE(TQS_ReadSummaryLog(temp.file("none.log")).has_value());
}

// A run killed in mid-analysis, or stopped on an input, leaves the start of a section; the
// failed-parts file is still the last finished run's, and so is the section that counts.
TEST(SummaryLogFile, AnUnfinishedLastSectionGivesWayToTheLastFinishedOne) {
  TempDir temp;
  const auto modes = TQS_ReadSummaryLog(temp.write("summary.log", R"(
# Frequencies: 2

Index:  Frequency  MaxStress  MaxSNodeID  NormFactor  SFactor
   1:      152.3        100        113           0         0
   2:      287.9        200        114           0         0

SMA parameters:

# Frequencies: 3

Index:  Frequency  MaxStress  MaxSNodeID  NormFactor  SFactor
   1:      152.3          0          0           1        10
   2:      287.9          0          0           1         5
   3:      410.6          0          0           1         2

DMA parameters:

# Frequencies: 5

)"));
  ASSERT_TRUE(modes.has_value());
  EXPECT_EQ(modes->numModes, 3);
  EXPECT_EQ(modes->frequencies, (std::vector<double>{152.3, 287.9, 410.6}));
  EXPECT_EQ(modes->analysis, "transition");
}

}  // namespace
