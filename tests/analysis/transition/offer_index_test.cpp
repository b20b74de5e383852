// The indexed node dispatch of the transition analysis against the straightforward walk over
// every component, on random boards: parts on both sides, overlapping parts, shared edges, parts
// without extent, nodes on the box edges and on the faces within epsilon; with one thread, and
// with each side's share on a thread of its own.
#include "analysis/transition/offer_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/transition/dma.h"
#include "analysis/transition/transition_fixtures.h"
#include "geometry/component.h"
#include "geometry/point.h"

using tqs_test::DmaRig;
using tqs_test::MakePart;
using tqs_test::RandomNode;
using tqs_test::RandomPart;
using tqs_test::TempDir;
using tqs_test::TransitionPart;

namespace {

constexpr double kBoard = tqs_test::kRandomBoard;

// The walk over every component in collection order, as the analysis made it before it had an
// index: the reference the indexed walk must match in every slot.
void ReferenceOffer(const std::vector<TransitionPart*>& parts, const TQS_Vertex& node, int com) {
  TQS_Vertex current;
  current.Set(&node);
  std::set<std::vector<int>> seen;
  for (int round = 1;; ++round) {
    TQS_Vertex recheck;
    if (!current.IsInBoardCore(-kBoard, 0.0)) {
      const int face = current.GetBoardFace(-kBoard, 0.0);
      for (TransitionPart* c : parts) {
        if (face != 0) {
          if (c->GetSide() != face) continue;
          c->CalculateCOE(com);
          if (c->DMA_Phase1(&current, &recheck) == tqs::Offer::Taken) break;
        } else if (c->IsInCOB(&current)) {
          c->DMA_Phase2(&current);
          break;
        }
      }
    }
    if (recheck.GetID() == 0) return;
    current.Set(&recheck);
    // The analysis's guard against nodes that displace one another for ever.
    std::vector<int> state{current.GetID()};
    for (const TransitionPart* c : parts) {
      for (int i = 0; i < 3; ++i) state.push_back(c->GetVert(i).GetID());
    }
    if (round >= 64 && !seen.insert(state).second) return;
  }
}

// The parts of the reference walk, each made from its bounding-box line.
struct ReferenceParts {
  std::vector<std::unique_ptr<TransitionPart>> owned;
  std::vector<TransitionPart*> parts;

  void Add(const std::string& line) {
    owned.push_back(MakePart(line));
    parts.push_back(owned.back().get());
  }
};

void ExpectSameSlots(const tqs::PartTransition& indexed, const tqs::PartTransition& reference) {
  SCOPED_TRACE(indexed.Part().GetRefdes());
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(indexed.GetVert(i).GetID(), reference.GetVert(i).GetID()) << "slot " << i;
    EXPECT_EQ(indexed.GetVertStatus(i), reference.GetVertStatus(i)) << "slot " << i;
    EXPECT_EQ(indexed.GetVertDist(i), reference.GetVertDist(i)) << "slot " << i;
  }
}

// Offers the node to the analysis and to the reference walk.
void OfferToBoth(DmaRig& rig, ReferenceParts& reference, TQS_Vertex node) {
  rig.dma.TakeNode(node);
  ReferenceOffer(reference.parts, node, 110);
}

// The traversal ends first: with threads, the sides' lanes finish their nodes.
void ExpectSameParts(DmaRig& rig, const ReferenceParts& reference) {
  rig.dma.EndTraversal();
  for (std::size_t k = 0; k < reference.parts.size(); ++k) {
    ExpectSameSlots(*rig.dma.Parts()[k], *reference.parts[k]);
  }
}

}  // namespace

constexpr unsigned kThreadCounts[] = {1, 2, 8};

TEST(OfferIndex, DispatchesEveryNodeAsTheWalkOverEveryComponent) {
  for (const unsigned threads : kThreadCounts) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    std::mt19937 random(7);
    for (int board = 0; board < 80; ++board) {
      SCOPED_TRACE("board " + std::to_string(board));
      TempDir dir;
      DmaRig rig(dir, kBoard, ETQS_TiltPlane_ThreeNodes, threads);
      ReferenceParts reference;
      const int parts = 1 + static_cast<int>(random() % 40);
      for (int k = 0; k < parts; ++k) {
        const std::string line = RandomPart(random, k);
        rig.Add(line);
        reference.Add(line);
      }
      const int nodes = 50 + static_cast<int>(random() % 1500);
      for (int id = 1; id <= nodes; ++id) OfferToBoth(rig, reference, RandomNode(random, id));
      ExpectSameParts(rig, reference);
      if (HasFailure()) return;
    }
  }
}

