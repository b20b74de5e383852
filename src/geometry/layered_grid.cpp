// LayeredGrid: the layers, coarsened until one cell holds the extent, and the choice of a layer.
#include "geometry/layered_grid.h"

namespace tqs {

LayeredGrid::LayeredGrid(const TQS_BBox& extent, std::size_t regions, std::size_t cellsPerRegion) {
  layers_.emplace_back(extent, regions, cellsPerRegion);
  while (layers_.back().Cols() > 1 || layers_.back().Rows() > 1) {
    layers_.push_back(layers_.back().Coarser());
  }
  entries_.assign(layers_.size(), 0);
}

namespace {

bool Spans(const CellRange& range) {
  return range.col1 - range.col0 < LayeredGrid::kSpan &&
         range.row1 - range.row0 < LayeredGrid::kSpan;
}

}  // namespace

LayeredGrid::Placement LayeredGrid::PlacementOf(const TQS_BBox& box) const {
  for (std::size_t layer = 0;; ++layer) {
    const CellRange range = layers_[layer].RangeOf(box);
    // The coarsest layer has one cell, so the search ends there at the latest.
    if (Spans(range) || layer + 1 == layers_.size()) return {layer, range};
  }
}

bool LayeredGrid::Fits(std::size_t layer, const TQS_BBox& box) const {
  return Spans(layers_[layer].RangeOf(box));
}

}  // namespace tqs
