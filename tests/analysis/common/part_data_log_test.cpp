// The part data logs: each analysis's block written byte for byte, and read back without a solver
// or process settings by the reader the tools use.
#include "analysis/common/part_data_log.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "geometry/component.h"
#include "geometry/point.h"
#include "support/test_files.h"
#include "text/text_buffer.h"
#include "text/text_scanner.h"
#include "tqsolver/host.h"
#include "tqsolver/part_data_log.h"

namespace {

namespace part_log = tqs::part_data_log;

// A square part of 10 by 10 with its COE box grown by 20 %, graded 2.
std::unique_ptr<TQS_Component> SquarePart() {
  auto part = std::make_unique<TQS_Component>();
  tqs::TextScanner line("U1 FP1 VP1 1 Top 2.5 (0,0,0) (10,0,0) (10,10,0) (0,10,0)");
  // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function returning
  // the part cannot do.
  EXPECT_TRUE(part->Read(line));
  // 20 % of the side of 10 is 2, half of it on each side, so the grown box runs from -1 to 11, as
  // mCOE_BB in the transition block expects.
  part->CalculateCOE(20);
  part->SetFP(2);
  return part;
}

// The five lines both kinds of block begin with. They stop after mCOB_BB because the stress block
// goes on with the corner points there and the transition block with the grown box. The refdes
// stands on the second line, which is the line number the reader gives a block.
constexpr std::string_view kBlockStart =
    "================================================\n"
    "FPartNum: FP1   VPartNum: VP1     Refdes: U1\n"
    "CompHeight: 2.5  Side: 1\n"
    "==== COB/COE data:  ====\n"
    "mCOB_BB:  min(0, 0)  max(10, 10)\n";

// Builds one whole stress block in the order the log needs: the start, a row for each mode, then
// the end, all appended to the same buffer.
std::string StressBlock(const TQS_Component& part) {
  tqs::TextBuffer out;
  part_log::WriteStressBlockStart(out, part, {1.5, 0, 0.25});
  part_log::WriteStressModeRow(out, {2, 17, 120.5, 1, {1, 0, 0}});
  // With six significant digits the general form turns to an exponent from 1e6 on, so this stress
  // is written 1.5e+06 while 120.5 above stays plain. The larger mode and node numbers also fill
  // more of their columns.
  part_log::WriteStressModeRow(out, {12, 4711, 1.5e6, 0.125, {0, 0, 1}});
  part_log::WriteStressBlockEnd(out);
  return out.Text();
}

std::string TransitionBlock(const TQS_Component& part) {
  // Only places 0 and 3 hold a real vertex. The default ones between them are written as node 0 at
  // the origin, which shows that a result keeps its place among the six when others are empty.
  const std::array<TQS_Vertex, 6> vertices = {
      TQS_Vertex(12, 1, 2, 0),      TQS_Vertex(), TQS_Vertex(),
      TQS_Vertex(40, 3.5, 4, -1.6), TQS_Vertex(), TQS_Vertex()};
  const std::array<int, 6> statuses = {1, 0, 0, 2, 0, 0};
  const std::array<double, 6> distances = {7, 0, 0, 0.5, 0, 0};
  tqs::TextBuffer out;
  // With both pointers null, the expected text has the CBV and CTV headings with nothing under
  // them; 0.75 comes out as mATHW.
  part_log::WriteTransitionBlock(out, part,
                                 {vertices, statuses, distances, nullptr, nullptr, 0.75});
  return out.Text();
}

TEST(PartDataLog, TheStressBlockHasTheBoxTheGradeTheFlagAndOneRowPerMode) {
  const auto part = SquarePart();
  // The comparison covers the padding too: the mode is right-aligned in 4 characters, the node in
  // 8 and each of the two stress columns in 13, which keeps the rows under their headings.
  EXPECT_EQ(StressBlock(*part), std::string(kBlockStart) +
                                    "mCOB points:\n"
                                    "   (0, 0, 0)\n"
                                    "   (10, 0, 0)\n"
                                    "   (10, 10, 0)\n"
                                    "   (0, 10, 0)\n"
                                    "==== Failure status: ====\n"
                                    "mFP: 2\n"
                                    "==== SMA Data: ====\n"
                                    "STHS1|c: 1.5  STHS2|c: 0  STHS3|c: 0.25\n"
                                    "mITHS: 1\n"
                                    "\n"
                                    "SFID:  NodeID  MaxAST       NormMaxAST\n"
                                    "-----  ------  -----------  -----------\n"
                                    "   2:      17        120.5            1    "
                                    "STHS[1,2,3]cu: 1 0 0\n"
                                    "  12:    4711      1.5e+06        0.125    "
                                    "STHS[1,2,3]cu: 0 0 1\n"
                                    "\n\n");
}

TEST(PartDataLog, TheTransitionBlockHasBothBoxesTheSixResultVerticesAndTheThreatSum) {
  const auto part = SquarePart();
  // The values derived from the part are the middle (5, 5, 0) of the box, its sides (10, 10), and
  // the growth (2, 2), which is the grown side of 12 less 10.
  EXPECT_EQ(TransitionBlock(*part), std::string(kBlockStart) +
                                        "mCOE_BB:  min(-1, -1)  max(11, 11)\n"
                                        "mBB_mid: (5, 5, 0)\n"
                                        "(a,b)=(10, 10)  (A,B)=(2, 2)\n"
                                        "mCOB points:                       mCOE points:   \n"
                                        "   (0, 0, 0)             (-1, -1, 0)\n"
                                        "   (10, 0, 0)             (11, -1, 0)\n"
                                        "   (10, 10, 0)             (11, 11, 0)\n"
                                        "   (0, 10, 0)             (-1, 11, 0)\n"
                                        "==== Results vertex data:  ====\n"
                                        "0: [12, (1, 2, 0)]  Status: 1  Dist: 7\n"
                                        "1: [0, (0, 0, 0)]  Status: 0  Dist: 0\n"
                                        "2: [0, (0, 0, 0)]  Status: 0  Dist: 0\n"
                                        "3: [40, (3.5, 4, -1.6)]  Status: 2  Dist: 0.5\n"
                                        "4: [0, (0, 0, 0)]  Status: 0  Dist: 0\n"
                                        "5: [0, (0, 0, 0)]  Status: 0  Dist: 0\n"
                                        "==== Meshing Plane Vector:  CBV ====\n"
                                        "==== Meshing Plane Vector:  CTV ====\n"
                                        "==== Failure status: ====\n"
                                        "mATHW: 0.75\n"
                                        "mFP: 2\n"
                                        "\n\n");
}

// The reader's diagnostics on `path`, as "line: message".
struct ReadOutcome {
  // None both for a log that does not exist and for one that cannot be read; the diagnostics tell
  // the two apart.
  std::optional<std::vector<TQS_PartDataBlock>> blocks;
  std::vector<std::string> diagnostics;
};

ReadOutcome Read(const std::string& path) {
  std::vector<TQS_Diagnostic> seen;
  // The handler must be in place before the read, since the reader's complaints are collected only
  // through it.
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { seen.push_back(d); });
  ReadOutcome outcome{TQS_ReadPartDataLog(path), {}};
  // The handler refers to the local vector, so it is taken away before this function returns; a
  // later diagnostic would otherwise write to a vector that is gone.
  TQS_SetDiagnosticHandler({});
  outcome.diagnostics = tqs_test::DiagnosticLines(seen, path);
  return outcome;
}