// Hundreds of parts piled over one another and nodes that sweep the board row by row, as a
// mesher numbers them: far parts keep large regions while the sweep comes near, the cells hold
// many parts at once, and regions shrink, move to finer layers and leave "everywhere"
// throughout. The sweep goes over both faces together, as a mesh's numbering does, and through
// the bodies above and below.
TEST(OfferIndex, APileOfPartsSweptRowByRowGoesWhereTheWalkSendsIt) {
  for (const unsigned threads : kThreadCounts) {
    SCOPED_TRACE(testing::Message() << threads << " threads");
    std::mt19937 random(11);
    for (int board = 0; board < 3; ++board) {
      SCOPED_TRACE("board " + std::to_string(board));
      TempDir dir;
      DmaRig rig(dir, kBoard, ETQS_TiltPlane_ThreeNodes, threads);
      ReferenceParts reference;
      for (int k = 0; k < 300; ++k) {
        const std::string line = RandomPart(random, k);
        rig.Add(line);
        reference.Add(line);
      }
      int id = 0;
      for (int row = 0; row <= 52; ++row) {
        for (int col = 0; col <= 52; ++col) {
          for (const double z : {0.0, -kBoard, 0.7, -2.1}) {
            // The second board a little off the lattice, so that nodes fall beside box edges.
            const double shift = board == 1 ? 0.0001 * (col % 3) : 0.0;
            OfferToBoth(rig, reference,
                        TQS_Vertex(++id, -0.5 + 0.25 * col + shift, -0.5 + 0.25 * row, z));
          }
        }
      }
      ExpectSameParts(rig, reference);
      if (HasFailure()) return;
    }
  }
}

// The index on its own, with no gathered entry kept from one node to the next: every cell is
// gathered anew from the layers each time, and hands on what the walk over every part of the
// side does, node after node, the nodes a part drops going round again.
TEST(OfferIndex, CellsGatheredAnewForEveryNodeHandOnWhatTheWalkDoes) {
  std::mt19937 random(5);
  std::vector<std::unique_ptr<TQS_Component>> components;
  std::vector<std::unique_ptr<tqs::PartTransition>> indexed;
  ReferenceParts reference;
  for (int k = 0; k < 60; ++k) {
    const std::string line = RandomPart(random, k);
    components.push_back(tqs_test::ReadPart(line));
    indexed.push_back(std::make_unique<tqs::PartTransition>(*components.back(), nullptr));
    reference.Add(line);
  }
  // One index for each side, as each side's lane keeps.
  tqs::OfferIndex top(0);
  tqs::OfferIndex bottom(0);
  top.Build(indexed, tqs::BoardSide::Top);
  bottom.Build(indexed, tqs::BoardSide::Bottom);
  for (int id = 1; id <= 3000; ++id) {
    const TQS_Vertex node = RandomNode(random, id);
    const int face = node.GetBoardFace(-kBoard, 0.0);
    if (node.IsInBoardCore(-kBoard, 0.0) || face == 0) continue;
    TQS_Vertex current;
    current.Set(&node);
    TQS_Vertex referenceCurrent;
    referenceCurrent.Set(&node);
    // A bounded number of rounds on both sides: enough for these boards, short of any cycle.
    for (int round = 0; round < 32 && current.GetID() != 0; ++round) {
      TQS_Vertex recheck;
      (face == 1 ? top : bottom)
          .OfferBoardNode(current, [&](int i, const tqs::BoardStanding& standing) {
            return indexed[static_cast<std::size_t>(i)]->DMA_Phase1Passed(
                       current, standing, &recheck) == tqs::Offer::Taken;
          });
      TQS_Vertex referenceRecheck;
      for (TransitionPart* c : reference.parts) {
        if (c->GetSide() != face) continue;
        if (c->DMA_Phase1(&referenceCurrent, &referenceRecheck) == tqs::Offer::Taken) break;
      }
      ASSERT_EQ(recheck.GetID(), referenceRecheck.GetID()) << "node " << id;
      current.Set(&recheck);
      referenceCurrent.Set(&referenceRecheck);
    }
  }
  for (std::size_t k = 0; k < indexed.size(); ++k)
    ExpectSameSlots(*indexed[k], *reference.parts[k]);
}

// Many nodes at the very middle of one part, where a diamond of reach zero takes every node.
TEST(OfferIndex, NodesAtTheMiddleOfAPartGoWhereTheWalkSendsThem) {
  TempDir dir;
  DmaRig rig(dir, kBoard);
  ReferenceParts reference;
  for (const char* line : {"A FP VP 1 Top 1 (2,2,0) (6,2,0) (6,6,0) (2,6,0)",
                           "B FP VP 1 Top 1 (4,4,0) (4,4,0) (4,4,0) (4,4,0)",
                           "C FP VP 1 Top 1 (3,3,0) (5,3,0) (5,5,0) (3,5,0)"}) {
    rig.Add(line);
    reference.Add(line);
  }
  int id = 0;
  for (double x : {4.0, 4.0, 9.0, 4.0, 0.0, 4.0, 4.0, 2.0, 6.0, 4.0}) {
    for (double y : {4.0, 2.0, 4.0, 6.0}) OfferToBoth(rig, reference, TQS_Vertex(++id, x, y, 0.0));
  }
  ExpectSameParts(rig, reference);
}
