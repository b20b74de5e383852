// The solver object: construction, the order of the run's stages and log entries, and the
// codes of the runs that stop early.
#include "tqsolver/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/logger.h"
#include "solver/solver_fixture.h"
#include "support/test_files.h"

namespace {

// Each test lays out an analysis directory, constructs a TQS_Solver2 over the fixture's settings
// record, and checks the return code of Calculate together with the log and the files left behind.
// Process paths have to be applied before the solver is constructed, because it reads them at that
// point. The log constants below are cumulative pieces: a run that stops early leaves a known
// prefix, and the solver's destruction appends the close entries. Part records taken from a solver
// outlive it, so tests hand them to the fixture for deletion.
constexpr const char* kResults = R"(Modal analysis
Number of equations = 210

----------------------
Mode  Frequency (Hz)
----------------------
Mode 1 Freq 152.3
Mode 2 Freq 287.9
Mode 3 Freq 410.6
)";

// The log is compared byte for byte, so these constants keep the entries' exact spelling. These
// two lines are all that a run stopped in the preflight logs before its solver is destroyed.
constexpr const char* kStartAndVerify =
    "TQS_Solver2::Calculate -- Start\nTQSolver2 :: befor Verify\n";

constexpr const char* kThroughSummary1 = R"(TQS_Solver2::Calculate -- Start
TQSolver2 :: befor Verify
TQSolver2 :: after Verify
TQSolver2 :: befor BuildSummary1
)";

// Written by CleanResources and again by the destructor, so a solver cleaned explicitly leaves
// this block twice.
constexpr const char* kCloseEntries = R"(TQSolver2 :: close mSummaryFile
TQSolver2 :: close mFailedPartFileIn
TQSolver2 :: close mFailedPartFileOut
)";

class SolverRun : public tqs_test::SolverFixture {
 protected:
  // The files of an analysis directory, each written only when asked for.
  struct Files {
    bool bbox = true;
    bool simplified = true;
    bool results = true;
    bool model = true;
    std::vector<std::string> modeFiles = {"result-1.qstr", "result-2.qstr", "result-3.qstr"};
  };

  // The default Files is a complete set for a stress run: three modes in results.qslv and one
  // stress file for each. A test breaks one precondition by switching off a flag or shortening
  // modeFiles.
  void Write(const Files& f) const {
    if (f.bbox) dir.write("bbox.txt", "U1 FP VP 1 Top 2 (10,10,0) (20,10,0) (20,20,0) (10,20,0)\n");
    if (f.simplified) dir.write("bbox_simplified.txt", "U1 FP VP Top 10 10 20 20 2 1\n");
    if (f.results) dir.write("results.qslv", kResults);
    if (f.model) dir.write("model.qmod", "1 nodes\nID X Y Z\n1 12 12 2\n");
    for (const auto& name : f.modeFiles) dir.write(name, "Node Stress\n1 5\n");
  }

  std::vector<std::string> stages;

  // The observer captures this fixture, so TearDown has to clear it before the fixture goes away.
  // Consecutive reports of one stage are kept once, so reports of A, A, B, A give A, B, A.
  void WatchProgress() {
    TQS_SetProgressObserver([this](const TQS_Progress& p) {
      if (stages.empty() || stages.back() != p.stage) stages.push_back(p.stage);
    });
  }
  void TearDown() override { TQS_SetProgressObserver({}); }
};

}  // namespace

