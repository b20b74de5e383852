// OfferIndex: which components a mesh node of the transition traversal needs to be offered to,
// so that the traversal costs little more per node than reading it, however many parts the board
// has.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "analysis/transition/part_transition.h"
#include "geometry/board_side.h"
#include "geometry/box_grid.h"

class TQS_Vertex;

namespace tqs {

class OfferIndex {
 public:
  // Indexes the parts in collection order. Their boxes are taken as they are: the caller has
  // brought every COE box up to date first. The parts must outlive the index.
  void Build(const std::vector<std::unique_ptr<PartTransition>>& parts);
  // Whether the index was built over this many parts.
  bool IsBuiltFor(std::size_t parts) const { return built_ && parts_.size() == parts; }

  // Offers the board node to the components of side `face` in collection order, calling
  // tryOffer(position, standing) for each that could take it or trace its offer, with where the
  // node stands with it, until one returns true (it took the node); returns the position of that
  // one, or -1. Every other component of that side would refuse the node at the first test of
  // phase 1, without a trace.
  template <typename TryOffer>
  int OfferBoardNode(const TQS_Vertex& node, BoardSide face, TryOffer&& tryOffer);
  // The position of the first component whose COB box holds the body node, or -1.
  int BodyTaker(const TQS_Vertex& node);

 private:
  // What the first test of phase 1 reads of a component, copied together: the components
  // themselves are large, and a walk over them would miss the cache at every one.
  struct Probe {
    TQS_BBox cob, coe;
    double midX = 0, midY = 0;
    int worst = 0;  // status of slot 2
    double worstDist = 0;
  };
  struct Part {
    PartTransition* part = nullptr;
    BoardSide side = BoardSide::Top;
    bool everywhere = false;
    // Where its board region reaches, when not everywhere: the cells of its two boxes, and the
    // cells that the diamond of this reach around the middle of its COB box touches (none when
    // the reach is negative). It is listed in each of them, and perhaps in cells a smaller
    // diamond has left, which a query drops when it meets them.
    CellRange boxCells;
    double reach = -1;
  };

  static Probe ProbeOf(const PartTransition& p);
  BoardStanding StandingOf(int i, double x, double y) const {
    const Probe& c = probes_[static_cast<std::size_t>(i)];
    return PartTransition::StandingOf(c.cob, c.coe, c.midX, c.midY, x, y);
  }
  bool PassesFirstTest(int i, const BoardStanding& standing) const;
  // Whether the offer of a node standing so with part i reaches the part at all.
  bool Concerns(int i, const BoardStanding& standing) const { return PassesFirstTest(i, standing); }
  // Whether the diamond of this reach around part i's middle touches the cell box.
  bool DiamondTouches(int i, double reach, const TQS_BBox& cell) const;
  // Whether the entry of part i in the cell (col, row), whose box is `cell`, still stands.
  bool IsListed(int i, std::size_t col, std::size_t row, const TQS_BBox& cell) const {
    const Part& p = parts_[static_cast<std::size_t>(i)];
    if (p.everywhere) return false;
    return p.boxCells.Holds(col, row) || (p.reach >= 0 && DiamondTouches(i, p.reach, cell));
  }
  // Component i took a board node: the nodes it could take next may have changed.
  void Taken(int i);
  // The reach of the part's diamond (negative for none), or NaN when its region is everywhere.
  static double ReachOf(const Probe& c);
  void Place(int i);
  BoxGrid& GridFor(BoardSide side) { return side == BoardSide::Top ? top_ : bottom_; }
  std::vector<int>& EverywhereFor(BoardSide side) {
    return side == BoardSide::Top ? topEverywhere_ : bottomEverywhere_;
  }

  bool built_ = false;
  std::vector<Part> parts_;
  std::vector<Probe> probes_;
  BoxGrid top_, bottom_;
  std::vector<int> topEverywhere_, bottomEverywhere_;
  BoxGrid bodies_;
};

template <typename TryOffer>
int OfferIndex::OfferBoardNode(const TQS_Vertex& node, BoardSide face, TryOffer&& tryOffer) {
  BoxGrid& grid = GridFor(face);
  const std::size_t cell = grid.CellOf(node.GetX(), node.GetY());
  const std::size_t col = grid.Col(cell);
  const std::size_t row = grid.Row(cell);
  const TQS_BBox cellBox = grid.CellBox(col, row);
  std::vector<int>& listed = grid.Ids(cell);
  const std::vector<int>& everywhere = EverywhereFor(face);
  const double x = node.GetX();
  const double y = node.GetY();
  // Two ascending runs merged: the cell's entries, of which those left behind by a region that
  // shrank (and repeated ones) are dropped on the way, and the components that reach everywhere.
  std::size_t read = 0;
  std::size_t kept = 0;
  std::size_t e = 0;
  int taker = -1;
  for (;;) {
    while (read < listed.size() && (!IsListed(listed[read], col, row, cellBox) ||
                                    (kept > 0 && listed[kept - 1] == listed[read]))) {
      ++read;
    }
    const bool fromCell = read < listed.size();
    const bool fromEverywhere = e < everywhere.size();
    if (!fromCell && !fromEverywhere) break;
    int id = 0;
    if (fromCell && (!fromEverywhere || listed[read] < everywhere[e])) {
      id = listed[read];
      listed[kept++] = listed[read++];
    } else {
      id = everywhere[e++];
    }
    const BoardStanding standing = StandingOf(id, x, y);
    if (Concerns(id, standing) && tryOffer(id, standing)) {
      taker = id;
      break;
    }
  }
  if (kept != read) {
    listed.erase(listed.begin() + static_cast<long>(kept),
                 listed.begin() + static_cast<long>(read));
  }
  if (taker >= 0) Taken(taker);
  return taker;
}

}  // namespace tqs
