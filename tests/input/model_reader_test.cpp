// The traversal of the mesh nodes of the model file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/component.h"
#include "geometry/point.h"
#include "input/input_fixture.h"
#include "input/pre_read.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"
#include "tqsolver/solver_config.h"

namespace {

// Feeds small model files to the node traversal of TQS_PreRead and compares the nodes handed to
// the callback, and the findings, with what is expected. Traverse writes the input files, lets
// Verify locate the model file and then runs ForEachNode with Collect, which appends to the static
// vector behind Visited(). That vector outlives a test, so the fixture's constructor clears it,
// and a test that traverses again after nodes were collected has to clear it itself.
struct Node {
  int id;
  double x, y, z;
  bool operator==(const Node&) const = default;
};

// The callback is a plain function, as the solver's dispatcher is.
std::vector<Node>& Visited() {
  static std::vector<Node> nodes;
  return nodes;
}

void Collect(TQS_Vertex& v) { Visited().push_back({v.GetID(), v.GetX(), v.GetY(), v.GetZ()}); }

class ModelReader : public tqs_test::InputFixture {
 protected:
  ModelReader() { Visited().clear(); }

  // Locates the model file the way a run does, then traverses it.
  ETQS_RetVal Traverse(const std::string& content) {
    // The three empty files only get Verify as far as the model file. An empty results file holds
    // no mode, and whatever is reported about it stays out of Reported().
    dir.write("bbox.txt", "");
    dir.write("bbox_simplified.txt", "");
    dir.write("results.qslv", "");
    dir.write("model.qmod", content);
    TQS_PreRead reader(&freq, &config);
    int numEquations = 0;
    if (reader.Verify(numEquations) != ETQS_No_Error) return ETQS_Summary_Error;
    return reader.ForEachNode(&Collect);
  }
  std::vector<std::string> Reported() const { return DiagnosticsFor(dir.file("model.qmod")); }

