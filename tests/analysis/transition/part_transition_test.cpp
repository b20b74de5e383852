// A part's transition checks: which nodes each phase keeps, the geometry helpers behind
// the choice, the collection of displacements per mode, and the grading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "analysis/transition/transition.h"
#include "analysis/transition/transition_fixtures.h"
#include "geometry/component.h"

using tqs_test::BoardIds;
using tqs_test::BodyIds;
using tqs_test::kCentredTop;
using tqs_test::kOffsetTop;
using tqs_test::MakeLevelPart;
using tqs_test::MakePart;
using tqs_test::OfferBoard;
using tqs_test::OfferBody;

using Ids = std::vector<int>;

constexpr tqs::Offer kRefused = tqs::Offer::Refused;
constexpr tqs::Offer kTaken = tqs::Offer::Taken;

// ---- Phase 1: board nodes ----

TEST(DMAPhase1, FirstNodeOfAnEmptyPartEndsInSlotZero) {
  auto part = MakePart(kCentredTop);
  const auto answer = OfferBoard(*part, 1, 2, 1);
  EXPECT_EQ(answer.result, kTaken);
  // The slot it displaced was empty: nothing is handed back.
  EXPECT_EQ(answer.recheck, 0);
  EXPECT_EQ(BoardIds(*part), (Ids{1, 0, 0}));
  EXPECT_EQ(part->GetVertStatus(0), 1);
  EXPECT_EQ(part->GetVertDist(0), 3.0);  // |0 - 2| + |0 - 1| from the middle of the COB
  EXPECT_EQ(part->GetVertStatus(1), 0);
}

// With slots 0 and 1 empty, both at the origin, the spread test compares |x| of the candidate
// with |x| of the empty slot 2: a node in a box with x exactly 0 is refused, one outside both
// boxes is not tested for spread at all.
TEST(DMAPhase1, SpreadTestOfAnEmptyPartComparesX) {
  struct Case {
    double x;
    double y;
    tqs::Offer result;
  };
  const Case cases[] = {
      {0, 2, kRefused},   // in the COB, x 0
      {0, 15, kRefused},  // in the COE only, x 0
      {0.5, 2, kTaken},   // in the COB
      {0, 25, kTaken},    // outside both boxes (COE -21..21)
  };
  for (const Case& c : cases) {
    auto part = MakePart(kCentredTop);
    EXPECT_EQ(OfferBoard(*part, 5, c.x, c.y).result, c.result) << c.x << ", " << c.y;
  }
}

TEST(DMAPhase1, NearerNodeOfTheSameStatusRanksFirst) {
  auto part = MakePart(kCentredTop);
  OfferBoard(*part, 2, -1, 3);  // distance 4
  OfferBoard(*part, 1, 2, 1);   // distance 3
  EXPECT_EQ(BoardIds(*part), (Ids{1, 2, 0}));
}

TEST(DMAPhase1, SlotExactlyAtTheMiddleYieldsToAFartherNode) {
  auto part = MakePart(kOffsetTop);  // middle (15, 15)
  OfferBoard(*part, 7, 15, 15);      // distance 0
  OfferBoard(*part, 8, 16, 17);      // distance 3
  EXPECT_EQ(BoardIds(*part), (Ids{8, 7, 0}));
}

// The third slot, still empty, lies at the origin: 12 from the line y = 12 through the first
// two nodes, so a candidate must lie farther from that line than 12 to take it.
TEST(DMAPhase1, ThirdNodeMustLieFartherFromTheLineThanTheEmptySlot) {
  auto part = MakePart(kOffsetTop);
  OfferBoard(*part, 101, 12, 12);
  OfferBoard(*part, 102, 18, 12);
  EXPECT_EQ(OfferBoard(*part, 103, 15, 18).result, kRefused);  // 6 from the line
  EXPECT_EQ(BoardIds(*part), (Ids{101, 102, 0}));
  EXPECT_EQ(OfferBoard(*part, 104, 15, 25).result, kTaken);  // 13 from it, in the COE only
  EXPECT_EQ(BoardIds(*part), (Ids{101, 102, 104}));
  EXPECT_EQ(part->GetVertStatus(2), 2);
}

