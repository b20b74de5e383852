// The guard that ends an offer going round in circles: a state is the node in hand and every
// board slot of every part, whichever parts the rounds changed.
#include "analysis/transition/offer_cycle_guard.h"

#include <gtest/gtest.h>

#include "analysis/transition/transition_fixtures.h"

using tqs_test::CentredLine;
using tqs_test::DmaRig;
using tqs_test::TempDir;

namespace {

// Offers a board node straight to one part, as a round of the offer does.
void Take(tqs::PartTransition& part, int id, double x, double y) {
  const TQS_Vertex node(id, x, y, 0.0);
  TQS_Vertex recheck;
  ASSERT_EQ(part.DMA_Phase1(&node, &recheck), tqs::Offer::Taken);
}

}  // namespace

TEST(OfferCycleGuard, AStateIsTheNodeInHandAndTheSlotsOfEveryPart) {
  TempDir dir;
  DmaRig rig(dir);
  tqs::PartTransition& a = *rig.Add(CentredLine("A"));
  tqs::PartTransition& b = *rig.Add(CentredLine("B"));
  Take(a, 1, 2, 1);
  tqs::OfferCycleGuard guard(rig.dma.Parts(), 5, tqs::BoardSide::Top);

  // The state it starts in counts as seen, even after a round that left the taker as it was.
  EXPECT_FALSE(guard.IsNew(5, 0));
  EXPECT_TRUE(guard.IsNew(6, 0));

  // Part B takes a node: a new state with either node in hand, each seen once.
  Take(b, 7, 3, 1);
  EXPECT_TRUE(guard.IsNew(5, 1));
  EXPECT_TRUE(guard.IsNew(6, 1));
  EXPECT_FALSE(guard.IsNew(5, 1));

  // Part A changes too: every state after it is new, the parts B changed still counted.
  Take(a, 8, 4, 1);
  EXPECT_TRUE(guard.IsNew(5, 0));
  EXPECT_TRUE(guard.IsNew(6, 0));
  EXPECT_FALSE(guard.IsNew(6, 1));
}
