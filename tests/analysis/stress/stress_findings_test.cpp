// The stress analysis's warnings where the mesh may have decided a part: its deciding node in a
// neighbour's body under the box rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "solver/solver_fixture.h"

namespace {

// A is examined first and its grown box (about twice its outline) reaches over B, which stands
// 1 mm beside it: node 10, in B's body, goes to A and carries A's peak. A's lowest node (2) is so
// low that node 10 is not on A's first element layer.
class StressFindings : public tqs_test::SolverFixture {
 protected:
  StressFindings() {
    dir.write("results.qslv",
              "Board\nNumber of equations = 30\n\n----------------------\nMode  Frequency (Hz)\n"
              "----------------------\nMode 1 Freq 100\n");
    dir.write("bbox.txt",
              "A FP-1 VP-1 1 Top 2 (10,10,0) (20,10,0) (20,20,0) (10,20,0)\n"
              "B FP-2 VP-2 1 Top 1.5 (21,13,0) (24,13,0) (24,17,0) (21,17,0)\n");
    dir.write("bbox_simplified.txt",
              "board_outline BOARD - - 0 0 60 30 1.6 -\n"
              "A FP-1 VP-1 Top 10 10 20 20 2 1\n"
              "B FP-2 VP-2 Top 21 13 24 17 1.5 1\n");
    dir.write("model.qmod",
              "4 nodes\nID X Y Z\n1 15 15 1\n2 14 14 0.2\n10 22 15 1\n20 40 5 -0.8\n");
    dir.write("result-1.qstr", "Node Stress\n1 50\n2 40\n10 100\n20 900\n");
  }
};

TEST_F(StressFindings, TheBoxRuleLendingANeighboursNodeIsNamed) {
  Calculate(ETQ_Stress);
  const std::vector<std::string> found = DiagnosticsFor(dir.file("bbox.txt"));
  const std::string expected =
      "1: A's deciding stress (mode 1, 1 of the mode's peak) is at node 10, which lies in the "
      "body of B (its outline, up to its height): the box rule gives a part every node of its "
      "grown box, a neighbour's too, so the verdict may be the neighbour's; --node-owner mesh "
      "judges each part on its own body nodes";
  EXPECT_EQ(std::count(found.begin(), found.end(), expected), 1) << ::testing::PrintToString(found);
  // Nothing about a first element layer: node 10 is five times as high as A's lowest node.
  for (const std::string& f : found) EXPECT_EQ(f.find("first element layer"), std::string::npos);

  // The footprint mean judges by the board face, and names no body node.
  diagnostics.clear();
  process.stressMeasure = ETQS_StressMeasure_FootprintMean;
  Apply();
  Calculate(ETQ_Stress);
  for (const std::string& f : DiagnosticsFor(dir.file("bbox.txt")))
    EXPECT_EQ(f.find("deciding stress"), std::string::npos) << f;
}

}  // namespace
