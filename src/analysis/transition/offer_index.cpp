// OfferIndex: layered grids over the board regions of one side's parts, kept current as the parts
// take nodes.
//
// What the index relies on:
//
// A node of a face is offered to the components of that face's side alone (a body node goes to
// the first part whose COB box holds it: BodyIndex). Phase 1 begins by putting the node into the
// scratch slot 6 with its status s (1 in the COB box, 2 in the COE box only, 9 outside both) and
// its distance d (DistToMid), and refuses it at once, with no trace, unless IsBetterVert(6, 2):
//   slot 2 is empty (status 0), or s < status[2], or s == status[2] and (dist[2] == 0 or
//   d < dist[2]).
// A refused node changes nothing but slot 6, which every check overwrites before reading it and
// no output shows. So the walk over the side's components only needs those that pass this test,
// in collection order, and phase 1 need not make it again (DMA_Phase1Passed). A component passes
// it for some node outside both of its boxes only when status[2] is 0 or above 9 (every node
// passes), or 9 with dist[2] 0 (every node outside passes), or 9 with d < dist[2] (the node lies
// in the diamond |dx| + |dy| < dist[2] around the middle of its COB box, and so in the square
// around it); with status[2] from 1 to 8 only nodes in one of its boxes pass. Its board region is
// therefore "everywhere", or the union of its two boxes and, for status 9, that diamond (its reach
// widened by far more than any rounding of the distance).
//
// Where the regions are kept, so that upkeep and memory are linear in the parts however they lie:
// - "Everywhere" (every part at first, while its slot 2 is empty) is one ascending list, merged
//   into every walk; such a part is listed in no cell.
// - The union of the two boxes never changes once the COE boxes are current: it is listed once,
//   when the index is built, in the cells of the finest layer where it spans at most
//   LayeredGrid::kSpan cells along each axis, and stays there.
// - The diamond is listed likewise, in the cells of its square's layer that the diamond touches
//   (a cell being the points the grid maps to it, widened by far more than that mapping's
//   rounding). A take lists it anew only when it grows or the next finer layer takes it: one that
//   shrank is still listed wherever it reaches. Its old entries go then, so a part holds at most
//   2 kSpan^2 entries. Slot 2 only ever gets better, so the diamond only shrinks (but for nodes
//   exactly at the middle of a part without extent, which rank above every other and can send
//   the part back to "everywhere"), and it moves a few times in all. Whether the finer layer
//   would take it is asked once it has shrunk by a tenth since the last time: the listing is a
//   cover of the region either way.
// The layers are coarse where regions are large, and nodes come where regions end (a part keeps
// the nodes nearest to it, so a far part's diamond reaches just to the nodes arriving): a walk
// over a coarse cell would meet many parts that its node misses. So each cell of the finest
// layer gathers, when a node first comes to it, the parts whose regions touch it, from the cells
// of every layer that it reaches (every point it maps lies in its box, and so in one of those
// cells in each layer, where any region holding the point is listed). A gathered list is brought
// up to date with the regions placed or grown since (the index records them in order); a region
// that shrank out of the cell is dropped when a walk finds it refusing the node (a region found
// touching the cell is not looked at again until the part's slots change: which parts that fail
// the first test stay listed decides the walk's cost alone, never what it hands on). When the lists
// hold more than kGatheredPerCell entries per part and cell, all are dropped and gathered anew as
// nodes come.
// A component whose region misses the node is in neither run of the node's walk, or fails the
// first test, which the index applies itself; so the walk hands on exactly the components that
// pass it, in collection order, as the walk over every component of the side would.
//
// A component's slots 0 to 2 change only when it takes a board node, so its entries are brought
// up to date after every take (Place). The index reads and writes the entries of its side's parts
// alone, whose slots 0 to 2 change only through nodes of their side's face: the index of each side
// can work on a thread of its own (dma.cpp says why that is exact).
#include "analysis/transition/offer_index.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/component.h"
#include "geometry/point.h"