// Takes the text from the writers themselves instead of a copy of it, so a change of format on one
// side alone fails here.
TEST(PartDataLog, TheReaderTakesBackWhatEachAnalysisWrites) {
  tqs_test::TempDir dir;
  const auto part = SquarePart();
  const TQS_ProcessSettings before = TQS_GetProcessSettings();
  // Two equal blocks in one log show that the reader finds where one ends and the next begins.
  const std::string stressLog = dir.write("stress.log", StressBlock(*part) + StressBlock(*part));
  const std::string transitionLog = dir.write("transition.log", TransitionBlock(*part));

  const ReadOutcome stress = Read(stressLog);
  ASSERT_TRUE(stress.blocks);
  EXPECT_TRUE(stress.diagnostics.empty());
  // An ASSERT, because front() and back() below need a block to be there.
  ASSERT_EQ(stress.blocks->size(), 2U);
  const TQS_PartDataBlock& first = stress.blocks->front();
  EXPECT_EQ(first.refdes, "U1");
  EXPECT_EQ(first.partNumber, "FP1");
  EXPECT_EQ(first.variant, "VP1");
  EXPECT_EQ(first.line, 2);
  // A stress block is 22 lines long, its two closing blank lines included, and its names stand on
  // the second: 22 + 2 = 24.
  EXPECT_EQ(stress.blocks->back().line, 24);
  EXPECT_EQ(first.height, 2.5);
  EXPECT_EQ(first.side, 1);
  EXPECT_EQ(first.failure, 2);
  EXPECT_EQ(first.gradingFlag, "1");
  ASSERT_EQ(first.modes.size(), 2U);
  EXPECT_EQ(first.modes[1].mode, 12);
  EXPECT_EQ(first.modes[1].nodeId, 4711);
  EXPECT_EQ(first.modes[1].stress, 1.5e6);
  EXPECT_EQ(first.modes[1].normalized, 0.125);
  // A stress block lists no result vertices, so the six nodes keep their zeros.
  EXPECT_EQ(first.resultNodes, (std::array<int, 6>{}));

  const ReadOutcome transition = Read(transitionLog);
  ASSERT_TRUE(transition.blocks);
  EXPECT_TRUE(transition.diagnostics.empty());
  ASSERT_EQ(transition.blocks->size(), 1U);
  // The nodes come back in their places: 40 is still the fourth, with 0 for each default vertex.
  EXPECT_EQ(transition.blocks->front().resultNodes, (std::array<int, 6>{12, 0, 0, 40, 0, 0}));
  EXPECT_EQ(transition.blocks->front().failure, 2);
  // The transition block has no SMA section, so the flag and the modes stay empty.
  EXPECT_TRUE(transition.blocks->front().gradingFlag.empty());
  EXPECT_TRUE(transition.blocks->front().modes.empty());

  // Reading must have no side effects: the analysis directory is as it was before, and no file has
  // appeared beside the two logs.
  EXPECT_EQ(TQS_GetProcessSettings().analysisDir, before.analysisDir);
  EXPECT_EQ(tqs_test::NamesIn(dir.path()),
            (std::vector<std::string>{"stress.log", "transition.log"}));
}

