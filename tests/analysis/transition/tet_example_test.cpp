// The tetrahedral example board examples/board-tet under the transition analysis: the body
// nodes the selection takes for the connector J1 lie nearly on one line, which is reported, and
// the fitted planes give J1 the tilt its corner nodes give it.
//
// The corner tilts: the angle, per mode, between the plane through J1's four top corner nodes
// and the plane through the four board-face nodes at its footprint's corners, each node displaced
// by the mode scaled to a largest component of 1, computed outside the solver from the example's
// model.qmod and .d01 to .d04: 0.0189, 0.0503, 0.0569 and 0.0049 degrees.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/stress/example_run.h"
#include "support/test_files.h"
#include "tqsolver/solver.h"
#include "tqsolver/solver_config.h"

namespace {

constexpr double kCornerTilts[] = {0.0189, 0.0503, 0.0569, 0.0049};

class TetExample : public ::testing::Test {
 protected:
  TetExample() {
    tqs_test::UseExampleCopy("board-tet/analysis", dir);
    TQS_SetDiagnosticHandler([this](const TQS_Diagnostic& d) { diagnostics.push_back(d); });
  }
  ~TetExample() override { TQS_SetDiagnosticHandler({}); }

  // Runs the transition analysis with the given planes; J1's tilt in each mode, from its log.
  std::vector<double> J1Tilts(ETQS_TiltPlane planes) {
    TQS_ProcessSettings process = TQS_GetProcessSettings();
    process.tiltPlane = planes;
    TQS_SetProcessSettings(process);
    TQSSolverConfig settings;
    settings.set_SolverValue(ETQ_Transition);
    tqs_test::Verdicts verdicts;
    TQS_Solver2 solver(1.6, &settings);
    EXPECT_EQ(solver.Calculate(), ETQS_No_Error);
    solver.GetParts(verdicts.parts);
    std::istringstream log(tqs_test::ReadFile(dir.file("ZN_Trans_J1.log")));
    std::vector<double> tilts;
    for (std::string word; log >> word;) {
      double cba = 0;
      if (word == "CBA:" && log >> cba) tilts.push_back(cba);
    }
    return tilts;
  }
  std::vector<std::string> J1Findings() const {
    std::vector<std::string> found;
    for (const TQS_Diagnostic& d : diagnostics) {
      if (d.message.starts_with("J1's")) found.push_back(d.message);
    }
    return found;
  }

  tqs_test::TempDir dir;
  std::vector<TQS_Diagnostic> diagnostics;
};

TEST_F(TetExample, NearlyCollinearBodyNodesAreReportedAndTiltTenfold) {
  const std::vector<double> tilts = J1Tilts(ETQS_TiltPlane_ThreeNodes);
  ASSERT_EQ(tilts.size(), 4u);
  // Within a tenth of the limit, but six to ninety times the tilt of the corners.
  for (std::size_t m = 0; m < 4; ++m) EXPECT_GT(tilts[m], 2 * kCornerTilts[m]) << m + 1;
  EXPECT_GT(tilts[2], 0.4);
  EXPECT_EQ(J1Findings(),
            std::vector<std::string>{
                "J1's body plane (phase 2, nodes 1450, 1451, 1452) is ill-conditioned: the "
                "smallest altitude of their triangle is 0.0149927 of its longest side 16.0072 "
                "(below 0.1), so the part's tilts magnify any uneven displacement of those nodes "
                "and its verdict cannot be trusted; the tilt-plane setting 'fit' (tqs run "
                "--tilt-plane fit) spans each plane by the least-squares plane through all the "
                "nodes of the part's closed footprint and of its body's outer face"});
}

TEST_F(TetExample, FittedPlanesGiveTheTiltOfTheCorners) {
  const std::vector<double> tilts = J1Tilts(ETQS_TiltPlane_Fit);
  ASSERT_EQ(tilts.size(), 4u);
  for (std::size_t m = 0; m < 4; ++m) EXPECT_NEAR(tilts[m], kCornerTilts[m], 0.06) << m + 1;
  EXPECT_TRUE(J1Findings().empty());
}

}  // namespace