namespace tqs {

OfferIndex::Probe OfferIndex::ProbeOf(const PartTransition& p) {
  const TQS_Component& c = p.Part();
  return {c.GetCOB_BB(),       c.GetCOE_BB(),      c.GetBBMid().GetX(),
          c.GetBBMid().GetY(), p.GetVertStatus(2), p.GetVertDist(2)};
}

namespace {

void InsertSorted(std::vector<int>& ids, int id) {
  const auto at = std::lower_bound(ids.begin(), ids.end(), id);
  if (at == ids.end() || *at != id) ids.insert(at, id);
}

void EraseSorted(std::vector<int>& ids, int id) {
  const auto at = std::lower_bound(ids.begin(), ids.end(), id);
  if (at != ids.end() && *at == id) ids.erase(at);
}

// The extent of the placeable boxes, for a grid over them.
TQS_BBox ExtentOf(const std::vector<TQS_BBox>& boxes) {
  std::optional<TQS_BBox> extent;
  for (const TQS_BBox& box : boxes) {
    if (BoxGrid::IsPlaceable(box)) extent = extent ? Union(*extent, box) : box;
  }
  return extent.value_or(TQS_BBox{});
}

constexpr auto kEveryCell = [](const TQS_BBox&) { return true; };

}  // namespace

void OfferIndex::Build(const std::vector<std::unique_ptr<PartTransition>>& parts, BoardSide side) {
  parts_.assign(parts.size(), Part());
  probes_.assign(parts.size(), Probe());
  std::vector<TQS_BBox> boxes;
  std::vector<int> ids;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const TQS_Component& c = parts[i]->Part();
    if (c.GetBoardSide() != side) continue;
    Part& p = parts_[i];
    p.part = parts[i].get();
    p.boxes = Union(c.GetCOB_BB(), c.GetCOE_BB());
    probes_[i] = ProbeOf(*p.part);
    boxes.push_back(p.boxes);
    ids.push_back(static_cast<int>(i));
  }
  side_ = Side();
  side_.grid = LayeredGrid(ExtentOf(boxes), boxes.size());
  side_.cells.assign(side_.grid.Layer(0).Cols() * side_.grid.Layer(0).Rows(), {});
  side_.budget = gatheredPerCell_ * (ids.size() + side_.cells.size());
  for (const int id : ids) {
    Part& p = parts_[static_cast<std::size_t>(id)];
    if (BoxGrid::IsPlaceable(p.boxes)) {
      side_.grid.Insert(id, side_.grid.PlacementOf(p.boxes), kEveryCell);
      p.boxesPlaced = true;
    }
    // Placed as if it had just left "everywhere", so that Place enters it where it belongs.
    p.everywhere = true;
    side_.everywhere.push_back(id);
    Place(id);
  }
  built_ = true;
}

double OfferIndex::ReachOf(const Probe& c) {
  if (c.worst == PartTransition::kEmpty || c.worst > PartTransition::kOutside) return NAN;
  if (c.worst != PartTransition::kOutside) return -1;
  if (!(c.worstDist != 0.0) || !std::isfinite(c.worstDist) || !std::isfinite(c.midX) ||
      !std::isfinite(c.midY)) {
    return NAN;
  }
  // Far more than the rounding of DistToMid, far less than a cell.
  return c.worstDist + (std::fabs(c.midX) + std::fabs(c.midY) + std::fabs(c.worstDist)) * 1e-9;
}

bool OfferIndex::DiamondTouches(int i, double reach, const TQS_BBox& cell) const {
  const Probe& c = probes_[static_cast<std::size_t>(i)];
  const double dx = std::max({0.0, cell.minX - c.midX, c.midX - cell.maxX});
  const double dy = std::max({0.0, cell.minY - c.midY, c.midY - cell.maxY});
  return dx + dy <= reach;
}

bool OfferIndex::RegionTouches(int i, const TQS_BBox& cell) const {
  const Part& p = parts_[static_cast<std::size_t>(i)];
  if (p.boxesPlaced && p.boxes.minX <= cell.maxX && cell.minX <= p.boxes.maxX &&
      p.boxes.minY <= cell.maxY && cell.minY <= p.boxes.maxY) {
    return true;
  }
  return p.reach >= 0 && DiamondTouches(i, p.reach, cell);
}

void OfferIndex::DropDiamond(int i) {
  Part& p = parts_[static_cast<std::size_t>(i)];
  if (p.listedReach >= 0) {
    const double reach = p.listedReach;
    side_.grid.Erase(i, p.diamond,
                     [&](const TQS_BBox& cell) { return DiamondTouches(i, reach, cell); });
  }
  p.listedReach = -1;
  p.reach = -1;
}

