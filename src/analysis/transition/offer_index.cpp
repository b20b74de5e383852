// OfferIndex: grids over the parts' boxes and board regions, kept current as the parts take nodes.
//
// What the index relies on, phase by phase:
//
// Body nodes (on neither face). The node goes to the first component in collection order whose
// COB box holds it strictly (IsInCOB), and the walk ends there. A grid over the closed COB boxes
// lists every such component in the node's cell, ascending; a component it leaves out has a COB
// box that misses the node, so it is neither the first to hold it nor ever offered it.
//
// Board nodes (on the face of a component's side). Phase 1 begins by putting the node into the
// scratch slot 6 with its status s (1 in the COB box, 2 in the COE box only, 9 outside both) and
// its distance d (DistToMid), and refuses it at once, with no trace, unless IsBetterVert(6, 2):
//   slot 2 is empty (status 0), or s < status[2], or s == status[2] and (dist[2] == 0 or
//   d < dist[2]).
// A refused node changes nothing but slot 6, which every check overwrites before reading it and
// no output shows. So the walk over the side's components only needs those that pass this test,
// in collection order. A component passes it for some node outside both of its boxes only when
// status[2] is 0 or above 9 (every node passes), or 9 with dist[2] 0 (every node outside passes),
// or 9 with d < dist[2] (the node lies in the diamond |dx| + |dy| < dist[2] around the middle of
// its COB box, and so in the square around it); with status[2] from 1 to 8 only nodes in one of
// its boxes pass. Its board region is therefore "everywhere", or the union of its two boxes and,
// for status 9, that diamond (its reach widened by far more than any rounding of the distance).
// The component is listed in every cell its region touches (a cell being the points the grid maps
// to it, widened likewise); one whose region misses the node's cell fails the test, so leaving it
// out changes nothing. The index then applies the test itself and hands on only the components
// that pass it.
//
// A component's slots 0 to 2 change only when it takes a board node, so its region is placed anew
// after every take (Taken). A region that shrinks leaves the component listed in cells it no
// longer reaches; a query drops such entries as it meets them.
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

// The first test of phase 1 for this node, exactly as DMA_Phase1 makes it (IsBetterVert(6, 2) on
// the node's standing, found from copies of the same numbers).
bool OfferIndex::PassesFirstTest(int i, const BoardStanding& standing) const {
  const Probe& c = probes_[static_cast<std::size_t>(i)];
  if (c.worst == PartTransition::kEmpty) return true;
  if (standing.status < c.worst) return true;
  if (standing.status != c.worst) return false;
  if (c.worstDist == 0.0) return true;
  return standing.dist < c.worstDist;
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

}  // namespace

void OfferIndex::Build(const std::vector<std::unique_ptr<PartTransition>>& parts) {
  parts_.clear();
  probes_.clear();
  topEverywhere_.clear();
  bottomEverywhere_.clear();
  std::vector<TQS_BBox> cobs;
  std::optional<TQS_BBox> extent[2];
  std::size_t perSide[2] = {0, 0};
  for (const auto& part : parts) {
    const TQS_Component& c = part->Part();
    parts_.push_back({part.get(), c.GetBoardSide(), false, {}, -1});
    probes_.push_back(ProbeOf(*part));
    cobs.push_back(c.GetCOB_BB());
    const int side = SideNumber(c.GetBoardSide());
    const TQS_BBox boxes = Union(c.GetCOB_BB(), c.GetCOE_BB());
    ++perSide[side - 1];
    if (BoxGrid::IsPlaceable(boxes)) {
      auto& e = extent[side - 1];
      e = e ? Union(*e, boxes) : boxes;
    }
  }
  top_ = BoxGrid(extent[0].value_or(TQS_BBox{}), perSide[0]);
  bottom_ = BoxGrid(extent[1].value_or(TQS_BBox{}), perSide[1]);
  bodies_ = BoxGrid::Of(cobs);
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    Part& p = parts_[i];
    // Placed as if it had just left "everywhere", so that Place enters it in its cells.
    p.everywhere = true;
    EverywhereFor(p.side).push_back(static_cast<int>(i));
    Place(static_cast<int>(i));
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

void OfferIndex::Place(int i) {
  Part& p = parts_[static_cast<std::size_t>(i)];
  const Probe& probe = probes_[static_cast<std::size_t>(i)] = ProbeOf(*p.part);
  const TQS_BBox boxes = Union(probe.cob, probe.coe);
  const double reach = ReachOf(probe);
  std::vector<int>& everywhere = EverywhereFor(p.side);
  if (std::isnan(reach) || !BoxGrid::IsPlaceable(boxes)) {
    if (!p.everywhere) InsertSorted(everywhere, i);
    p.everywhere = true;
    return;
  }
  BoxGrid& grid = GridFor(p.side);
  const bool wasEverywhere = p.everywhere;
  if (wasEverywhere) {
    EraseSorted(everywhere, i);
    p.everywhere = false;
    p.boxCells = grid.RangeOf(boxes);
    p.reach = -1;
    grid.Add(i, p.boxCells);
  }
  // A diamond that grows is entered in the cells it newly touches; one that shrinks stays
  // listed where it was, and queries drop those entries.
  if (reach > p.reach) {
    const CellRange square = grid.RangeOf(
        {probe.midX - reach, probe.midX + reach, probe.midY - reach, probe.midY + reach});
    for (std::size_t row = square.row0; row <= square.row1; ++row) {
      for (std::size_t col = square.col0; col <= square.col1; ++col) {
        if (p.boxCells.Holds(col, row)) continue;
        const TQS_BBox cell = grid.CellBox(col, row);
        if (p.reach >= 0 && DiamondTouches(i, p.reach, cell)) continue;
        if (DiamondTouches(i, reach, cell)) grid.AddTo(col, row, i);
      }
    }
  }
  p.reach = reach;
}

void OfferIndex::Taken(int i) { Place(i); }

int OfferIndex::BodyTaker(const TQS_Vertex& node) {
  for (const int id : bodies_.Ids(bodies_.CellOf(node.GetX(), node.GetY()))) {
    if (StrictlyInside(probes_[static_cast<std::size_t>(id)].cob, node.GetX(), node.GetY())) {
      return id;
    }
  }
  return -1;
}

}  // namespace tqs
