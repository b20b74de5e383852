// The trace of one part's transition checks, chosen by the host.
#include "analysis/transition/trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/transition/transition_fixtures.h"
#include "tqsolver/host.h"

using tqs_test::DmaRig;
using tqs_test::MakePart;
using tqs_test::OfferBoard;
using tqs_test::OfferBody;
using tqs_test::ReadFile;
using tqs_test::TempDir;

// Two parts share one trace and get interleaved offers, so a check of the wrong part would show up
// between the expected blocks. The trace is started before the first offer and committed after the
// last, and the whole text is compared.
TEST(TransitionTrace, ChecksOfTheChosenPartOnly) {
  TempDir dir;
  const std::string path = dir.file("trace.txt");
  tqs::TransitionTrace trace;
  trace.Start({"R1", path});
  auto traced = MakePart(tqs_test::kCentredTop, 110, &trace);
  // Q9 has the same footprint as R1 and is offered the same coordinates, so only the designator
  // can keep its checks out of the trace.
  auto other = MakePart("Q9 F V 0 Top 1 (-10,-10,0) (10,-10,0) (10,10,0) (-10,10,0)", 110, &trace);

  OfferBoard(*traced, 1, 2, -1);
  OfferBoard(*other, 1, 2, -1);
  OfferBoard(*traced, 2, -1, -3);
  // The distances from the middle are 3, 4 and now 5, so the nodes fill slots 0, 1 and 2 in the
  // order they are offered. This one also lies farther from the line through the first two (5.55)
  // than the empty slot at the origin does (1.94), which it must to be taken.
  OfferBoard(*traced, 3, -2, 3);
  OfferBoard(*other, 2, -1, -3);
  // Its distance is 9 + 9 = 18, against 5 for the farthest node kept.
  EXPECT_EQ(OfferBoard(*traced, 4, 9, 9).result, tqs::Offer::Refused);  // loses at once: not traced
  // The first three body nodes are equally high, so none displaces another and they fill slots 3,
  // 4 and 5 in the order offered.
  OfferBody(*traced, 31, -1, -1, 1);
  OfferBody(*traced, 33, 0, 2, 1);
  OfferBody(*traced, 32, 2, 0, 1);
  // Higher than all three, this node goes on to the line check. It shares x = 0 with node 33 in
  // slot 4, so there is no slope to divide out and the trace ends in the delta_x1==0 branch.
  OfferBody(*traced, 34, 0, -3, 1.5);
  EXPECT_FALSE(trace.Active());
  // Nothing is on disk before the trace is complete.
  EXPECT_FALSE(tqs_test::FileExists(path));
  trace.Commit();

  // Each block shows the slots before the offer changes them, with the candidate in slot 6. For
  // node 3 the traced dist is the two shorter sides less the longest, 5.65685 + 3.60555 - 6.08276
  // = 3.17964; on one line it would be 0. For node 32 the slopes to slots 4 and 3 are (2 - 0) / (0
  // - 2) = -1 and (-1 - 0) / (-1 - 2) = 0.333333, which differ in size, so the three are not on
  // one line.
  EXPECT_EQ(ReadFile(path), R"(
in DMA_Phase1:
 Vertexs of R1
0: [0, (0, 0, 0)]  Status: 0  Dist: 0
1: [0, (0, 0, 0)]  Status: 0  Dist: 0
2: [0, (0, 0, 0)]  Status: 0  Dist: 0
3: [0, (0, 0, 0)]  Status: 0  Dist: 0
4: [0, (0, 0, 0)]  Status: 0  Dist: 0
5: [0, (0, 0, 0)]  Status: 0  Dist: 0
6: [1, (2, -1, 0)]  Status: 1  Dist: 3
in == AreOnStraightLine_P1   R1  Ver: [1, (2, -1, 0)]

in DMA_Phase1:
 Vertexs of R1
0: [1, (2, -1, 0)]  Status: 1  Dist: 3
1: [0, (0, 0, 0)]  Status: 0  Dist: 0
2: [0, (0, 0, 0)]  Status: 0  Dist: 0
3: [0, (0, 0, 0)]  Status: 0  Dist: 0
4: [0, (0, 0, 0)]  Status: 0  Dist: 0
5: [0, (0, 0, 0)]  Status: 0  Dist: 0
6: [2, (-1, -3, 0)]  Status: 1  Dist: 4
in == AreOnStraightLine_P1   R1  Ver: [2, (-1, -3, 0)]

in DMA_Phase1:
 Vertexs of R1
0: [1, (2, -1, 0)]  Status: 1  Dist: 3
1: [2, (-1, -3, 0)]  Status: 1  Dist: 4
2: [0, (0, 0, 0)]  Status: 0  Dist: 0
3: [0, (0, 0, 0)]  Status: 0  Dist: 0
4: [0, (0, 0, 0)]  Status: 0  Dist: 0
5: [0, (0, 0, 0)]  Status: 0  Dist: 0
6: [3, (-2, 3, 0)]  Status: 1  Dist: 5
in == AreOnStraightLine_P1   R1  Ver: [3, (-2, 3, 0)]
in CheckDistances
 dist aNdxT, aNdx1: 6.08276
 dist aNdxT, aNdx2: 5.65685
 dist aNdx1, aNdx2: 3.60555
retval = false dist: 3.17964

in DMA_Phase2:
 Vertexs of R1
0: [1, (2, -1, 0)]  Status: 1  Dist: 3
1: [2, (-1, -3, 0)]  Status: 1  Dist: 4
2: [3, (-2, 3, 0)]  Status: 1  Dist: 5
3: [0, (0, 0, 0)]  Status: 0  Dist: 0
4: [0, (0, 0, 0)]  Status: 0  Dist: 0
5: [0, (0, 0, 0)]  Status: 0  Dist: 0
6: [31, (-1, -1, 1)]  Status: 1  Dist: 0
in == AreOnStraightLine_P2   R1  Ver: [31, (-1, -1, 1)]

in DMA_Phase2:
 Vertexs of R1
0: [1, (2, -1, 0)]  Status: 1  Dist: 3
1: [2, (-1, -3, 0)]  Status: 1  Dist: 4
2: [3, (-2, 3, 0)]  Status: 1  Dist: 5
3: [31, (-1, -1, 1)]  Status: 1  Dist: 0
4: [0, (0, 0, 0)]  Status: 0  Dist: 0
5: [0, (0, 0, 0)]  Status: 0  Dist: 0
6: [33, (0, 2, 1)]  Status: 1  Dist: 0
in == AreOnStraightLine_P2   R1  Ver: [33, (0, 2, 1)]

in DMA_Phase2:
 Vertexs of R1
0: [1, (2, -1, 0)]  Status: 1  Dist: 3
1: [2, (-1, -3, 0)]  Status: 1  Dist: 4
2: [3, (-2, 3, 0)]  Status: 1  Dist: 5
3: [31, (-1, -1, 1)]  Status: 1  Dist: 0
4: [33, (0, 2, 1)]  Status: 1  Dist: 0
5: [0, (0, 0, 0)]  Status: 0  Dist: 0
6: [32, (2, 0, 1)]  Status: 1  Dist: 0
in == AreOnStraightLine_P2   R1  Ver: [32, (2, 0, 1)]
in    AreOnXYStraightLine R1  Ver: [32, (2, 0, 1)]
lMt1 = (y1-yt) / (x1-xt) = -1
lMt2 = (y2-yt) / (x2-xt) = 0.333333
retval = false

in DMA_Phase2:
 Vertexs of R1
0: [1, (2, -1, 0)]  Status: 1  Dist: 3
1: [2, (-1, -3, 0)]  Status: 1  Dist: 4
2: [3, (-2, 3, 0)]  Status: 1  Dist: 5
3: [31, (-1, -1, 1)]  Status: 1  Dist: 0
4: [33, (0, 2, 1)]  Status: 1  Dist: 0
5: [32, (2, 0, 1)]  Status: 1  Dist: 0
6: [34, (0, -3, 1.5)]  Status: 1  Dist: 0
in == AreOnStraightLine_P2   R1  Ver: [34, (0, -3, 1.5)]
in    AreOnXYStraightLine R1  Ver: [34, (0, -3, 1.5)]
delta_x1==0:  retval = false
)");
}