TEST(DMAPhase1, NodeOutsideBothBoxesFillsASlotAndIsHandedBackWhenDisplaced) {
  auto part = MakePart(kCentredTop);
  OfferBoard(*part, 11, 30, 5);  // outside the COE: status 9
  OfferBoard(*part, 12, 2, 1);
  OfferBoard(*part, 13, -1, 3);
  ASSERT_EQ(BoardIds(*part), (Ids{12, 13, 11}));
  EXPECT_EQ(part->GetVertStatus(2), 9);

  // Another node outside both boxes loses to the box nodes and to 11 alike (it is farther).
  EXPECT_EQ(OfferBoard(*part, 14, 40, 5).result, kRefused);

  // A COE node far enough from the line through 13 and 12 displaces 11, which goes back.
  const auto answer = OfferBoard(*part, 15, -3, -20);
  EXPECT_EQ(answer.result, kTaken);
  EXPECT_EQ(answer.recheck, 11);
  EXPECT_EQ(BoardIds(*part), (Ids{12, 13, 15}));
}

TEST(DMAPhase1, DisplacedBoxNodeIsDropped) {
  auto part = MakePart(kCentredTop);
  OfferBoard(*part, 1, 2, 1);
  OfferBoard(*part, 2, -1, 3);
  OfferBoard(*part, 3, -2, -3);
  ASSERT_EQ(BoardIds(*part), (Ids{1, 2, 3}));
  // Nearer than 3 (4.4 against 5) and farther from the line through 2 and 1 (5.60 against 5.55).
  const auto answer = OfferBoard(*part, 4, 0, -4.4);
  EXPECT_EQ(answer.result, kTaken);
  EXPECT_EQ(answer.recheck, 0);
  EXPECT_EQ(BoardIds(*part), (Ids{1, 2, 4}));
  // Nearer still, but closer to that line than 4: refused.
  EXPECT_EQ(OfferBoard(*part, 5, -1, -3.2).result, kRefused);
  EXPECT_EQ(BoardIds(*part), (Ids{1, 2, 4}));
}

// A candidate on one line with slots 1 and 0 replaces slot 1 instead of slot 2, so that the kept
// vertices never lie on one line.
TEST(DMAPhase1, CandidateOnTheLineOfSlotsOneAndZeroReplacesSlotOne) {
  auto part = MakePart(kCentredTop);
  OfferBoard(*part, 21, 1, 0.5);
  OfferBoard(*part, 22, 40, 0.5);  // status 9
  ASSERT_EQ(BoardIds(*part), (Ids{21, 22, 0}));

  const auto answer = OfferBoard(*part, 23, 30, 0.5);  // between them, nearer than 22
  EXPECT_EQ(answer.result, kTaken);
  EXPECT_EQ(answer.recheck, 22);
  EXPECT_EQ(BoardIds(*part), (Ids{21, 23, 0}));

  // On the same line but farther than slot 1: refused although slot 2 is empty.
  EXPECT_EQ(OfferBoard(*part, 22, 40, 0.5).result, kRefused);
  EXPECT_EQ(BoardIds(*part), (Ids{21, 23, 0}));
}

TEST(DMAPhase1, NodeAtTheSamePlaceAsSlotZeroIsRefused) {
  auto part = MakePart(kCentredTop);
  OfferBoard(*part, 1, 2, 1);
  OfferBoard(*part, 2, -1, 3);
  OfferBoard(*part, 3, -2, -3);
  // It beats slots 2 and 1, but lies on one line with every pair through slot 0.
  EXPECT_EQ(OfferBoard(*part, 9, 2, 1).result, kRefused);
  EXPECT_EQ(BoardIds(*part), (Ids{1, 2, 3}));
}

// ---- Phase 2: body nodes ----

