// BodyIndex: every COB box listed in the cells of one layer that it reaches (one that cannot be
// placed, in the single cell of the coarsest layer). A component left out of the node's cell in
// every layer has a COB box that misses the node, so it is neither the first to hold it nor ever
// offered it. The first holder in each layer's cell is found, and the first of those is the
// taker.
#include "analysis/transition/body_index.h"

#include <optional>

#include "geometry/box_grid.h"
#include "geometry/point.h"

namespace tqs {

void BodyIndex::Build(const std::vector<std::unique_ptr<PartTransition>>& parts) {
  cobs_.clear();
  std::optional<TQS_BBox> extent;
  for (const auto& part : parts) {
    const TQS_BBox& cob = part->Part().GetCOB_BB();
    cobs_.push_back(cob);
    if (BoxGrid::IsPlaceable(cob)) extent = extent ? Union(*extent, cob) : cob;
  }
  grid_ = LayeredGrid(extent.value_or(TQS_BBox{}), cobs_.size());
  for (std::size_t i = 0; i < cobs_.size(); ++i) {
    // A COB box that cannot be placed may still hold nodes (an infinite bound does): it is looked
    // at for every body node.
    const LayeredGrid::Placement at = BoxGrid::IsPlaceable(cobs_[i])
                                          ? grid_.PlacementOf(cobs_[i])
                                          : LayeredGrid::Placement{grid_.Layers() - 1, {}};
    grid_.Insert(static_cast<int>(i), at, [](const TQS_BBox&) { return true; });
  }
  built_ = true;
}

int BodyIndex::Taker(const TQS_Vertex& node) const {
  const double x = node.GetX();
  const double y = node.GetY();
  int taker = -1;
  for (std::size_t layer = 0; layer < grid_.Layers(); ++layer) {
    if (grid_.LayerEmpty(layer)) continue;
    for (const int id : grid_.IdsAt(layer, x, y)) {
      if (taker >= 0 && id >= taker) break;
      if (StrictlyInside(cobs_[static_cast<std::size_t>(id)], x, y)) {
        taker = id;
        break;
      }
    }
  }
  return taker;
}

}  // namespace tqs