// The host names the part before the run; the run's traversal takes the request, and the trace
// is on disk once the traversal is over.
TEST(TransitionTrace, HostRequestTracesTheNextRunOnly) {
  TempDir dir;
  const std::string path = dir.file("trace.txt");
  TQS_SetTransitionTrace("R1", path);
  {
    DmaRig rig(dir);
    rig.Add(tqs_test::kCentredTop);
    rig.Node(1, 2, -1, 0);
    EXPECT_FALSE(tqs_test::FileExists(path));
    rig.dma.EndTraversal();
  }
  const std::string first = ReadFile(path);
  EXPECT_NE(first.find("Ver: [1, (2, -1, 0)]"), std::string::npos) << first;

  // The request is used up: a later run traces nothing unless it is set again.
  DmaRig rig(dir);
  // Same part and same path as before, but another node: a request still in force would change the
  // file's text.
  rig.Add(tqs_test::kCentredTop);
  rig.Node(2, -1, -3, 0);
  rig.dma.EndTraversal();
  EXPECT_EQ(ReadFile(path), first);
}

TEST(TransitionTrace, EmptyDesignatorTurnsTheTraceOff) {
  TempDir dir;
  const std::string path = dir.file("trace.txt");
  TQS_SetTransitionTrace("R1", path);
  // The second call replaces the pending request. The run below matches the first run of the test
  // above, which does write a file, so the missing file comes from this call.
  TQS_SetTransitionTrace("", "");
  DmaRig rig(dir);
  rig.Add(tqs_test::kCentredTop);
  rig.Node(1, 2, -1, 0);
  rig.dma.EndTraversal();
  EXPECT_FALSE(tqs_test::FileExists(path));
}

TEST(TransitionTrace, FileThatCannotBeOpenedIsReportedAndNothingIsTraced) {
  TempDir dir;
  std::vector<TQS_Diagnostic> findings;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { findings.push_back(d); });
  // The temporary directory has no subdirectory "missing", so opening the file fails.
  const std::string path = dir.file("missing/trace.txt");
  tqs::TransitionTrace trace;
  trace.Start({"R1", path});
  // The handler refers to the local findings, so it is removed before an assertion can leave the
  // test. The report must therefore arrive during Start.
  TQS_SetDiagnosticHandler(nullptr);
  EXPECT_FALSE(trace.Follows("R1"));
  // The file functions name the file and why it cannot be written.
  const std::vector<std::string> lines = tqs_test::DiagnosticLines(findings, path);
  // Stops the test here if the count is wrong, because the next line reads the first element.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("0: not written: ")) << lines[0];
}