TEST(DMAPhase2, NodeFartherFromTheBoardRanksFirst) {
  auto part = MakePart(kCentredTop);
  EXPECT_EQ(OfferBody(*part, 31, 1, 1, 0.5), kTaken);
  EXPECT_EQ(OfferBody(*part, 32, 2, -1, 1.0), kTaken);
  EXPECT_EQ(OfferBody(*part, 33, -1, 2, 0.8), kTaken);
  EXPECT_EQ(BodyIds(*part), (Ids{32, 33, 31}));
  // Strictly higher than slot 5, without tolerance.
  EXPECT_EQ(OfferBody(*part, 34, 3, 3, 0.5), kRefused);
  EXPECT_EQ(BodyIds(*part), (Ids{32, 33, 31}));
  EXPECT_EQ(part->GetVertStatus(3), 1);
  EXPECT_EQ(part->GetVertDist(3), 0.0);
}

TEST(DMAPhase2, BottomPartRanksTheLowestFirst) {
  auto part = MakePart("B1 F V 0 Bottom 1 (-10,-10,-1.6) (10,-10,-1.6) (10,10,-1.6) (-10,10,-1.6)");
  OfferBody(*part, 41, 1, 1, -2.0);
  OfferBody(*part, 42, 2, -1, -2.5);
  OfferBody(*part, 43, -1, 2, -2.2);
  EXPECT_EQ(BodyIds(*part), (Ids{42, 43, 41}));
  EXPECT_EQ(OfferBody(*part, 44, 0, 0, 1.0), kRefused);  // above the board
}

// Three vertices with the same x lie on one line in both projections, whatever y and z: the
// candidate then replaces slot 4, even though it lies lower than slot 4's vertex.
TEST(DMAPhase2, CandidateOnTheLineOfSlotsFourAndThreeReplacesSlotFour) {
  auto part = MakePart(kCentredTop);
  OfferBody(*part, 41, 1, 0, 1.0);
  OfferBody(*part, 42, 1, 5, 0.9);
  EXPECT_EQ(OfferBody(*part, 43, 1, -3, 0.3), kTaken);
  EXPECT_EQ(BodyIds(*part), (Ids{41, 43, 0}));
}

// Slopes of equal size and opposite sign count as one line: from (0, 0, 1) the slots lie at xy
// slopes +1, -1, +1 and xz slopes +0.2, +0.2, -0.2, so the candidate is on one line with slots 4
// and 3 and with slots 5 and 3.
TEST(DMAPhase2, CandidateOnBothLinesIsRefused) {
  auto part = MakePart(kCentredTop);
  OfferBody(*part, 51, 1, 1, 1.2);
  OfferBody(*part, 52, -1, 1, 0.8);
  OfferBody(*part, 53, 2, 2, 0.6);
  ASSERT_EQ(BodyIds(*part), (Ids{51, 52, 53}));
  EXPECT_EQ(OfferBody(*part, 54, 0, 0, 1.0), kRefused);
  EXPECT_EQ(BodyIds(*part), (Ids{51, 52, 53}));
  // The refused candidate stays in the scratch slot.
  EXPECT_EQ(part->GetVert(6).GetID(), 54);
  EXPECT_TRUE(part->AreOnXYStraightLine(6, 4, 3));
  EXPECT_TRUE(part->AreOnXZStraightLine(6, 5, 3));
}

// ---- Geometry helpers ----

TEST(DMAGeometry, DistanceFromALineParallelToTheYAxisIsTheDifferenceInX) {
  auto part = MakePart(kCentredTop);
  OfferBoard(*part, 1, 2, 1);
  OfferBoard(*part, 2, 2, 5);
  ASSERT_EQ(BoardIds(*part), (Ids{1, 2, 0}));
  EXPECT_DOUBLE_EQ(part->DistToLine(2, 1, 0), 2.0);  // the empty slot at the origin
  // From the line y = 2.5 x through the origin and slot 1.
  EXPECT_DOUBLE_EQ(part->DistToLine(0, 2, 1), 4 / std::sqrt(7.25));
  EXPECT_DOUBLE_EQ(part->DistBetween(0, 1), 4.0);
}

