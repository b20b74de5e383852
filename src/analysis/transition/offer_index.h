// OfferIndex: which components of one board side a node of that side's face needs to be offered
// to, so that the traversal costs little more per node than reading it, however many parts the
// board has.
#pragma once

#include <climits>
#include <cstddef>
#include <memory>
#include <vector>

#include "analysis/transition/part_transition.h"
#include "geometry/board_side.h"
#include "geometry/layered_grid.h"

class TQS_Vertex;

namespace tqs {

class OfferIndex {
 public:
  // How many gathered entries per part and cell the index keeps before it gathers anew.
  static constexpr std::size_t kGatheredPerCell = 64;

  explicit OfferIndex(std::size_t gatheredPerCell = kGatheredPerCell)
      : gatheredPerCell_(gatheredPerCell) {}

  // Indexes the parts of board side `side`, by their positions in the collection. Their boxes
  // are taken as they are: the caller has brought every COE box up to date first. Only the
  // parts of that side are read, then and later, so that the index of each side can be used on
  // a thread of its own. The parts must outlive the index.
  void Build(const std::vector<std::unique_ptr<PartTransition>>& parts, BoardSide side);
  // Whether the index was built over this many parts.
  bool IsBuiltFor(std::size_t parts) const { return built_ && parts_.size() == parts; }

  // Offers a node of the side's face to the components of the side in collection order, calling
  // tryOffer(position, standing) for each whose first test of phase 1 the node passes, with
  // where the node stands with it, until one returns true (it took the node); returns the
  // position of that one, or -1. Every other component of the side would refuse the node at
  // that first test, without a trace.
  template <typename TryOffer>
  int OfferBoardNode(const TQS_Vertex& node, TryOffer&& tryOffer);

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
    // Its region reaches everywhere: it is in the side's everywhere list, not in the grid.
    bool everywhere = false;
    // How many times its region was brought up to date (Place): an entry found touching a cell
    // at this count touches it as long as the count stays.
    unsigned placements = 0;
    // The union of its two boxes, listed in the grid for good, unless it cannot be placed.
    bool boxesPlaced = false;
    TQS_BBox boxes;
    // The diamond around the middle of its COB box, when its region has one: where it is
    // listed, the reach it was listed with and the reach it has now (negative for none).
    LayeredGrid::Placement diamond;
    double listedReach = -1;
    double reach = -1;
    // The reach at which the next finer layer was last asked to take the diamond.
    double finerAsked = -1;
  };
  // The components whose regions touch one cell of the side's finest layer, ascending, as they
  // stood when they were gathered and brought up to date with the diamonds placed since: those
  // of the side's placement record up to `seen`.
  struct Entry {
    int id = 0;
    // The part's placements when its region was last found touching the cell.
    unsigned touching = 0;
  };
  struct Gathered {
    bool valid = false;
    std::size_t seen = 0;
    // Ascending by id.
    std::vector<Entry> ids;
    // The cell's box, found when it was gathered.
    TQS_BBox box;
  };
  struct Side {
    LayeredGrid grid;
    std::vector<int> everywhere;
    std::vector<Gathered> cells;
    // The components whose diamond was placed or grew, in the order it happened.
    std::vector<int> placed;
    std::size_t gathered = 0;
    // The gathered entries past which every cell gathers anew: kGatheredPerCell per part of the
    // side and per cell.
    std::size_t budget = 0;
  };
  static Probe ProbeOf(const PartTransition& p);
  BoardStanding StandingOf(int i, double x, double y) const {
    const Probe& c = probes_[static_cast<std::size_t>(i)];
    return PartTransition::StandingOf(c.cob, c.coe, c.midX, c.midY, x, y);
  }
  // The first test of phase 1 for this node, exactly as DMA_Phase1 makes it (IsBetterVert(6, 2)
  // on the node's standing, found from copies of the same numbers).
  bool PassesFirstTest(int i, const BoardStanding& standing) const {
    const Probe& c = probes_[static_cast<std::size_t>(i)];
    if (c.worst == PartTransition::kEmpty) return true;
    if (standing.status < c.worst) return true;
    if (standing.status != c.worst) return false;
    if (c.worstDist == 0.0) return true;
    return standing.dist < c.worstDist;
  }
  // Whether the diamond of this reach around part i's middle touches the cell box.
  bool DiamondTouches(int i, double reach, const TQS_BBox& cell) const;
  // Whether part i's region as it is now (not everywhere) touches the cell box.
  bool RegionTouches(int i, const TQS_BBox& cell) const;
  // The reach of the part's diamond (negative for none), or NaN when its region is everywhere.
  static double ReachOf(const Probe& c);
  // Brings part i's entries up to the state of its slots.
  void Place(int i);
  void DropDiamond(int i);
  // The components that may be concerned by a node in this cell of the side's finest layer, and
  // the cell's box.
  Gathered& GatheredAt(std::size_t cell);

  std::size_t gatheredPerCell_;
  bool built_ = false;
  // By position in the collection; only the entries of the side's parts are used.
  std::vector<Part> parts_;
  std::vector<Probe> probes_;
  Side side_;
};

template <typename TryOffer>
int OfferIndex::OfferBoardNode(const TQS_Vertex& node, TryOffer&& tryOffer) {
  Side& side = side_;
  const double x = node.GetX();
  const double y = node.GetY();
  // Two ascending runs merged, each id once: the components gathered for the node's cell, and
  // those that reach everywhere (whose boxes may be among the first as well). A gathered one
  // that fails the first test and whose region has since left the cell is dropped on the way.
  const BoxGrid& finest = side.grid.Layer(0);
  Gathered& cellParts = GatheredAt(finest.CellOf(x, y));
  std::vector<Entry>& gathered = cellParts.ids;
  const TQS_BBox& cellBox = cellParts.box;
  const std::vector<int>& everywhere = side.everywhere;
  std::size_t read = 0;
  std::size_t kept = 0;
  std::size_t e = 0;
  int taker = -1;
  while (read < gathered.size() || e < everywhere.size()) {
    int id = 0;
    bool fromCell = false;
    Entry entry;
    if (e == everywhere.size() || (read < gathered.size() && gathered[read].id < everywhere[e])) {
      entry = gathered[read++];
      id = entry.id;
      fromCell = true;
    } else {
      id = everywhere[e++];
      if (read < gathered.size() && gathered[read].id == id) {
        gathered[kept++] = gathered[read++];
      }
    }
    const BoardStanding standing = StandingOf(id, x, y);
    const bool passes = PassesFirstTest(id, standing);
    if (fromCell) {
      // A region found touching the cell since its last change still does.
      const unsigned placements = parts_[static_cast<std::size_t>(id)].placements;
      if (!passes && entry.touching != placements) {
        if (!RegionTouches(id, cellBox)) {
          --side.gathered;
          continue;
        }
        entry.touching = placements;
      }
      gathered[kept++] = entry;
    }
    if (passes && tryOffer(id, standing)) {
      taker = id;
      break;
    }
  }
  if (kept != read) {
    gathered.erase(gathered.begin() + static_cast<long>(kept),
                   gathered.begin() + static_cast<long>(read));
  }
  if (taker >= 0) Place(taker);
  return taker;
}

}  // namespace tqs