TEST_F(SolverRun, APreflightFailureEndsTheRunWithItsCode) {
  struct Case {
    const char* what;
    Files files;
    _tq_solver_value analysis;
    ETQS_RetVal code;
  };
  // Several cases lack more than one input, which fixes the precedence of the codes: a missing
  // bounding-box file wins over everything else, and a missing results or model file wins over
  // missing mode files. The last case has all the default files, but those hold stresses, which do
  // not serve the transition analysis.
  const Case cases[] = {
      {"nothing", {false, false, false, false, {}}, ETQ_Stress, ETQS_BBox_Error},
      {"no simplified bounding boxes", {true, false, true, true, {}}, ETQ_Stress, ETQS_BBox_Error},
      {"no results file", {true, true, false, true, {}}, ETQ_Stress, ETQS_Results_Error},
      {"no model file", {true, true, true, false, {}}, ETQ_Stress, ETQS_Model_Error},
      {"no stress files", {true, true, true, true, {}}, ETQ_Stress, ETQS_Mode_Results_Error},
      {"no third stress file",
       {true, true, true, true, {"result-1.qstr", "result-2.qstr"}},
       ETQ_Stress,
       ETQS_Mode_Results_Error},
      {"no displacement files", {}, ETQ_Transition, ETQS_Mode_Results_Error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh log file for each case: the logger goes with the old one.
    ZNLogger::Destroy();
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      std::filesystem::remove(e.path());
    }
    Write(c.files);
    settings->set_SolverValue(c.analysis);
    {
      // The inner scope separates the two log checks: while the solver lives the log ends at the
      // verify entry, and its destructor then adds the close entries.
      TQS_Solver2 solver(1.6, settings.get());
      EXPECT_EQ(solver.Calculate(), c.code);
      EXPECT_EQ(Log(), kStartAndVerify);
    }
    EXPECT_EQ(Log(), std::string(kStartAndVerify) + kCloseEntries);
    // Nothing past the preflight ran: no summary and no failed-parts file.
    EXPECT_FALSE(tqs_test::FileExists(dir.file("summary.log")));
    EXPECT_FALSE(tqs_test::FileExists(dir.file("FailedParts.txt")));
  }
}

// The frequencies are read before the model file is found missing, so the table goes from 0 to 3
// modes although the run fails.
TEST_F(SolverRun, AMissingModelFileLeavesTheFrequenciesRead) {
  Write({true, true, true, false, {}});
  TQS_Solver2 solver(1.6, settings.get());
  EXPECT_EQ(solver.GetFrequencyData().get_NumSF(), 0);
  ASSERT_EQ(solver.Calculate(), ETQS_Model_Error);
  const TQS_Frequency table = solver.GetFrequencyData();
  EXPECT_EQ(table.get_NumSF(), 3);
  // get_SFrequencies receives a bare pointer without a length, so the buffer is sized for the
  // maximum number of modes. Entries are indexed by mode number, which puts mode 1's 152.3 at
  // sf[1], not sf[0].
  std::vector<double> sf(TQS_MaxModes);
  table.get_SFrequencies(sf.data());
  EXPECT_EQ(sf[1], 152.3);
  EXPECT_EQ(sf[2], 287.9);
  EXPECT_EQ(sf[3], 410.6);
}

TEST_F(SolverRun, ASummaryLogThatCannotBeOpenedEndsTheRunWithOne) {
  Write({});
  process.summaryLog = dir.file("no/such/dir/summary.log");
  Apply();
  // This record is in place before construction, so the solver already holds U7 when the run
  // stops. The expectations below show that stopping at the summary neither clears the list nor
  // touches the file.
  dir.write("FailedParts.txt", "Part: U7 3\n");
  TQS_Solver2 solver(1.6, settings.get());
  EXPECT_EQ(solver.Calculate(), ETQS_Summary_Error);
  EXPECT_EQ(Log(), kThroughSummary1);
  // The list keeps what it held, and the file is not rewritten.
  ZNS_List parts;
  solver.GetParts(parts);
  Own(parts);
  EXPECT_EQ(parts.entries(), 1u);
  EXPECT_EQ(tqs_test::ReadFile(dir.file("FailedParts.txt")), "Part: U7 3\n");
}

