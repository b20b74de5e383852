// FaceLane: the rounds of one node's offer on one side of the board, with the side's own offer
// index, and what they hold and let go for the displacement files read meanwhile.
#include "analysis/transition/face_lane.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "analysis/transition/offer_cycle_guard.h"
#include "geometry/point.h"
#include "input/node_selection.h"
#include "text/diagnostics.h"

namespace tqs {
namespace {

// Rounds of one node's offer after which the offer starts watching for a state seen before.
constexpr int kRoundsBeforeCycleCheck = 64;

}  // namespace

FaceLane::FaceLane(BoardSide side, const std::vector<std::unique_ptr<PartTransition>>& parts,
                   std::string modelPath)
    : side_(side), parts_(parts), modelPath_(std::move(modelPath)) {}

void FaceLane::Offer(const TQS_Vertex& node, int owner) {
  if (owner >= 0) {
    PartTransition& part = *parts_[static_cast<std::size_t>(owner)];
    if (part.DMA_Phase2(&node) == Offer::Taken) Took(node, part);
  } else {
    if (!offers_.IsBuiltFor(parts_.size())) offers_.Build(parts_, side_);
    OfferRounds(node);
  }
  if (selection_ != nullptr) Passed(node);
}

void FaceLane::OfferRounds(const TQS_Vertex& node) {
  TQS_Vertex current;
  current.Set(&node);
  // A board node that a component drops for a better one goes round again, offered to all the
  // side's components: it lay on this face when it was taken, and lies there still.
  // Nodes that lie together at the middle of a part without extent rank equal and would displace
  // one another for ever; once a state comes round again the offer ends, dropping the node in hand.
  std::optional<OfferCycleGuard> guard;
  for (int round = 1;; ++round) {
    TQS_Vertex recheck;
    const int taker = OfferNode(current, recheck);
    if (recheck.GetID() == 0) return;
    current.Set(&recheck);
    if (round < kRoundsBeforeCycleCheck) continue;
    if (!guard) {
      guard.emplace(parts_, current.GetID(), side_);
    } else if (!guard->IsNew(current.GetID(), taker)) {
      ReportWarning(modelPath_, 0,
                    "mesh node " + std::to_string(current.GetID()) +
                        " keeps displacing nodes at the same place under a part without "
                        "extent; it is left out");
      return;
    }
  }
}

int FaceLane::OfferNode(const TQS_Vertex& node, TQS_Vertex& recheck) {
  // The parts of the side in collection order until one takes the node; the index leaves out
  // only those that would refuse it untouched (offer_index.cpp says why), and hands on where the
  // node stands with each part, which phase 1 would otherwise find again. The boxes are current
  // (the analysis brings them up to date before it hands on a node), so the offer goes straight
  // to phase 1, past its first test.
  const int taker = offers_.OfferBoardNode(node, [&](int i, const BoardStanding& standing) {
    return parts_[static_cast<std::size_t>(i)]->DMA_Phase1Passed(node, standing, &recheck) ==
           Offer::Taken;
  });
  if (taker >= 0) Took(node, *parts_[static_cast<std::size_t>(taker)]);
  return taker;
}

void FaceLane::Took(const TQS_Vertex& node, const PartTransition& part) {
  if (selection_ == nullptr) return;
  taken_.push_back(node.GetID());
  // Slot 6 holds the node the take displaced; an empty slot gave none.
  if (const int out = part.GetVert(PartTransition::kCandidate).GetID(); out != 0)
    letGo_.push_back(out);
}

void FaceLane::Passed(const TQS_Vertex& node) {
  // Holds first, so that a node let go and taken again in one offer is never seen free.
  for (const int id : taken_) selection_->Hold(id);
  for (const int id : letGo_) selection_->Release(id);
  taken_.clear();
  letGo_.clear();
  selection_->Passed(node.GetID());
}

}  // namespace tqs