// ---- Displacements per mode ----

TEST(DMADisplacements, OneElementPerModeInReadingOrder) {
  auto part = MakeLevelPart();
  const TQS_Vertex onBoard(2, 0.1, 0, 0);
  const TQS_Vertex onBody(32, 0, 0.2, 0);
  const TQS_Vertex laterMode(1, 0, 0, 0.3);
  const TQS_Vertex stranger(99, 1, 1, 1);
  part->AddDisplacement(4, &onBoard);
  part->AddDisplacement(4, &onBody);
  part->AddDisplacement(4, &stranger);
  part->AddDisplacement(7, &laterMode);

  ASSERT_EQ(part->Transitions().size(), 2u);
  const TQS_Transition* first = part->Transitions()[0].get();
  EXPECT_EQ(first->GetSFID(), 4);
  EXPECT_EQ(first->GetT(1).GetID(), 2);
  EXPECT_EQ(first->GetT(1).GetX(), 0.1);
  EXPECT_EQ(first->GetT(5).GetID(), 32);
  EXPECT_EQ(first->GetT(5).GetY(), 0.2);
  EXPECT_EQ(first->GetT(0).GetID(), 0);  // not in the file
  const TQS_Transition* second = part->Transitions()[1].get();
  EXPECT_EQ(second->GetSFID(), 7);
  EXPECT_EQ(second->GetT(0).GetZ(), 0.3);
}

// ---- Grading ----

// The default thresholds THS {1, 2, 3, 4}, MOL 4 and MOW 0.5: a failing mode up to 4 weighs 1.5,
// a higher one 1; every comparison with a threshold is strict.
TEST(DMAGrading, ThreatSumGradesThePart) {
  struct Case {
    std::vector<int> failingModes;
    double athw;
    int grade;
    const char* statusLine;
  };
  const Case cases[] = {
      {{}, 0.0, 0, "Component failure status: mFP: 0  ETQS_No_Failure\n"},
      {{5, 6}, 2.0, 0, "Component failure status: mFP: 0  ETQS_No_Failure\n"},
      {{1, 2}, 3.0, 1, "Component failure status: mFP: 1  ETQS_LS_Failure\n"},
      {{1, 2, 7}, 4.0, 2, "Component failure status: mFP: 2  ETQS_HS_Failure\n"},
      {{1, 2, 3}, 4.5, 3, "Component failure status: mFP: 3  ETQS_Failure\n"},
  };
  for (const Case& c : cases) {
    tqs_test::TempDir dir;
    tqs_test::DmaRig rig(dir);
    auto part = MakeLevelPart();
    tqs_test::TiltBody(*part, 8, 0.5);  // a mode that does not count
    for (int mode : c.failingModes) tqs_test::TiltBody(*part, mode, 3.0);
    part->SetupPlanes();
    part->SetupRotation();
    part->EvaluateTransitions(&rig.dma);

    double ths[4] = {1, 2, 3, 4};
    std::ostringstream log;
    part->ResetATHW();
    part->SumThreat(1.0, 4.0, 0.5, log);
    part->SetTransitionFailure(ths, log);
    EXPECT_DOUBLE_EQ(part->GetATHW(), c.athw);
    EXPECT_EQ(part->GetFP(), c.grade);
    EXPECT_NE(log.str().find(c.statusLine), std::string::npos) << log.str();
  }
}

