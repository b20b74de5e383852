// LayeredGrid: grids over one extent whose cells double in size from one layer to the next, so
// that a region of any size is listed in a few cells: in the finest layer where it spans at most
// kSpan cells along each axis. A lookup reads one cell of every layer.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/box_grid.h"
#include "geometry/component.h"

namespace tqs {

class LayeredGrid {
 public:
  // The most cells a placed region spans along an axis.
  static constexpr std::size_t kSpan = 3;

  // Where a region is listed: the cells of one layer.
  struct Placement {
    std::size_t layer = 0;
    CellRange range;

    bool operator==(const Placement& o) const {
      return layer == o.layer && range.col0 == o.range.col0 && range.col1 == o.range.col1 &&
             range.row0 == o.range.row0 && range.row1 == o.range.row1;
    }
  };

  LayeredGrid() : layers_(1) {}
  // The finest layer has about `cellsPerRegion` cells per region over `extent`; the coarsest has
  // one cell.
  LayeredGrid(const TQS_BBox& extent, std::size_t regions, std::size_t cellsPerRegion = 4);

  // The placement of a closed, placeable box.
  Placement PlacementOf(const TQS_BBox& box) const;
  // Whether the layer would take the box: whether it spans at most kSpan cells there.
  bool Fits(std::size_t layer, const TQS_BBox& box) const;
  // Enters id in (takes one entry of it out of) each cell of the placement whose CellBox
  // `listed` accepts; the same predicate must pass the same cells for both.
  template <typename Listed>
  void Insert(int id, const Placement& at, Listed listed);
  template <typename Listed>
  void Erase(int id, const Placement& at, Listed listed);

  std::size_t Layers() const { return layers_.size(); }
  const BoxGrid& Layer(std::size_t layer) const { return layers_[layer]; }
  // Whether nothing is listed in the layer, so that a lookup can pass it over.
  bool LayerEmpty(std::size_t layer) const { return entries_[layer] == 0; }
  // The ids of the layer's cell that holds the point, ascending.
  const std::vector<int>& IdsAt(std::size_t layer, double x, double y) const {
    const BoxGrid& grid = layers_[layer];
    return grid.Ids(grid.CellOf(x, y));
  }

 private:
  template <typename Listed, typename Visit>
  void ForListedCells(const Placement& at, Listed listed, Visit visit);

  std::vector<BoxGrid> layers_;
  std::vector<std::size_t> entries_ = std::vector<std::size_t>(1);
};

template <typename Listed>
void LayeredGrid::Insert(int id, const Placement& at, Listed listed) {
  ForListedCells(at, listed, [&](BoxGrid& grid, std::size_t col, std::size_t row) {
    grid.Insert(col, row, id);
    ++entries_[at.layer];
  });
}

template <typename Listed>
void LayeredGrid::Erase(int id, const Placement& at, Listed listed) {
  ForListedCells(at, listed, [&](BoxGrid& grid, std::size_t col, std::size_t row) {
    grid.Erase(col, row, id);
    --entries_[at.layer];
  });
}

template <typename Listed, typename Visit>
void LayeredGrid::ForListedCells(const Placement& at, Listed listed, Visit visit) {
  BoxGrid& grid = layers_[at.layer];
  for (std::size_t row = at.range.row0; row <= at.range.row1; ++row) {
    for (std::size_t col = at.range.col0; col <= at.range.col1; ++col) {
      if (listed(grid.CellBox(col, row))) visit(grid, col, row);
    }
  }
}

}  // namespace tqs
