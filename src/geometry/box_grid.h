// BoxGrid: a uniform grid over the board plane that lists, for each cell, the boxes reaching into
// it, so that a node is tested only against the parts near it instead of against every part.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/component.h"

namespace tqs {

// A rectangle of grid cells, both ends included.
struct CellRange {
  std::size_t col0 = 0, col1 = 0, row0 = 0, row1 = 0;

  bool Holds(std::size_t col, std::size_t row) const {
    return col0 <= col && col <= col1 && row0 <= row && row <= row1;
  }
  bool Covers(const CellRange& o) const {
    return col0 <= o.col0 && o.col1 <= col1 && row0 <= o.row0 && o.row1 <= row1;
  }
};

// A cell's ids are kept ascending, so that a walk over a cell keeps the collection order: Of
// enters the boxes in order, and Insert puts an id in its place.
//
// Why no box is missed: a point is mapped to a cell by floor((x - origin) / width), clamped to the
// grid, and a box is entered in every cell from the mapping of its lower to that of its upper
// bounds. Subtraction, division by a positive width, floor and clamping never reverse the order of
// two numbers, so a point with min <= x <= max (in x and in y) always lands in a cell the box was
// entered in, wherever the point lies, on the grid or beyond it.
class BoxGrid {
 public:
  BoxGrid() = default;
  // About `cellsPerBox` cells per box over `extent`, the union of the boxes to be entered.
  BoxGrid(const TQS_BBox& extent, std::size_t boxes, std::size_t cellsPerBox = 4);

  // A grid over these boxes with box i entered as id i; a box that cannot be placed is entered in
  // every cell.
  static BoxGrid Of(const std::vector<TQS_BBox>& boxes);
  // An empty grid with the same origin and cells twice as wide and twice as high (those that
  // have an extent), covering at least what this one covers; the mapping stays monotone, so the
  // argument above holds for it on its own.
  BoxGrid Coarser() const;

  // False for a box with a bound that is not a finite number: such a box cannot be placed, and
  // its owner must be treated as reaching everywhere.
  static bool IsPlaceable(const TQS_BBox& box);
  // The cells that the closed box reaches (the box must be placeable).
  CellRange RangeOf(const TQS_BBox& box) const;
  // Enters id in its place among the cell's ids (after any equal ones), and takes one entry of it
  // out again; a cell's list costs its length to change.
  void Insert(std::size_t col, std::size_t row, int id);
  void Erase(std::size_t col, std::size_t row, int id);

  CellRange Everywhere() const { return {0, cols_ - 1, 0, rows_ - 1}; }
  std::size_t Cols() const { return cols_; }
  std::size_t Rows() const { return rows_; }
  // The part of the plane whose points CellOf maps to this cell, widened on every side by far more
  // than the rounding of that mapping; the outer cells reach to infinity.
  TQS_BBox CellBox(std::size_t col, std::size_t row) const;

  std::size_t CellOf(double x, double y) const;
  std::size_t Col(std::size_t cell) const { return cell % cols_; }
  std::size_t Row(std::size_t cell) const { return cell / cols_; }
  // The cell's ids, ascending; an id entered twice is listed twice.
  const std::vector<int>& Ids(std::size_t cell) const { return cells_[cell]; }

 private:
  std::size_t Column(double x) const;
  std::size_t RowOf(double y) const;
  // Appends id to every cell of the range: ids must come ascending.
  void Add(int id, const CellRange& range);

  double originX_ = 0, originY_ = 0;
  double width_ = 1, height_ = 1;
  std::size_t cols_ = 1, rows_ = 1;
  std::vector<std::vector<int>> cells_ = std::vector<std::vector<int>>(1);
};

// The smallest box holding both; a box that cannot be placed makes the result unplaceable.
TQS_BBox Union(const TQS_BBox& a, const TQS_BBox& b);

}  // namespace tqs
