// The parts a run examined but could not judge are named on their bounding-box line.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/solver_fixture.h"
#include "tqsolver/solver.h"

namespace {

class UnjudgedParts : public tqs_test::SolverFixture {
 protected:
  // The tiny example with a part X9 far off the mesh, on line 6 of the bounding-box file.
  void AddPartOffTheMesh() {
    CopyExample("tiny");
    tqs_test::WriteFile(dir.file("bbox.txt"),
                        tqs_test::ReadFile(dir.file("bbox.txt")) +
                            "X9 F V 1 Top 3 (200,200,0) (210,200,0) (210,210,0) (200,210,0)\n");
  }
  std::vector<std::string> Run(_tq_solver_value analysis) {
    settings->set_SolverValue(analysis);
    TQS_Solver2 solver(1.6, settings.get());
    EXPECT_EQ(solver.Calculate(), ETQS_No_Error);
    ZNS_List parts;
    solver.GetParts(parts);
    Own(parts);
    std::vector<std::string> found;
    for (const std::string& d : DiagnosticsFor(dir.file("bbox.txt"))) {
      if (d.find("cannot be judged:") != std::string::npos) found.push_back(d);
    }
    return found;
  }
};

TEST_F(UnjudgedParts, StressPartWithoutAnyStressedNode) {
  AddPartOffTheMesh();
  EXPECT_EQ(Run(ETQ_Stress),
            std::vector<std::string>{
                "6: X9 cannot be judged: no mesh node off the board within its grown outline "
                "carries a stress in any mode; it is reported as not failing"});
}

TEST_F(UnjudgedParts, TransitionPartsWithoutThreeBoardAndThreeBodyVertices) {
  AddPartOffTheMesh();
  const std::string where =
      " vertices of the three it needs for each plane (board vertices are nodes of the board "
      "face, those under the outline first; body vertices are nodes of the part's body off the "
      "board); it is reported as not failing";
  // C4's own face nodes go to the parts before it, which offer it only two nodes of theirs.
  EXPECT_EQ(
      Run(ETQ_Transition),
      (std::vector<std::string>{
          "5: C4 cannot be judged: the transition analysis found 2 board and 3 body" + where,
          "6: X9 cannot be judged: the transition analysis found 2 board and 0 body" + where}));
}

}  // namespace