// With fitted planes a part spans its board plane by every board-face node of its closed
// footprint, the outline included, even the nodes a neighbour earlier in the file takes for its
// own vertices, and its body plane by the nodes of the body's top; each node weighs its area.
TEST(FittedPlanes, SpanTheClosedFootprintAndTheTopOfTheBody) {
  tqs_test::TempDir dir;
  tqs_test::DmaRig rig(dir, 1.6, ETQS_TiltPlane_Fit);
  // COB 12..20 in x: its COE (7.6..24.4) reaches over R1's right half.
  rig.Add("N1 FP-N VP-N 0 Top 1 (12,-10,0) (20,-10,0) (20,10,0) (12,10,0)");
  tqs::PartTransition* part = rig.Add(tqs_test::kCentredTop);  // COB -10..10
  int id = 0;
  for (int ix = -3; ix <= 3; ++ix) {
    for (int iy = -3; iy <= 3; ++iy) rig.Node(++id, 5.0 * ix, 5.0 * iy, 0);
  }
  rig.Node(101, 10.00005, 2.5, 0);  // on the outline within the tolerance
  rig.Node(102, 10.001, 2.5, 0);    // beyond it
  rig.Node(103, 0, 0, -1.6);        // the other face
  for (const auto& [x, y] : {std::pair{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {0, 0}, {5, 5}})
    rig.Node(++id, x, y, 1.0);  // the top, its edges included
  rig.Node(201, 10, 0, 0.5);    // the side of the body
  rig.Node(202, 0, 0, 0.5);     // inside it
  part->SetupPlanes();

  std::vector<double> boardWeight;
  double total = 0;
  const auto& board = part->FitNodes(true);
  for (std::size_t i = 0; i < board.size(); ++i) {
    const TQS_Vertex& v = board[i];
    EXPECT_TRUE(std::fabs(v.GetX()) <= 10.0001 && std::fabs(v.GetY()) <= 10 && v.GetZ() == 0)
        << v.GetID();
    total += part->FitWeights(true)[i];
    if (v.GetX() < 1) boardWeight.push_back(part->FitWeights(true)[i]);
  }
  EXPECT_EQ(board.size(), 26u);  // 5 x 5 on the grid and node 101
  EXPECT_NEAR(total, 400, 0.01);
  // Away from node 101 (x up to 0), a grid cell of 25 mm2 each, half at an edge, a quarter at a
  // corner.
  std::sort(boardWeight.begin(), boardWeight.end());
  const std::vector<double> expected = {6.25, 6.25, 12.5, 12.5, 12.5, 12.5, 12.5, 12.5,
                                        12.5, 25,   25,   25,   25,   25,   25};
  ASSERT_EQ(boardWeight.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(boardWeight[i], expected[i], 1e-9);

  std::vector<int> body;
  for (const TQS_Vertex& v : part->FitNodes(false)) body.push_back(v.GetID());
  EXPECT_EQ(body, (std::vector<int>{50, 51, 52, 53, 54, 55}));
  EXPECT_EQ(part->ShapeOf(true).nodes, 26u);
  EXPECT_TRUE(part->ShapeOf(false).fitted);
  // The neighbour keeps its own footprint: the five grid nodes at x = 15.
  const auto& neighbour = rig.dma.Parts()[0]->FitNodes(true);
  EXPECT_EQ(neighbour.size(), 5u);
  for (const TQS_Vertex& v : neighbour) EXPECT_EQ(v.GetX(), 15);
}

TEST(FittedPlanes, APlaneWithTooFewNodesKeepsItsThreeNodes) {
  auto part = tqs_test::MakePart(tqs_test::kCentredTop);
  part->FitPlanes();
  for (const TQS_Vertex& v : {TQS_Vertex(2, 2, -1, 0), TQS_Vertex(3, -1, -3, 0)})
    part->AddFitNode(v, true);
  // Three top nodes on one line cannot be fitted either.
  for (const TQS_Vertex& v : {TQS_Vertex(31, -1, -1, 1), TQS_Vertex(32, 1, 1, 1),
                              TQS_Vertex(33, 2, 2, 1), TQS_Vertex(34, 5, 0, 0.5)})
    part->AddFitNode(v, false);
  part->SetupPlanes();
  const tqs::PartTransition::PlaneShape board = part->ShapeOf(true);
  EXPECT_FALSE(board.fitted);
  EXPECT_EQ(board.nodes, 2u);
  EXPECT_FALSE(part->ShapeOf(false).fitted);
  EXPECT_EQ(part->ShapeOf(false).nodes, 3u);
}