TEST(PartDataLog, AnUnreadableFieldCountsAs0AndItsLineIsReportedOnce) {
  struct Case {
    std::string text;
    std::string diagnostic;
  };
  const std::string head = "FPartNum: F   VPartNum: V     Refdes: R7\n";
  // Each text has one fault, either a word where a number belongs or a field left out. In the
  // second case the side after the unreadable height is sound and must bring no complaint of its
  // own.
  const std::vector<Case> cases = {
      {head + "mFP: high\n", "2: missing or unreadable grade; read as 0"},
      {head + "CompHeight: tall  Side: 1\n", "2: missing or unreadable height; read as 0"},
      {head + "CompHeight: 1\n", "2: missing or unreadable side; read as 0"},
      {head + "-----  ------  -----------  -----------\n   3:  oops  1  1\n",
       "3: missing or unreadable node id; read as 0"},
      {"FPartNum: F Refdes: R7\n",
       "1: the block's first line does not name FPartNum, VPartNum and Refdes"},
  };
  tqs_test::TempDir dir;
  for (const Case& c : cases) {
    const ReadOutcome outcome = Read(dir.write("part.log", c.text));
    ASSERT_TRUE(outcome.blocks) << c.text;
    // The block is kept in spite of its fault, even when its first line lacks one of the three
    // names.
    EXPECT_EQ(outcome.blocks->size(), 1U) << c.text;
    // Comparing the whole list, not just its first entry, makes a second report on the same line
    // fail.
    EXPECT_EQ(outcome.diagnostics, std::vector<std::string>{c.diagnostic}) << c.text;
  }
}

TEST(PartDataLog, AMissingLogIsNoneAndOneThatCannotBeReadIsNoneWithTheReason) {
  tqs_test::TempDir dir;
  // Nothing was written to this new directory, so the file is missing, which the reader takes as
  // an ordinary state and does not report.
  const ReadOutcome missing = Read(dir.file("ZN_SMA_PartData.log"));
  EXPECT_FALSE(missing.blocks);
  EXPECT_TRUE(missing.diagnostics.empty());

  // A directory opens on POSIX systems and fails to read; Windows refuses to open it.
  const ReadOutcome unreadable = Read(dir.str());
  EXPECT_FALSE(unreadable.blocks);
  ASSERT_EQ(unreadable.diagnostics.size(), 1U);
  // Only the fixed words on either side of the reason are compared, since the reason itself
  // differs between systems.
  EXPECT_TRUE(unreadable.diagnostics[0].find(": cannot be read: ") != std::string::npos)
      << unreadable.diagnostics[0];
  EXPECT_TRUE(unreadable.diagnostics[0].ends_with("; none of its blocks is taken"))
      << unreadable.diagnostics[0];
}

TEST(PartDataLog, TheNamesAreRecognisedAndFollowTheAnalysis) {
  EXPECT_EQ(TQS_PartDataLogName("stress"), "ZN_SMA_PartData.log");
  EXPECT_EQ(TQS_PartDataLogName("transition"), "ZN_DMA_PartData.log");
  EXPECT_TRUE(TQS_IsPartDataLogName("ZN_SMA_PartData.log"));
  EXPECT_TRUE(TQS_IsPartDataLogName("ZN_DMA_PartData.log"));
  // The ending "_PartData.log" alone is not enough for a name to be recognised.
  EXPECT_FALSE(TQS_IsPartDataLogName("TQ_PartData.log"));
}

}  // namespace
