// The mesh survey of the node traversal: board faces without nodes, with the levels that show
// where the faces lie, and parts whose outline leaves the mesh.
#include "input/mesh_survey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/component.h"
#include "geometry/point.h"
#include "input/input_fixture.h"
#include "text/text_scanner.h"

namespace {

// Feeds a small made-up mesh to the survey and compares its findings word for word. Each node
// added goes both into the survey and into the text of a model file, so the two hold the same
// mesh, and the node count kept beside them becomes the file's first line. Nodes have to be added
// before Faces(), which writes that file, runs the face check and returns the findings reported
// under its path. The test of the parts writes no model file and supplies the line numbers through
// a callback instead.
class MeshSurvey : public tqs_test::InputFixture {
 protected:
  // A 10 x 10 grid of nodes at every level of `levels`, and `extra` nodes at z = 5.
  void AddGrid(std::vector<double> levels, int extra = 0) {
    int id = 1;
    for (double z : levels) {
      // The remainder i % 10 is x and the whole-number quotient i / 10 is y: i = 37 gives the node
      // at (7, 3). Both run from 0 to 9, the span that the findings about parts quote.
      for (int i = 0; i < 100; ++i) Add(id++, i % 10, i / 10, z);
    }
    // z climbs by 1 with each extra node, so three of them lie at 5, 6 and 7, one node to a level,
    // and cannot outnumber a grid level with its 100.
    for (int i = 0; i < extra; ++i) Add(id++, 4, 4, 5 + i);
  }
  void Add(int id, double x, double y, double z) {
    TQS_Vertex v;
    v.Set(id, x, y, z);
    survey.Add(v);
    nodeLines += std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                 std::to_string(z) + "\n";
    ++nodes;
  }
  // The survey's findings, the model file holding the nodes given to it.
  std::vector<std::string> Faces() {
    const std::string model =
        dir.write("model.qmod", std::to_string(nodes) + "\nheader\n" + nodeLines);
    survey.CheckFaces(model);
    return DiagnosticsFor(model);
  }

  tqs::MeshSurvey survey{-1.6};
  std::string nodeLines;
  int nodes = 0;
};

const std::string kConsequence =
    ": the parts on a side without face nodes get no board vertices in the transition analysis, "
    "and the stress analysis may take nodes of the board for nodes of the parts, so the verdicts "
    "cannot be trusted. ";

TEST_F(MeshSurvey, BoardWithNodesOnBothFacesPasses) {
  AddGrid({0, -0.8, -1.6}, 3);
  EXPECT_TRUE(Faces().empty());
}

TEST_F(MeshSurvey, ImportWithTheWrongTopZIsToldTheShift) {
  // The board was imported with its bottom face at z = 0: its top face lies at z = 1.6.
  AddGrid({0, 1.6, 1.6, 0, 0.8}, 3);
  // A level listed twice holds 200 nodes, so 0 and 1.6 outnumber 0.8 with its 100. Their distance
  // equals the configured 1.6, so only the shift of the top face is advised. On equal counts the
  // higher level is named first, although 0 was added first.
  EXPECT_EQ(Faces(), std::vector<std::string>{
                         "0: no mesh node lies on the board's bottom face z = -1.6 (within "
                         "epsilon 0.0001), while 200 lie on the board's top face z = 0" +
                         kConsequence +
                         "The most populated z levels are z = 1.6 (200 nodes) and z = 0 (200 "
                         "nodes): if they are the board's faces, the board is 1.6 thick with its "
                         "top face at z = 1.6; import the result again with a board top z larger "
                         "by 1.6"});
}

TEST_F(MeshSurvey, NoFaceFoundIsToldBothRemedies) {
  // The distance 1.6 - 0.6 = 1 differs from the configured 1.6 and the upper level is not at 0, so
  // the finding has to name both the shift and the thickness.
  AddGrid({1.6, 0.6, 0.6, 1.6}, 2);
  EXPECT_EQ(Faces(), std::vector<std::string>{
                         "0: no mesh node lies on the board's top face z = 0 or on the board's "
                         "bottom face z = -1.6 (within epsilon 0.0001)" +
                         kConsequence +
                         "The most populated z levels are z = 1.6 (200 nodes) and z = 0.6 (200 "
                         "nodes): if they are the board's faces, the board is 1 thick with its top "
                         "face at z = 1.6; import the result again with a board top z larger by "
                         "1.6, and give the board thickness 1 instead of 1.6"});
}

TEST_F(MeshSurvey, WrongThicknessIsToldTheThicknessTheLevelsShow) {
  // The upper level is at 0 as expected, and only the distance 0 - (-1.2) = 1.2 is off, so no
  // shift is advised.
  AddGrid({0, -1.2, -0.6, 0, -1.2});
  EXPECT_EQ(Faces(), std::vector<std::string>{
                         "0: no mesh node lies on the board's bottom face z = -1.6 (within "
                         "epsilon 0.0001), while 200 lie on the board's top face z = 0" +
                         kConsequence +
                         "The most populated z levels are z = 0 (200 nodes) and z = -1.2 (200 "
                         "nodes): if they are the board's faces, the board is 1.2 thick with its "
                         "top face at z = 0; give the board thickness 1.2 instead of 1.6"});
}

TEST_F(MeshSurvey, PartsOutsideTheMeshCannotBeJudged) {
  AddGrid({0, -1.6});
  ZNS_Ordered parts;
  for (const char* line : {"U1 F V 1 Top 2 (1,1,0) (3,1,0) (3,3,0) (1,3,0)",
                           "U2 F V 1 Top 2 (8,8,0) (12,8,0) (12,9,0) (8,9,0)",
                           "U3 F V 1 Top 2 (20,1,0) (22,1,0) (22,3,0) (20,3,0)"}) {
    auto* part = new TQS_Component;
    tqs::TextScanner in(line);
    part->Read(in);
    parts.insert(part);
  }
  long line = 0;
  survey.CheckParts(parts, "bbox.txt", [&line](const TQS_Component*) { return ++line; });
  parts.clearAndDestroy();
  EXPECT_EQ(DiagnosticsFor("bbox.txt"),
            (std::vector<std::string>{
                "2: the outline of U2 (x 8 to 12, y 8 to 9) lies partly outside the mesh, which "
                "spans x 0 to 9, y 0 to 9; only the mesh under its inner part can judge it",
                "3: the outline of U3 (x 20 to 22, y 1 to 3) lies outside the mesh, which spans x "
                "0 to 9, y 0 to 9; no mesh node lies under the part, so it cannot be judged and "
                "is reported as not failing"}));
}

}  // namespace
