// The registrations of the analyses: each says what it reads of every mode, and a run's preflight
// requires exactly that, so that the input layer knows no analysis.
#include "solver/analyses.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "solver/run.h"
#include "solver/solver_fixture.h"
#include "support/test_files.h"

namespace {

TEST(Analyses, EachRegisteredAnalysisNamesThePerModeFileItReads) {
  const tqs::ModeFiles* stress = tqs::ModeFilesOf(ETQS_TMA_Stress);
  const tqs::ModeFiles* transition = tqs::ModeFilesOf(ETQS_TMA_Transition);
  ASSERT_NE(stress, nullptr);
  ASSERT_NE(transition, nullptr);
  EXPECT_EQ(stress->name(12), "result-12.qstr");
  EXPECT_EQ(stress->holds, "stress");
  EXPECT_EQ(transition->name(12), "result-12.qdis");
  EXPECT_EQ(transition->holds, "displacement");
  // A value without a registration gives null, so the result has to be checked before use.
  EXPECT_EQ(tqs::ModeFilesOf(static_cast<ETQS_TMA>(7)), nullptr);
}

using RunPreflight = tqs_test::SolverFixture;

TEST_F(RunPreflight, RequiresThePerModeFileOfTheAnalysisTheParametersChoose) {
  struct Case {
    _tq_solver_value solver;
    const char* removed;
    ETQS_RetVal rc;
  };
  // Each analysis gets two cases: losing the other analysis's file of mode 2 changes nothing,
  // while losing its own stops the run with ETQS_Mode_Results_Error.
  const Case cases[] = {
      {ETQ_Stress, "result-2.qdis", ETQS_No_Error},
      {ETQ_Stress, "result-2.qstr", ETQS_Mode_Results_Error},
      {ETQ_Transition, "result-2.qstr", ETQS_No_Error},
      {ETQ_Transition, "result-2.qdis", ETQS_Mode_Results_Error},
  };
  CopyExample("tiny");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    // The file is moved aside and back rather than deleted, so each case starts from the complete
    // example. The checks between the two renames do not end the test when they fail, so the file
    // still returns.
    const std::string aside = dir.file("aside");
    std::filesystem::rename(dir.file(c.removed), aside);
    settings->set_SolverValue(c.solver);
    // A new run is built for each case, after the analysis has been chosen in the settings.
    tqs::Run run(1.6, settings.get());
    EXPECT_EQ(run.Calculate(), c.rc);
    Own(run.FailedParts());
    std::filesystem::rename(aside, dir.file(c.removed));
  }
}

}  // namespace
