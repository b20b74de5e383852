// The bundled example examples/tiny under the stress analysis, against verdicts derived by hand.
//
// Board 1.6 thick, default parameters (CHL 1, CIB 0.5, COM 110, STHT 0.99/0.97/0.95, STHL 2/3/3,
// MOL 4, so all three modes weigh 2).
// Examined: U1 (top, 2 tall), U2 (top, 1.5), U3 (bottom, exactly 1.0). C4 (0.5) is not.
// Assigned nodes: U1 111 112 113 and 114 (in the grown box only: COB 10..20 grows to 4.5..25.5);
// U2 211 212 213; U3 311 312 313. Nodes on or inside the board (1x1..1x3, 121-123, 2x1, 221, 3x1,
// 321, 4x1), under C4 (411-413), on the wrong side (124, 314) and away from every part (501) are
// dropped, however large their stresses (300 to 900).
// Peaks: mode 1 100 at 113, mode 2 200 at 114, mode 3 50 at 111.
//   U1: 100/100, 200/200, 50/50 = 1, 1, 1     -> first class x3 -> S1 6             -> grade 3
//   U2: 98/100, 196/200, 20/50 = .98, .98, .4  -> second class x2 -> S2 4 >= 3       -> grade 2
//   U3: 50/100, 192/200, 48.75/50 = .5, .96, .975 -> third (m2), second (m3) -> S2 2, S3 2;
//       flag 0 (relaxed rule): S2 >= 3 - 1                                            -> grade 1
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/stress/example_run.h"
#include "support/test_files.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/host.h"
#include "tqsolver/solver.h"
#include "tqsolver/solver_config.h"

using tqs_test::ReadFile;
using tqs_test::TempDir;
using tqs_test::UseExampleCopy;
using tqs_test::Verdicts;

