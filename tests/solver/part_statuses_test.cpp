// Every part's status after a calculation: failed, passed, or why it was not judged.
#include "solver/part_statuses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/solver_fixture.h"
#include "support/test_files.h"
#include "tqsolver/solver.h"

namespace {

// The tiny example with U3 ungraded, a tall part Q5 where the mesh has no node and a flat part R6
// over the board node 502. The transition analysis's board vertices need not lie under their
// part: U1 takes 502 and C4 two nodes of U1 and U2, and Q5 two of C4's, so C4 and Q5 keep only
// two board vertices each and R6 none.
constexpr const char* kExtraParts =
    "Q5 FP-1005 VP-2005 1 Top 2 (55,30,0) (60,30,0) (60,35,0) (55,35,0)\n"
    "R6 FP-1006 VP-2006 1 Top 0.5 (1,1,0) (3,1,0) (3,3,0) (1,3,0)\n";
constexpr const char* kSimplified =
    "board_outline BOARD-01 - - 0 0 100 40 1.6 -\n"
    "U1 FP-1001 VP-2001 Top 10 10 20 20 2 1\n"
    "U2 FP-1002 VP-2002 Top 40 10 50 20 1.5 1\n"
    "U3 FP-1003 VP-2003 Bottom 70 24 80 34 1 2\n"
    "C4 FP-1004 VP-2004 Top 70 10 74 14 0.5 1\n";

struct Expected {
  std::string refdes;
  ETQS_PartStatus status;
  int severity;
};

class PartStatuses : public tqs_test::SolverFixture {
 protected:
  PartStatuses() {
    CopyExample("tiny");
    dir.write("bbox.txt", tqs_test::ReadFile(dir.file("bbox.txt")) + kExtraParts);
    dir.write("bbox_simplified.txt", kSimplified);
  }

  TQS_PartStatuses Statuses(_tq_solver_value analysis) {
    Calculate(analysis);
    return TQS_GetPartStatuses();
  }

  static void ExpectParts(const TQS_PartStatuses& got, const std::vector<Expected>& expected) {
    ASSERT_TRUE(got.complete);
    ASSERT_EQ(got.parts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(expected[i].refdes);
      EXPECT_EQ(got.parts[i].refdes, expected[i].refdes);
      EXPECT_EQ(got.parts[i].status, expected[i].status);
      EXPECT_EQ(got.parts[i].severity, expected[i].severity);
    }
  }
};

}  // namespace

TEST_F(PartStatuses, StressAnalysisNamesWhyAPartWasNotJudged) {
  const TQS_PartStatuses got = Statuses(ETQ_Stress);
  EXPECT_EQ(got.analysis, ETQS_TMA_Stress);
  ExpectParts(got, {{"U1", ETQS_Part_Failed, 3},
                    {"U2", ETQS_Part_Failed, 2},
                    {"U3", ETQS_Part_Grading_Off, 0},
                    {"C4", ETQS_Part_Below_Height_Limit, 0},
                    {"Q5", ETQS_Part_No_Nodes, 0},
                    {"R6", ETQS_Part_Below_Height_Limit, 0}});
}

TEST_F(PartStatuses, TransitionAnalysisNamesPartsWithoutTheirPlanes) {
  const TQS_PartStatuses got = Statuses(ETQ_Transition);
  EXPECT_EQ(got.analysis, ETQS_TMA_Transition);
  ExpectParts(got, {{"U1", ETQS_Part_Failed, 3},
                    {"U2", ETQS_Part_Failed, 1},
                    {"U3", ETQS_Part_Passed, 0},
                    {"C4", ETQS_Part_Too_Few_Vertices, 0},
                    {"Q5", ETQS_Part_Too_Few_Vertices, 0},
                    {"R6", ETQS_Part_No_Nodes, 0}});
}

TEST_F(PartStatuses, ARunThatStopsEarlyLeavesNone) {
  Calculate(ETQ_Stress);
  std::filesystem::remove(dir.file("model.qmod"));
  Calculate(ETQ_Stress, ETQS_Model_Error);
  const TQS_PartStatuses got = TQS_GetPartStatuses();
  EXPECT_FALSE(got.complete);
  EXPECT_TRUE(got.parts.empty());
}
