// FaceLane: one board side's share of the transition analysis's node dispatch: the nodes of the
// side's face, offered round after round to the parts of the side, and the body nodes of those
// parts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analysis/transition/offer_index.h"
#include "analysis/transition/part_transition.h"
#include "geometry/board_side.h"

class TQS_Vertex;

namespace tqs {

class NodeSelection;

class FaceLane {
 public:
  // The parts (all of the board's, read only for the side's own) must outlive the lane and
  // keep their number while it works; `modelPath` names the file of the nodes in findings.
  FaceLane(BoardSide side, const std::vector<std::unique_ptr<PartTransition>>& parts,
           std::string modelPath);

  // What the lane's offers take and let go is told to `selection` (may be null), and each node
  // it is given is passed once its offer is over.
  void Follow(NodeSelection* selection) { selection_ = selection; }
  // A node of the side's face, when owner is negative, offered until none is left in hand; else
  // a body node of the part at position `owner`, a part of the side.
  void Offer(const TQS_Vertex& node, int owner);
  // A later traversal indexes the parts as they will be then.
  void Reset() { offers_ = OfferIndex(); }

 private:
  void OfferRounds(const TQS_Vertex& node);
  // Offers one node of the face to the side's components, once: which part took it (its
  // position, or -1 when none did), and in `recheck` the node it dropped for it.
  int OfferNode(const TQS_Vertex& node, TQS_Vertex& recheck);
  // The part took the node: it holds it now, and lets go the node its scratch slot got.
  void Took(const TQS_Vertex& node, const PartTransition& part);
  // The node's offer is over: what it held and let go, then that it passed, to the selection.
  void Passed(const TQS_Vertex& node);

  BoardSide side_;
  const std::vector<std::unique_ptr<PartTransition>>& parts_;
  std::string modelPath_;
  OfferIndex offers_;
  NodeSelection* selection_ = nullptr;
  // The nodes taken and let go in the offer in hand, told at its end, those taken first.
  std::vector<int> taken_;
  std::vector<int> letGo_;
};

}  // namespace tqs