TEST_F(SolverRun, RewritesTheParametersFileBeforeAnythingElse) {
  process.parametersFile = dir.file("parameters.txt");
  Apply();
  dir.write("parameters.txt", "Solver_MOL=6\n");
  TQS_Solver2 solver(1.6, settings.get());
  const std::string written = tqs_test::ReadFile(dir.file("parameters.txt"));
  EXPECT_NE(written.find("Solver_MOL=6\n"), std::string::npos);
  // The run fails for want of bounding boxes, yet the hand edit is gone afterwards. Calculate
  // therefore writes the parameters before the preflight, from the values the solver holds rather
  // than from the file's current text.
  dir.write("parameters.txt", "edited by hand\n");
  EXPECT_EQ(solver.Calculate(), ETQS_BBox_Error);
  EXPECT_EQ(tqs_test::ReadFile(dir.file("parameters.txt")), written);
}

TEST_F(SolverRun, ReportsOnlyThePreflightWhenItFails) {
  WatchProgress();
  TQS_Solver2 solver(1.6, settings.get());
  EXPECT_EQ(solver.Calculate(), ETQS_BBox_Error);
  EXPECT_EQ(stages, std::vector<std::string>{"preflight"});
}

TEST_F(SolverRun, ConstructionTakesTheSettingsEpsilon) {
  EXPECT_EQ(TQS_Solver2::epsilon, 0.0001);
  settings->set_SolverEpsilon(0.01);
  TQS_Solver2 solver(1.6, settings.get());
  EXPECT_EQ(TQS_Solver2::epsilon, 0.01);
  EXPECT_TRUE(TQS_Solver2::IsEqual(1.0, 1.005));
  EXPECT_FALSE(TQS_Solver2::IsEqual(0.0, 0.01));
}

TEST_F(SolverRun, ADestroyedSolverWritesItsCloseEntriesAndLeavesTheRecordsAlive) {
  dir.write("FailedParts.txt", "Part: U7 3\nSF: 2 87.5 3\n");
  ZNS_List parts;
  {
    TQS_Solver2 solver(1.6, settings.get());
    solver.GetParts(parts);
    solver.CleanResources();
    EXPECT_EQ(Log(), kCloseEntries);
  }
  EXPECT_EQ(Log(), std::string(kCloseEntries) + kCloseEntries);
  // Ownership is taken before the assertion, so the records are deleted even if the count is
  // wrong. Reading the severity after the solver's scope has closed is the proof that they
  // survived it.
  Own(parts);
  ASSERT_EQ(parts.entries(), 1u);
  EXPECT_EQ(static_cast<TQS_FailedPart*>(*parts.begin())->GetSevirity(), ETQS_Failure);
}

TEST_F(SolverRun, KeepsLoggingWhenASettingsRecordDestroyedTheLogger) {
  TQS_Solver2 solver(1.6, settings.get());
  // Against the rule of one settings record before the solver, but it must not break the log.
  TQSSolverConfig late;
  // Removing the file drops the late record's own entry, so the comparison below sees just what
  // Calculate logs.
  std::filesystem::remove(dir.file("solver.log"));
  EXPECT_EQ(solver.Calculate(), ETQS_BBox_Error);
  EXPECT_EQ(Log(), kStartAndVerify);
}

TEST_F(SolverRun, AFullRunLogsEveryStepInOrder) {
  CopyExample("tiny");
  WatchProgress();
  TQS_Solver2 solver(1.6, settings.get());
  ASSERT_EQ(solver.Calculate(), ETQS_No_Error);
  ZNS_List parts;
  solver.GetParts(parts);
  Own(parts);
  const std::string log = Log();
  const std::string head = R"(TQS_Solver2::Calculate -- Start
TQSolver2 :: befor Verify
TQSolver2 :: after Verify
TQSolver2 :: befor BuildSummary1
TQSolver2 :: after BuildSummary1
TQSolver2 :: befor ReadBBoxData
TQSolver2 :: after ReadBBoxData
TQSolver2 :: num of components return from read simplify bounding box:
4
TQSolver2 :: after ReadSimplifiedBBoxData
)";
  EXPECT_EQ(log.substr(0, head.size()), head);
  const std::string tail = "NUMBER OF FAILE PARTS:\n3\n";
  // Without this guard a log shorter than the tail would make the unsigned subtraction wrap, and
  // substr would throw instead of the test failing clearly.
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);

  // The stages this object reports, in order, among those its stages report.
  const std::vector<std::string> mine = {"preflight", "reading parts", "grading", "writing"};
  std::vector<std::string> seen;
  // Stages reported by other code are filtered out, so adding one does not break the test. A stage
  // of this list that is missing, out of order or resumed after another stage still does.
  std::copy_if(stages.begin(), stages.end(), std::back_inserter(seen), [&](const std::string& s) {
    return std::find(mine.begin(), mine.end(), s) != mine.end();
  });
  EXPECT_EQ(seen, mine);
}