void OfferIndex::Place(int i) {
  Part& p = parts_[static_cast<std::size_t>(i)];
  ++p.placements;
  const Probe& probe = probes_[static_cast<std::size_t>(i)] = ProbeOf(*p.part);
  const double reach = ReachOf(probe);
  Side& side = side_;
  if (std::isnan(reach) || !p.boxesPlaced) {
    if (!p.everywhere) InsertSorted(side.everywhere, i);
    p.everywhere = true;
    DropDiamond(i);
    return;
  }
  // A region that leaves "everywhere" or whose diamond grows reaches cells that were gathered
  // without it.
  if (p.everywhere || reach > p.reach) side.placed.push_back(i);
  if (p.everywhere) {
    EraseSorted(side.everywhere, i);
    p.everywhere = false;
  }
  if (reach < 0) {
    DropDiamond(i);
    return;
  }
  const TQS_BBox square{probe.midX - reach, probe.midX + reach, probe.midY - reach,
                        probe.midY + reach};
  // A diamond that shrank is still listed wherever it reaches: it moves only when the next finer
  // layer takes it, so a few times in all.
  // The finer layer is asked again only once the diamond has shrunk by a tenth since it was last
  // asked: a diamond listed coarser than it could be is still listed wherever it reaches, and a
  // take shrinks it a little at a time.
  const bool shrank = p.listedReach >= 0 && reach <= p.listedReach;
  const bool askFiner = p.diamond.layer > 0 && reach <= 0.9 * p.finerAsked;
  if (askFiner) p.finerAsked = reach;
  if (!shrank || (askFiner && side.grid.Fits(p.diamond.layer - 1, square))) {
    const LayeredGrid::Placement at = side.grid.PlacementOf(square);
    DropDiamond(i);
    side.grid.Insert(i, at, [&](const TQS_BBox& cell) { return DiamondTouches(i, reach, cell); });
    p.diamond = at;
    p.listedReach = reach;
    p.finerAsked = reach;
  }
  p.reach = reach;
}

OfferIndex::Gathered& OfferIndex::GatheredAt(std::size_t cell) {
  Side& side = side_;
  // Gathered lists only ever gain entries; when they hold more than a few per part and cell, all
  // are dropped and gathered anew from the regions as they are by then, so that memory stays
  // linear in the parts.
  if (side.gathered > side.budget) {
    for (Gathered& g : side.cells) g = Gathered();
    side.placed.clear();
    side.gathered = 0;
  }
  Gathered& g = side.cells[cell];
  const BoxGrid& finest = side.grid.Layer(0);
  if (!g.valid) {
    g.box = finest.CellBox(finest.Col(cell), finest.Row(cell));
    const TQS_BBox& box = g.box;
    // Every point the finest layer maps to this cell lies in its box, and so in a cell of each
    // layer that the box reaches, where any region holding the point is listed.
    for (std::size_t layer = 0; layer < side.grid.Layers(); ++layer) {
      if (side.grid.LayerEmpty(layer)) continue;
      const BoxGrid& grid = side.grid.Layer(layer);
      const CellRange range = grid.RangeOf(box);
      for (std::size_t row = range.row0; row <= range.row1; ++row) {
        for (std::size_t col = range.col0; col <= range.col1; ++col) {
          for (const int id : grid.Ids(row * grid.Cols() + col)) {
            const Part& p = parts_[static_cast<std::size_t>(id)];
            if (!p.everywhere && RegionTouches(id, box)) g.ids.push_back({id, p.placements});
          }
        }
      }
    }
    const auto byId = [](const Entry& a, const Entry& b) { return a.id < b.id; };
    std::sort(g.ids.begin(), g.ids.end(), byId);
    g.ids.erase(std::unique(g.ids.begin(), g.ids.end(),
                            [](const Entry& a, const Entry& b) { return a.id == b.id; }),
                g.ids.end());
    g.valid = true;
    g.seen = side.placed.size();
    side.gathered += g.ids.size();
  }
  for (; g.seen < side.placed.size(); ++g.seen) {
    const int id = side.placed[g.seen];
    const Part& p = parts_[static_cast<std::size_t>(id)];
    if (p.everywhere || !RegionTouches(id, g.box)) continue;
    const auto at = std::lower_bound(g.ids.begin(), g.ids.end(), id,
                                     [](const Entry& a, int b) { return a.id < b; });
    if (at != g.ids.end() && at->id == id) continue;
    g.ids.insert(at, {id, p.placements});
    ++side.gathered;
  }
  return g;
}

}  // namespace tqs
