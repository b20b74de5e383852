// Every part's status: its table and JSON, and its recovery from the files of an earlier run.
#include "verdicts/part_status.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/status_board.h"
#include "support/test_files.h"
#include "tqsolver/host.h"
#include "verdicts/solver_session.h"
#include "verdicts/status_recovery.h"
#include "verdicts/verdicts.h"

using tqs::cli::PartJudgement;
using tqs::cli::PartStatusList;

namespace {

using tqs_test::WriteStatusBoard;

// One part for each status the tests cover. Only the failed part has a severity above 0; the
// passed part and the four that were not examined all carry 0, so severity alone cannot tell them
// apart.
PartStatusList SampleStatuses() {
  return {"stress",
          {{"U1", ETQS_Part_Failed, 3},
           {"R2", ETQS_Part_Passed, 0},
           {"C3", ETQS_Part_Below_Height_Limit, 0},
           {"U4", ETQS_Part_Grading_Off, 0},
           {"Q5", ETQS_Part_No_Nodes, 0},
           {"T6", ETQS_Part_Too_Few_Vertices, 0}}};
}

// The directory reaches the solver through process-wide settings, not through the request, so they
// must be set before RunSolver. Each call replaces the settings of the one before, which lets a
// test calculate in a fresh directory.
tqs::cli::Verdicts Calculate(const tqs_test::TempDir& dir, _tq_solver_value analysis) {
  TQS_ProcessSettings settings;
  settings.analysisDir = dir.str();
  TQS_SetProcessSettings(settings);
  tqs::cli::SolverRequest request;
  request.solverValue = analysis;
  return tqs::cli::RunSolver(request);
}

// Order counts as well as content, since parts are compared index by index. The size check is
// fatal to keep b.parts[i] in range. It leaves only this function, so the caller runs on after a
// mismatch.
void ExpectSame(const PartStatusList& a, const PartStatusList& b) {
  EXPECT_EQ(a.analysis, b.analysis);
  ASSERT_EQ(a.parts.size(), b.parts.size());
  for (std::size_t i = 0; i < a.parts.size(); ++i) {
    SCOPED_TRACE(a.parts[i].refdes);
    EXPECT_EQ(a.parts[i].refdes, b.parts[i].refdes);
    EXPECT_EQ(a.parts[i].status, b.parts[i].status);
    EXPECT_EQ(a.parts[i].severity, b.parts[i].severity);
  }
}

}  // namespace

// The four reasons for not examining a part are summed into one count: 1 failed + 1 passed + 4 not
// examined = 6. A passed part shows "none" as its severity, while a part not examined leaves the
// cell blank, though both hold 0.
TEST(StatusTable, ListsEveryPartWithItsReason) {
  std::ostringstream out;
  tqs::cli::WriteStatusTable(out, SampleStatuses());
  EXPECT_EQ(out.str(), R"(Every part, stress analysis: 6 parts, 1 failed, 1 passed, 4 not examined

Refdes  Status        Severity  Reason
U1      failed        high
R2      passed        none
C3      not examined            below the height limit Solver_CHL
U4      not examined            grading off in the simplified bounding-box file
Q5      not examined            no mesh node to judge it by
T6      not examined            fewer than three board or body vertices
)");
}

