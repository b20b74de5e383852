// tqs::Run built in the test process: a run judges the nodes of its own traversal, whatever
// solver the process holds, and keeps its statuses to itself; the exported solver keeps its
// callback through the current one and publishes its run's statuses for the process.
#include "solver/run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "solver/solver_fixture.h"
#include "support/test_files.h"
#include "tqsolver/deciding_figures.h"
#include "tqsolver/host.h"
#include "tqsolver/solver.h"
#include "tqsolver/solver_config.h"

namespace {

using RunInProcess = tqs_test::SolverFixture;

constexpr const char* kStressVerdictsOfTiny =
    "Part: U1 3\nSF: 1 152.3 3\nSF: 2 287.9 3\nSF: 3 410.6 3\n\n\n"
    "Part: U2 2\nSF: 1 152.3 2\nSF: 2 287.9 2\n\n\n"
    "Part: U3 1\nSF: 2 287.9 1\nSF: 3 410.6 2\n\n\n";

TEST_F(RunInProcess, JudgesTheNodesOfItsOwnTraversal) {
  CopyExample("tiny");
  settings->set_SolverValue(ETQ_Stress);
  // The process's current solver, constructed first, has no part in the run.
  TQS_Solver2 current(1.6, settings.get());
  tqs::Run run(1.6, settings.get());
  ASSERT_EQ(run.Calculate(), ETQS_No_Error);
  Own(run.FailedParts());
  EXPECT_EQ(tqs_test::ReadFile(dir.file("FailedParts.txt")), kStressVerdictsOfTiny);
  EXPECT_EQ(run.FailedParts().entries(), 3u);

  // A second run in the same process starts afresh.
  tqs::Run again(1.6, settings.get());
  ASSERT_EQ(again.Calculate(), ETQS_No_Error);
  Own(again.FailedParts());
  EXPECT_EQ(tqs_test::ReadFile(dir.file("FailedParts.txt")), kStressVerdictsOfTiny);
}

std::vector<std::string> Designators(const TQS_PartStatuses& statuses) {
  std::vector<std::string> names;
  for (const TQS_PartJudgement& part : statuses.parts) names.push_back(part.refdes);
  return names;
}

// What the process keeps for its host is the last TQS_Solver2::Calculate's: a run built directly
// (a test, a tool inside the library) has its own statuses and figures and leaves the process's
// as the solver left them.
TEST_F(RunInProcess, KeepsItsStatusesToItselfWhileTheSolverPublishesItsOwn) {
  CopyExample("tiny");
  Calculate(ETQ_Stress);
  ASSERT_TRUE(TQS_GetPartStatuses().complete);
  ASSERT_EQ(TQS_GetPartStatuses().analysis, ETQS_TMA_Stress);

  settings->set_SolverValue(ETQ_Transition);
  tqs::Run run(1.6, settings.get());
  EXPECT_FALSE(run.PartStatuses().complete);
  ASSERT_EQ(run.Calculate(), ETQS_No_Error);
  Own(run.FailedParts());
  EXPECT_TRUE(run.PartStatuses().complete);
  EXPECT_EQ(run.PartStatuses().analysis, ETQS_TMA_Transition);
  EXPECT_EQ(Designators(run.PartStatuses()), (std::vector<std::string>{"U1", "U2", "U3", "C4"}));
  EXPECT_TRUE(run.DecidingFigures().complete);
  EXPECT_EQ(run.DecidingFigures().analysis, ETQS_TMA_Transition);

  EXPECT_EQ(TQS_GetPartStatuses().analysis, ETQS_TMA_Stress);
  EXPECT_EQ(Designators(TQS_GetPartStatuses()), (std::vector<std::string>{"U1", "U2", "U3", "C4"}));
  EXPECT_EQ(TQS_GetDecidingFigures().analysis, ETQS_TMA_Stress);

  // A solver's calculation that stops early leaves the process nothing, while its run's last
  // complete statuses stay with that run.
  std::filesystem::remove(dir.file("model.qmod"));
  Calculate(ETQ_Stress, ETQS_Model_Error);
  EXPECT_FALSE(TQS_GetPartStatuses().complete);
  EXPECT_FALSE(TQS_GetDecidingFigures().complete);
  EXPECT_TRUE(run.PartStatuses().complete);
}

// The exported solver's node callback goes to the solver constructed last: an older solver's
// calculation then hands its nodes to a solver that is not calculating, and finds none.
TEST_F(RunInProcess, TheSolverConstructedLastTakesTheNodesOfTheExportedCallback) {
  CopyExample("tiny");
  settings->set_SolverValue(ETQ_Stress);
  TQS_Solver2 older(1.6, settings.get());
  {
    TQS_Solver2 newer(1.6, settings.get());
    ASSERT_EQ(older.Calculate(), ETQS_No_Error);
  }
  ZNS_List parts;
  older.GetParts(parts);
  Own(parts);
  EXPECT_EQ(parts.entries(), 0u);
  EXPECT_EQ(tqs_test::ReadFile(dir.file("FailedParts.txt")), "");

  // With the newer one gone no solver is current, and the older one's next run gets no node
  // either: the callback never reaches a destroyed solver.
  ASSERT_EQ(older.Calculate(), ETQS_No_Error);
  older.GetParts(parts);
  Own(parts);
  EXPECT_EQ(parts.entries(), 0u);
}

}  // namespace
