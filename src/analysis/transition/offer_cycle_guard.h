// OfferCycleGuard: notices when the offer of one mesh node has come back to a state it was in
// before, so that nodes displacing one another for ever can be stopped, at a cost that follows
// the rounds of the offer and not the number of parts on the board.
#pragma once

#include <array>
#include <memory>
#include <set>
#include <vector>

#include "analysis/transition/part_transition.h"
#include "geometry/board_side.h"

namespace tqs {

// The state of an offer after a round is the node in hand and the board vertices (slots 0 to 2)
// of every part of the side whose face the node lies on: everything the next round depends on
// (the other side's parts are never offered the node). A round changes the slots of one part
// only, the one that took the node. So the guard keeps the slots of every part once, when it
// starts, and each state as the node in hand and the parts taken since whose slots differ from
// that baseline; two states are equal exactly when those records are.
class OfferCycleGuard {
 public:
  // Starts watching from the state the parts of `side` are in now, with `node` in hand; that
  // state counts as seen. Only those parts are read. The parts must outlive the guard and keep
  // their number.
  OfferCycleGuard(const std::vector<std::unique_ptr<PartTransition>>& parts, int node,
                  BoardSide side);

  // The state after the next round: `node` in hand, and `taker` (a position in the parts, or -1
  // when none) the part that took the last one. False when the offer was in this state before.
  bool IsNew(int node, int taker);

 private:
  using Slots = std::array<int, 3>;
  static Slots SlotsOf(const PartTransition& part);

  const std::vector<std::unique_ptr<PartTransition>>& parts_;
  std::vector<Slots> baseline_;
  // The parts taken since the guard started, ascending (all of the side).
  std::vector<int> taken_;
  std::set<std::vector<int>> seen_;
};

}  // namespace tqs