// The documents are parsed as ordered_json because plain json sorts its keys, which would hide the
// order in which they were written.
TEST(StatusJson, AddsAnalysisAndPartsOnlyWhenAsked) {
  tqs::cli::Verdicts verdicts;
  verdicts.parts = {{"U1", 3, {{1, 152.3, 3}}}};
  verdicts.statuses = SampleStatuses();
  std::ostringstream plain;
  tqs::cli::WriteJson(plain, verdicts);
  const auto doc = nlohmann::ordered_json::parse(plain.str());
  std::vector<std::string> keys;
  for (const auto& item : doc.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"rc", "failed", "frequencies"}));

  std::ostringstream every;
  // The third argument asks for every part. It adds analysis, parts and figures between the
  // existing keys, and the failed list must stay as it was.
  tqs::cli::WriteJson(every, verdicts, true);
  const auto all = nlohmann::ordered_json::parse(every.str());
  keys.clear();
  for (const auto& item : all.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"rc", "analysis", "failed", "parts", "figures",
                                            "frequencies"}));
  EXPECT_EQ(all["failed"], doc["failed"]);
  EXPECT_EQ(all["analysis"], "stress");
  // Comparing the dumped text also fixes the order of the keys in each part. The reason is null
  // for both failed and passed parts; only parts not examined have one.
  EXPECT_EQ(all["parts"].dump(),
            R"([{"refdes":"U1","status":"failed","severity":3,"reason":null},)"
            R"({"refdes":"R2","status":"passed","severity":0,"reason":null},)"
            R"({"refdes":"C3","status":"not_examined","severity":0,"reason":"below_height_limit"},)"
            R"({"refdes":"U4","status":"not_examined","severity":0,"reason":"grading_off"},)"
            R"({"refdes":"Q5","status":"not_examined","severity":0,"reason":"no_nodes"},)"
            R"({"refdes":"T6","status":"not_examined","severity":0,"reason":"too_few_vertices"}])");

  // With unknown statuses the two keys are written as null instead of an empty list, so a reader
  // can tell "unknown" from "no parts".
  verdicts.statuses.reset();
  std::ostringstream unknown;
  tqs::cli::WriteJson(unknown, verdicts, true);
  const auto none = nlohmann::json::parse(unknown.str());
  EXPECT_TRUE(none["analysis"].is_null());
  EXPECT_TRUE(none["parts"].is_null());
}

// The statuses that a run returns serve as the expected result for those rebuilt from the files it
// left. Each analysis gets its own directory, so nothing left by the stress run can help recover
// the transition run.
TEST(StatusRecovery, FindsWhatTheRunItselfTold) {
  for (const _tq_solver_value analysis : {ETQ_Stress, ETQ_Transition}) {
    SCOPED_TRACE(analysis);
    tqs_test::TempDir dir;
    WriteStatusBoard(dir);
    const tqs::cli::Verdicts run = Calculate(dir, analysis);
    ASSERT_EQ(run.rc, 0);
    ASSERT_TRUE(run.statuses);
    // The failed parts are passed in from the run; the files in the directory have to supply the
    // rest.
    const auto recovered =
        tqs::cli::RecoverStatuses(tqs::cli::DefaultStatusSources(dir.str()), run.parts);
    // Both optional lists are checked fatally before ExpectSame dereferences them. On failure the
    // recovery's own reason is printed.
    ASSERT_TRUE(recovered.statuses) << recovered.why;
    ExpectSame(*recovered.statuses, *run.statuses);
  }
}

// Each step takes away one source and expects recovery to return no statuses, only the file it
// lacks and the reason. The sources are built once, before any run, and reused for all three
// steps.
TEST(StatusRecovery, NamesTheFileItLacks) {
  tqs_test::TempDir dir;
  WriteStatusBoard(dir);
  const auto sources = tqs::cli::DefaultStatusSources(dir.str());
  auto recovered = tqs::cli::RecoverStatuses(sources, {});
  EXPECT_FALSE(recovered.statuses);
  EXPECT_EQ(recovered.file, dir.file("summary.log"));
  EXPECT_EQ(recovered.why, "no complete run is recorded; the parts' statuses are unknown");

  // This run writes the summary, so recovery gets past the first check and stops at the removed
  // part data log.
  ASSERT_EQ(Calculate(dir, ETQ_Stress).rc, 0);
  std::filesystem::remove(dir.file("ZN_SMA_PartData.log"));
  recovered = tqs::cli::RecoverStatuses(sources, {});
  EXPECT_FALSE(recovered.statuses);
  EXPECT_EQ(recovered.file, dir.file("ZN_SMA_PartData.log"));
  EXPECT_EQ(recovered.why, "no part data log of the last run; the parts' statuses are unknown");

  // Running again restores the log removed above, which leaves bbox.txt as the only file missing.
  // It is removed after the run, so that the run itself still has it.
  ASSERT_EQ(Calculate(dir, ETQ_Stress).rc, 0);
  std::filesystem::remove(dir.file("bbox.txt"));
  recovered = tqs::cli::RecoverStatuses(sources, {});
  EXPECT_FALSE(recovered.statuses);
  EXPECT_EQ(recovered.file, dir.file("bbox.txt"));
  // The middle of this message is the system's own text for a file that does not exist.
  EXPECT_EQ(recovered.why,
            "cannot open the bounding-box file: No such file or directory; the parts' statuses "
            "are unknown");
}