  TQSSolverConfig settings;
  TQS_Config config{1.6, &settings};
  TQS_Frequency freq;
};

TEST_F(ModelReader, HandsEachOfTheAnnouncedNodesInBothTextForms) {
  ASSERT_EQ(Traverse("3 nodes follow\n1 (9, 9, 9)\n1 (0, 0, 0)\n\n7 1.5 2 -0.5\n8 1 1 1\n"),
            ETQS_No_Error);
  EXPECT_EQ(Visited(), (std::vector<Node>{{1, 0, 0, 0}, {7, 1.5, 2, -0.5}}));
  EXPECT_TRUE(Reported().empty());
}

TEST_F(ModelReader, NodeLineWithoutVertexIsSkippedAndReported) {
  ASSERT_EQ(Traverse("5\nheader\n1 (1, 2, 3)\nnode 2\n3 (1, 2)\n5 (1, nan, 3)\n4 4 5 6 extra\n"),
            ETQS_No_Error);
  EXPECT_EQ(Visited(), (std::vector<Node>{{1, 1, 2, 3}, {4, 4, 5, 6}}));
  EXPECT_EQ(Reported(), (std::vector<std::string>{
                            "4: the node id 'node' is not an integer; line skipped",
                            "5: the node line does not hold a node id and a point; line skipped",
                            "6: the coordinate 'nan' is not a finite number; line skipped"}));
}

TEST_F(ModelReader, FirstLineWithoutNodeCountIsAnEmptyModel) {
  struct Case {
    const char* content;
    const char* report;
  };
  for (const Case& c :
       {Case{"nodes: 2\nheader\n1 0 0 0\n2 0 0 0\n",
             "1: the first line does not begin with the number of nodes; no node is read"},
        Case{"\n1 0 0 0\n2 0 0 0\n",
             "1: the first line does not begin with the number of nodes; no node is read"},
        Case{"-2\nheader\n1 0 0 0\n", "1: the number of nodes is negative; no node is read"},
        Case{"", "0: the model file is empty; no node is read"}}) {
    SCOPED_TRACE(c.content);
    diagnostics.clear();
    ASSERT_EQ(Traverse(c.content), ETQS_No_Error);
    EXPECT_TRUE(Visited().empty());
    EXPECT_EQ(Reported(), std::vector<std::string>{c.report});
  }
}

// A model joined from two exports gives some nodes twice: each line is still handed on, and the
// lines are named (the empty line 4 counts among the node lines).
TEST_F(ModelReader, NodesGivenTwiceAreNamedWithBothLines) {
  ASSERT_EQ(Traverse("5\nheader\n7 0 0 0\n\n3 1 1 1\n7 2 2 2\n3 1 1 1\n"), ETQS_No_Error);
  EXPECT_EQ(Visited(), (std::vector<Node>{{7, 0, 0, 0}, {3, 1, 1, 1}, {7, 2, 2, 2}, {3, 1, 1, 1}}));
  EXPECT_EQ(Reported(), std::vector<std::string>{
                            "6: 2 lines give nodes that have a line of their own already (node 7 "
                            "on lines 3 and 6, 3 on lines 5 and 7); every line is handed to the "
                            "analysis, so a part may take the node at either place"});
}

TEST_F(ModelReader, FileEndingBeforeTheAnnouncedNodesIsReported) {
  ASSERT_EQ(Traverse("5\nheader\n1 0 0 0\n\n2 1 1 1"), ETQS_No_Error);
  EXPECT_EQ(Visited(), (std::vector<Node>{{1, 0, 0, 0}, {2, 1, 1, 1}}));
  EXPECT_EQ(Reported(), std::vector<std::string>{"5: the file ends after 3 of 5 node lines"});
}

TEST_F(ModelReader, TooLongLineEndsTheTraversal) {
  for (int longLine : {2, 4}) {
    SCOPED_TRACE(longLine);
    Visited().clear();
    diagnostics.clear();
    std::vector<std::string> lines = {"3", "header", "1 0 0 0", "2 0 0 0", "3 0 0 0"};
    lines[longLine - 1] += std::string(512, ' ');
    std::string content;
    for (const auto& line : lines) content += line + "\n";
    ASSERT_EQ(Traverse(content), ETQS_No_Error);
    EXPECT_EQ(Visited().size(), static_cast<std::size_t>(longLine == 2 ? 0 : 1));
    EXPECT_EQ(Reported(), std::vector<std::string>{std::to_string(longLine) +
                                                   ": line longer than 511 characters; the "
                                                   "rest of the file is not read"});
  }
}

TEST_F(ModelReader, MissingModelFileIsReported) {
  TQS_PreRead reader(&freq, &config);
  // No Verify ran on this reader, so no model file has been located; the traversal answers with
  // the bounding-box code, not the model one.
  EXPECT_EQ(reader.ForEachNode(&Collect), ETQS_BBox_Error);
  EXPECT_TRUE(Visited().empty());
}

TEST_F(ModelReader, ReportsProgressEvery65536NodesAndAtTheEnd) {
  std::vector<TQS_Progress> reports;
  TQS_SetProgressObserver([&](const TQS_Progress& p) { reports.push_back(p); });
  // 131075 nodes: two full steps of 65536 and a rest of 3, so the third report can only come from
  // the end of the traversal.
  const long long count = 2 * 65536 + 3;
  std::string content = std::to_string(count) + "\nheader\n";
  for (long long i = 1; i <= count; ++i) content += std::to_string(i) + " 0 0 0\n";
  ASSERT_EQ(Traverse(content), ETQS_No_Error);
  // The observer holds a reference to the local vector, so it is removed before the test returns.
  TQS_SetProgressObserver({});
  EXPECT_EQ(Visited().size(), static_cast<std::size_t>(count));
  ASSERT_EQ(reports.size(), 3u);
  for (const auto& p : reports) {
    EXPECT_EQ(p.stage, "traversing nodes");
    EXPECT_EQ(p.total, count);
  }
  EXPECT_EQ(reports[0].done, 65536);
  EXPECT_EQ(reports[1].done, 2 * 65536);
  EXPECT_EQ(reports[2].done, count);
}

// A board too thin for the stress analysis's face bands is that analysis's finding, not the mesh's.
TEST_F(ModelReader, MeshChecksNameThePartLineAndKnowNoAnalysis) {
  TQS_Config thin{0.8, &settings};
  dir.write("bbox.txt",
            "# parts\nU1 F V 1 Top 2 (0,0,0) (1,0,0) (1,1,0) (0,1,0)\n"
            "U9 F V 1 Top 2 (50,50,0) (51,50,0) (51,51,0) (50,51,0)\n");
  dir.write("bbox_simplified.txt", "");
  dir.write("results.qslv", "");
  dir.write("model.qmod", "2\nheader\n1 0 0 0\n2 2 2 -0.8\n");
  TQS_PreRead reader(&freq, &thin);
  int numEquations = 0;
  ASSERT_EQ(reader.Verify(numEquations), ETQS_No_Error);
  ZNS_Ordered parts;
  ASSERT_EQ(reader.ReadBBoxData(parts), ETQS_No_Error);
  // CheckMesh compares the outlines with the extent of the nodes, so the parts must be read and
  // the nodes traversed before it is called.
  ASSERT_EQ(reader.ForEachNode(&Collect), ETQS_No_Error);
  reader.CheckMesh(parts);
  EXPECT_EQ(reader.PartLine(static_cast<TQS_Component*>(parts[1])), 3);
  parts.clearAndDestroy();
  EXPECT_EQ(Reported(), std::vector<std::string>{});
  EXPECT_EQ(DiagnosticsFor(dir.file("bbox.txt")),
            std::vector<std::string>{
                "3: the outline of U9 (x 50 to 51, y 50 to 51) lies outside the mesh, which spans "
                "x 0 to 2, y 0 to 2; no mesh node lies under the part, so it cannot be judged and "
                "is reported as not failing"});
}

}  // namespace
