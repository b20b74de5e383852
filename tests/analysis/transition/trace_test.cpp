// The trace of one part's transition checks, chosen by the host.
#include "analysis/transition/trace.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/transition/transition_fixtures.h"
#include "tqsolver/host.h"

using tqs_test::DmaRig;
using tqs_test::MakePart;
using tqs_test::OfferBoard;
using tqs_test::OfferBody;
using tqs_test::ReadFile;
using tqs_test::TempDir;

TEST(TransitionTrace, ChecksOfTheChosenPartOnly) {
  TempDir dir;
  DmaRig rig(dir);
  const std::string path = dir.file("trace.txt");
  TQS_SetTransitionTrace("R1", path);
  auto traced = MakePart(tqs_test::kCentredTop);
  auto other = MakePart("Q9 F V 0 Top 1 (-10,-10,0) (10,-10,0) (10,10,0) (-10,10,0)");

  OfferBoard(*traced, 1, 2, -1);
  OfferBoard(*other, 1, 2, -1);
  OfferBoard(*traced, 2, -1, -3);
  OfferBoard(*traced, 3, -2, 3);
  OfferBoard(*other, 2, -1, -3);
  EXPECT_EQ(OfferBoard(*traced, 4, 9, 9).result, 9);  // loses at once: not traced
  OfferBody(*traced, 31, -1, -1, 1);
  OfferBody(*traced, 33, 0, 2, 1);
  OfferBody(*traced, 32, 2, 0, 1);
  OfferBody(*traced, 34, 0, -3, 1.5);
  EXPECT_FALSE(theTraceOn);
  // Nothing is on disk before the traversal ends; the evaluation of the transitions commits it.
  EXPECT_FALSE(tqs_test::FileExists(path));
  traced->EvaluateTransitions(&rig.dma);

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

TEST(TransitionTrace, EmptyDesignatorTurnsTheTraceOff) {
  TempDir dir;
  const std::string path = dir.file("trace.txt");
  TQS_SetTransitionTrace("R1", path);
  auto part = MakePart(tqs_test::kCentredTop);
  OfferBoard(*part, 1, 2, -1);
  TQS_SetTransitionTrace("", "");
  OfferBoard(*part, 2, -1, -3);
  // The trace written so far is kept; nothing is added after the switch.
  const std::string text = ReadFile(path);
  EXPECT_NE(text.find("Ver: [1, (2, -1, 0)]"), std::string::npos);
  EXPECT_EQ(text.find("Ver: [2,"), std::string::npos);
  EXPECT_EQ(theTracedRefdes[0], '\0');
}