TEST_F(SolverRun, ARunWithoutFailuresRewritesTheFailedPartsFileEmpty) {
  CopyExample("tiny");
  // No part is this tall, so the stress analysis examines none.
  process.parametersFile = dir.file("parameters.txt");
  Apply();
  dir.write("parameters.txt", "Solver_CHL=100\n");
  // A stale verdict from an earlier run: the new run has to drop U7 from both the list and the
  // file, not merely add nothing.
  dir.write("FailedParts.txt", "Part: U7 3\nSF: 2 87.5 3\n");
  TQS_Solver2 solver(1.6, settings.get());
  ASSERT_EQ(solver.Calculate(), ETQS_No_Error);
  ZNS_List parts;
  solver.GetParts(parts);
  EXPECT_EQ(parts.entries(), 0u);
  EXPECT_EQ(solver.GetFailedStatus("U7"), ETQS_No_Failure);
  EXPECT_EQ(tqs_test::ReadFile(dir.file("FailedParts.txt")), "");
  const std::string log = Log();
  const std::string tail = "NUMBER OF FAILE PARTS:\n0\n";
  ASSERT_GE(log.size(), tail.size());
  EXPECT_EQ(log.substr(log.size() - tail.size()), tail);
}

TEST_F(SolverRun, AFailedPartsFileThatCannotBeWrittenIsSkipped) {
  CopyExample("tiny");
  // Unlike a summary log that cannot be opened, this bad path does not end the run: the code is
  // still ETQS_No_Error and the three verdicts stay available in memory.
  process.failedPartsFile = dir.file("no/such/dir/FailedParts.txt");
  Apply();
  TQS_Solver2 solver(1.6, settings.get());
  EXPECT_EQ(solver.Calculate(), ETQS_No_Error);
  ZNS_List parts;
  solver.GetParts(parts);
  Own(parts);
  EXPECT_EQ(parts.entries(), 3u);
  EXPECT_FALSE(tqs_test::FileExists(dir.file("no")));
}

TEST_F(SolverRun, AWrittenFailedPartsFileReadsBackToTheSameVerdicts) {
  CopyExample("tiny");
  std::vector<std::string> first;
  {
    TQS_Solver2 solver(1.6, settings.get());
    ASSERT_EQ(solver.Calculate(), ETQS_No_Error);
    ZNS_List parts;
    solver.GetParts(parts);
    Own(parts);
    for (ZNS_Obj* o : parts) {
      // The two solvers hold different record objects, so the verdicts are compared as streamed
      // text, which also checks that their order survives the file.
      std::ostringstream text;
      text << *static_cast<TQS_FailedPart*>(o);
      first.push_back(text.str());
    }
  }
  ASSERT_EQ(first.size(), 3u);
  TQS_Solver2 again(1.6, settings.get());
  ZNS_List parts;
  again.GetParts(parts);
  Own(parts);
  std::vector<std::string> second;
  for (ZNS_Obj* o : parts) {
    std::ostringstream text;
    text << *static_cast<TQS_FailedPart*>(o);
    second.push_back(text.str());
  }
  EXPECT_EQ(second, first);
  EXPECT_TRUE(DiagnosticsFor(dir.file("FailedParts.txt")).empty());
}
