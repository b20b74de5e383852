// The figures that decided every part after a calculation, as a host reads them.
#include "solver/deciding_figures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "solver/solver_fixture.h"
#include "support/test_files.h"

namespace {

// The tiny example with U3's grading off (flag 2).
constexpr const char* kSimplified =
    "board_outline BOARD-01 - - 0 0 100 40 1.6 -\n"
    "U1 FP-1001 VP-2001 Top 10 10 20 20 2 1\n"
    "U2 FP-1002 VP-2002 Top 40 10 50 20 1.5 1\n"
    "U3 FP-1003 VP-2003 Bottom 70 24 80 34 1 2\n"
    "C4 FP-1004 VP-2004 Top 70 10 74 14 0.5 1\n";

class DecidingFigures : public tqs_test::SolverFixture {
 protected:
  DecidingFigures() {
    CopyExample("tiny");
    dir.write("bbox_simplified.txt", kSimplified);
  }

  TQS_DecidingFigures Figures(_tq_solver_value analysis) {
    Calculate(analysis);
    return TQS_GetDecidingFigures();
  }
};

}  // namespace

// The tiny example's README: U1 carries every mode's peak (nodes 113, 114, 111), U2 0.98, 0.98
// and 0.4 of it; U3 is not graded and C4 not examined, so neither has a figure.
TEST_F(DecidingFigures, StressFiguresAreTheSharesOfTheModesPeaks) {
  const TQS_DecidingFigures got = Figures(ETQ_Stress);
  ASSERT_TRUE(got.complete);
  EXPECT_EQ(got.analysis, ETQS_TMA_Stress);
  EXPECT_EQ(got.limits, (std::vector<double>{0.99, 0.97, 0.95}));
  ASSERT_EQ(got.parts.size(), 4u);
  const TQS_PartFigures& u1 = got.parts[0];
  ASSERT_EQ(u1.modes.size(), 3u);
  const int peakNodes[] = {113, 114, 111};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(u1.modes[i].sfid, i + 1);
    EXPECT_EQ(u1.modes[i].figure, 1.0);
    EXPECT_EQ(u1.modes[i].band, 1);
    EXPECT_EQ(u1.modes[i].node, peakNodes[i]);
  }
  const TQS_PartFigures& u2 = got.parts[1];
  EXPECT_EQ(u2.refdes, "U2");
  ASSERT_EQ(u2.modes.size(), 3u);
  EXPECT_EQ(u2.deciding, 0);
  EXPECT_NEAR(u2.modes[0].figure, 0.98, 1e-12);
  EXPECT_EQ(u2.modes[0].band, 2);
  EXPECT_EQ(u2.modes[0].limit, 0.99);
  EXPECT_NEAR(u2.modes[2].figure, 0.4, 1e-12);
  EXPECT_EQ(u2.modes[2].band, 0);
  EXPECT_EQ(u2.modes[2].limit, 0.95);
  EXPECT_NEAR(u2.modes[2].distance, (0.4 - 0.95) / 0.95, 1e-12);
  for (const int i : {2, 3}) {
    EXPECT_TRUE(got.parts[i].modes.empty());
    EXPECT_EQ(got.parts[i].deciding, -1);
  }
}

// U1 tilts past the 1 degree limit in all three modes, U2 in modes 1 and 3 only.
TEST_F(DecidingFigures, TransitionFiguresAreTheTiltsAgainstTheLimit) {
  const TQS_DecidingFigures got = Figures(ETQ_Transition);
  ASSERT_TRUE(got.complete);
  EXPECT_EQ(got.limits, (std::vector<double>{1.0}));
  const std::vector<int> u1Bands = {1, 1, 1}, u2Bands = {1, 0, 1};
  for (const auto& [index, bands] : {std::pair{0, u1Bands}, std::pair{1, u2Bands}}) {
    const TQS_PartFigures& part = got.parts[index];
    ASSERT_EQ(part.modes.size(), 3u);
    for (std::size_t m = 0; m < 3; ++m) {
      EXPECT_EQ(part.modes[m].band, bands[m]) << part.refdes << " mode " << m + 1;
      EXPECT_EQ(part.modes[m].limit, 1.0);
      EXPECT_NEAR(part.modes[m].distance, part.modes[m].figure - 1.0, 1e-12);
    }
  }
}

TEST_F(DecidingFigures, ARunThatStopsEarlyLeavesNone) {
  Calculate(ETQ_Stress);
  std::filesystem::remove(dir.file("model.qmod"));
  Calculate(ETQ_Stress, ETQS_Model_Error);
  EXPECT_FALSE(TQS_GetDecidingFigures().complete);
  EXPECT_TRUE(TQS_GetDecidingFigures().parts.empty());
}
