// OfferCycleGuard: each state recorded as its difference from the slots the parts had when the
// guard started.
#include "analysis/transition/offer_cycle_guard.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tqs {

OfferCycleGuard::OfferCycleGuard(const std::vector<std::unique_ptr<PartTransition>>& parts,
                                 int node, BoardSide side)
    : parts_(parts), baseline_(parts.size()) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (parts[i]->Part().GetBoardSide() == side) baseline_[i] = SlotsOf(*parts[i]);
  }
  seen_.insert({node});
}

OfferCycleGuard::Slots OfferCycleGuard::SlotsOf(const PartTransition& part) {
  return {part.GetVert(0).GetID(), part.GetVert(1).GetID(), part.GetVert(2).GetID()};
}

bool OfferCycleGuard::IsNew(int node, int taker) {
  const auto at = std::lower_bound(taken_.begin(), taken_.end(), taker);
  if (taker >= 0 && (at == taken_.end() || *at != taker)) taken_.insert(at, taker);
  // The node, then each part that differs from the baseline with its slots, in ascending order:
  // the part's position tags its slots, so no two different states give the same record.
  std::vector<int> state{node};
  for (const int i : taken_) {
    const Slots slots = SlotsOf(*parts_[static_cast<std::size_t>(i)]);
    if (slots == baseline_[static_cast<std::size_t>(i)]) continue;
    state.push_back(i);
    state.insert(state.end(), slots.begin(), slots.end());
  }
  return seen_.insert(std::move(state)).second;
}

}  // namespace tqs