TEST(TinyExample, StressAnalysisGradesEachPartAsDerivedByHand) {
  TempDir dir;
  UseExampleCopy("tiny", dir);
  TQSSolverConfig settings;
  settings.set_SolverValue(ETQ_Stress);
  Verdicts verdicts;
  TQS_Solver2 solver(1.6, &settings);

  ASSERT_EQ(solver.Calculate(), ETQS_No_Error);
  solver.GetParts(verdicts.parts);
  EXPECT_EQ(verdicts.parts.entries(), 3u);

  EXPECT_EQ(solver.GetFailedStatus("U1"), ETQS_Failure);
  EXPECT_EQ(solver.GetFailedStatus("U2"), ETQS_HS_Failure);
  EXPECT_EQ(solver.GetFailedStatus("U3"), ETQS_LS_Failure);
  EXPECT_EQ(solver.GetFailedStatus("C4"), ETQS_No_Failure);

  const TQS_Frequency table = solver.GetFrequencyData();
  EXPECT_EQ(table.get_NumSF(), 3);
  EXPECT_EQ(table.get_NOF(1), 100.0);
  EXPECT_EQ(table.get_NOFID(1), 113);
  EXPECT_EQ(table.get_NOF(2), 200.0);
  EXPECT_EQ(table.get_NOFID(2), 114);
  EXPECT_EQ(table.get_NOF(3), 50.0);
  EXPECT_EQ(table.get_NOFID(3), 111);

  // The per-mode records carry their grades (first class 3, second 2, third 1) and frequencies.
  EXPECT_EQ(ReadFile(dir.file("FailedParts.txt")), R"(Part: U1 3
SF: 1 152.3 3
SF: 2 287.9 3
SF: 3 410.6 3


Part: U2 2
SF: 1 152.3 2
SF: 2 287.9 2


Part: U3 1
SF: 2 287.9 1
SF: 3 410.6 2


)");

  EXPECT_EQ(ReadFile(dir.file("ZN_SMA_PartData.log")),
            R"(================================================
FPartNum: FP-1001   VPartNum: VP-2001     Refdes: U1
CompHeight: 2  Side: 1
==== COB/COE data:  ====
mCOB_BB:  min(10, 10)  max(20, 20)
mCOB points:
   (10, 10, 0)
   (20, 10, 0)
   (20, 20, 0)
   (10, 20, 0)
==== Failure status: ====
mFP: 3
==== SMA Data: ====
STHS1|c: 6  STHS2|c: 0  STHS3|c: 0
mITHS: 1

SFID:  NodeID  MaxAST       NormMaxAST
-----  ------  -----------  -----------
   1:     113          100            1    STHS[1,2,3]cu: 1 0 0
   2:     114          200            1    STHS[1,2,3]cu: 1 0 0
   3:     111           50            1    STHS[1,2,3]cu: 1 0 0


================================================
FPartNum: FP-1002   VPartNum: VP-2002     Refdes: U2
CompHeight: 1.5  Side: 1
==== COB/COE data:  ====
mCOB_BB:  min(40, 10)  max(50, 20)
mCOB points:
   (40, 10, 0)
   (50, 10, 0)
   (50, 20, 0)
   (40, 20, 0)
==== Failure status: ====
mFP: 2
==== SMA Data: ====
STHS1|c: 0  STHS2|c: 4  STHS3|c: 0
mITHS: 1

SFID:  NodeID  MaxAST       NormMaxAST
-----  ------  -----------  -----------
   1:     212           98         0.98    STHS[1,2,3]cu: 0 1 0
   2:     211          196         0.98    STHS[1,2,3]cu: 0 1 0
   3:     211           20          0.4    STHS[1,2,3]cu: 0 0 0


================================================
FPartNum: FP-1003   VPartNum: VP-2003     Refdes: U3
CompHeight: 1  Side: 2
==== COB/COE data:  ====
mCOB_BB:  min(70, 24)  max(80, 34)
mCOB points:
   (70, 24, -1.6)
   (80, 24, -1.6)
   (80, 34, -1.6)
   (70, 34, -1.6)
==== Failure status: ====
mFP: 1
==== SMA Data: ====
STHS1|c: 0  STHS2|c: 2  STHS3|c: 2
mITHS: 0

SFID:  NodeID  MaxAST       NormMaxAST
-----  ------  -----------  -----------
   1:     311           50          0.5    STHS[1,2,3]cu: 0 0 0
   2:     312          192         0.96    STHS[1,2,3]cu: 0 0 1
   3:     311        48.75        0.975    STHS[1,2,3]cu: 0 1 0


)");
}

TEST(TinyExample, MalformedStressLinesAreSkippedAndReported) {
  TempDir dir;
  UseExampleCopy("tiny", dir);
  // A bare node id and a line of words, after the header and before node 111's own line.
  const std::string original = ReadFile(dir.file("result-3.qstr"));
  const std::size_t firstLineEnd = original.find('\n') + 1;
  tqs_test::WriteFile(
      dir.file("result-3.qstr"),
      original.substr(0, firstLineEnd) + "111\nnode stress\n" + original.substr(firstLineEnd));
  std::vector<TQS_Diagnostic> findings;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { findings.push_back(d); });
  TQSSolverConfig settings;
  Verdicts verdicts;
  TQS_Solver2 solver(1.6, &settings);

  ASSERT_EQ(solver.Calculate(), ETQS_No_Error);
  solver.GetParts(verdicts.parts);
  TQS_SetDiagnosticHandler({});

  std::vector<long> lines;
  for (const TQS_Diagnostic& d : findings) {
    if (d.file == dir.file("result-3.qstr")) lines.push_back(d.line);
  }
  // The two lines, and node 112's negative stress, now on line 8.
  EXPECT_EQ(lines, (std::vector<long>{2, 3, 8}));
  // The skipped lines change nothing: mode 3 still peaks at node 111 and the grades stand.
  EXPECT_EQ(solver.GetFrequencyData().get_NOFID(3), 111);
  EXPECT_EQ(solver.GetFailedStatus("U1"), ETQS_Failure);
  EXPECT_EQ(solver.GetFailedStatus("U2"), ETQS_HS_Failure);
  EXPECT_EQ(solver.GetFailedStatus("U3"), ETQS_LS_Failure);
}
