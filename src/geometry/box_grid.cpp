// BoxGrid: cells sized from the boxes' extent and number.
#include "geometry/box_grid.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tqs {
namespace {

// Bounds the grid whatever the input: a million cells is far more than a board of parts needs.
constexpr std::size_t kMaxCells = 1 << 20;

// The bounds are tested as doubles before the cast, because converting a negative or too large
// double to an unsigned integer is undefined. With a count of 4, -0.5 gives 0, 2.7 gives 2 and 9
// gives 3. The count must be at least 1, or count - 1 wraps round.
std::size_t Clamp(double index, std::size_t count) {
  if (!(index > 0)) return 0;  // also NaN
  if (index >= static_cast<double>(count - 1)) return count - 1;
  return static_cast<std::size_t>(index);
}

}  // namespace

BoxGrid::BoxGrid(const TQS_BBox& extent, std::size_t boxes, std::size_t cellsPerBox) {
  // The member defaults stay in force here: a single cell that takes in every point.
  if (!IsPlaceable(extent)) return;
  const double w = extent.maxX - extent.minX;
  const double h = extent.maxY - extent.minY;
  const double wanted =
      static_cast<double>(std::min(kMaxCells, std::max<std::size_t>(1, boxes * cellsPerBox)));
  // Square cells where the extent has an area; a line of cells where it has only a length.
  double cols = 1;
  double rows = 1;
  if (w > 0 && h > 0) {
    // For 10 boxes at 4 cells each, wanted is 40; an extent of 20 by 5 gives sqrt(160), rounded up
    // to 13 columns, and 40 / 13, rounded up to 4 rows. Rounding up can thus pass the wanted
    // number, here with 52 cells.
    cols = std::ceil(std::sqrt(wanted * w / h));
    rows = std::ceil(wanted / cols);
  } else if (w > 0) {
    cols = wanted;
  } else if (h > 0) {
    rows = wanted;
  }
  // A very thin extent asks for more columns than there are cells to spend: 1000 by 0.001 with 40
  // wanted gives 6325, cut to 40 in one row.
  cols_ = static_cast<std::size_t>(std::clamp(cols, 1.0, wanted));
  rows_ = static_cast<std::size_t>(std::clamp(rows, 1.0, wanted));
  originX_ = extent.minX;
  originY_ = extent.minY;
  width_ = w > 0 ? w / static_cast<double>(cols_) : 1;
  height_ = h > 0 ? h / static_cast<double>(rows_) : 1;
  // A tiny extent can underflow to a width of 0 when divided. Column and RowOf divide by these
  // sizes, so they must stay finite and positive.
  if (!std::isfinite(width_) || !(width_ > 0)) width_ = 1;
  if (!std::isfinite(height_) || !(height_ > 0)) height_ = 1;
  cells_.assign(cols_ * rows_, {});
}

BoxGrid BoxGrid::Of(const std::vector<TQS_BBox>& boxes) {
  std::optional<TQS_BBox> extent;
  for (const TQS_BBox& box : boxes) {
    if (IsPlaceable(box)) extent = extent ? Union(*extent, box) : box;
  }
  BoxGrid grid(extent.value_or(TQS_BBox{}), boxes.size());
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // Entering the boxes by rising index keeps each cell's list ascending, which Insert and Erase
    // rely on for their binary searches.
    const CellRange range = IsPlaceable(boxes[i]) ? grid.RangeOf(boxes[i]) : grid.Everywhere();
    grid.Add(static_cast<int>(i), range);
  }
  return grid;
}

BoxGrid BoxGrid::Coarser() const {
  BoxGrid coarser;
  coarser.originX_ = originX_;
  coarser.originY_ = originY_;
  // Halving rounds up so that no column is lost: 5 columns become 3 of double width, which span 6
  // old ones. A single column keeps its width.
  coarser.cols_ = (cols_ + 1) / 2;
  coarser.rows_ = (rows_ + 1) / 2;
  coarser.width_ = cols_ > 1 ? width_ * 2 : width_;
  coarser.height_ = rows_ > 1 ? height_ * 2 : height_;
  coarser.cells_.assign(coarser.cols_ * coarser.rows_, {});
  return coarser;
}

bool BoxGrid::IsPlaceable(const TQS_BBox& box) {
  return std::isfinite(box.minX) && std::isfinite(box.maxX) && std::isfinite(box.minY) &&
         std::isfinite(box.maxY);
}

std::size_t BoxGrid::Column(double x) const { return Clamp((x - originX_) / width_, cols_); }
std::size_t BoxGrid::RowOf(double y) const { return Clamp((y - originY_) / height_, rows_); }

CellRange BoxGrid::RangeOf(const TQS_BBox& box) const {
  return {Column(box.minX), Column(box.maxX), RowOf(box.minY), RowOf(box.maxY)};
}

TQS_BBox BoxGrid::CellBox(std::size_t col, std::size_t row) const {
  const double x0 = originX_ + static_cast<double>(col) * width_;
  const double y0 = originY_ + static_cast<double>(row) * height_;
  // The padding grows with the cell size and with the coordinates, as rounding error does: far
  // from the origin, a share of a small cell alone could be less than the rounding.
  const double padX = width_ * 1e-6 + (std::fabs(originX_) + std::fabs(x0)) * 1e-12;
  const double padY = height_ * 1e-6 + (std::fabs(originY_) + std::fabs(y0)) * 1e-12;
  TQS_BBox box{x0 - padX, x0 + width_ + padX, y0 - padY, y0 + height_ + padY};
  // Clamp sends points beyond the grid to the border cells, so those have no outer bound. In a
  // grid of one column both sides are open.
  if (col == 0) box.minX = -INFINITY;
  if (col + 1 == cols_) box.maxX = INFINITY;
  if (row == 0) box.minY = -INFINITY;
  if (row + 1 == rows_) box.maxY = INFINITY;
  return box;
}

void BoxGrid::Add(int id, const CellRange& range) {
  for (std::size_t row = range.row0; row <= range.row1; ++row) {
    for (std::size_t col = range.col0; col <= range.col1; ++col) {
      cells_[row * cols_ + col].push_back(id);
    }
  }
}

void BoxGrid::Insert(std::size_t col, std::size_t row, int id) {
  std::vector<int>& ids = cells_[row * cols_ + col];
  ids.insert(std::upper_bound(ids.begin(), ids.end(), id), id);
}

void BoxGrid::Erase(std::size_t col, std::size_t row, int id) {
  std::vector<int>& ids = cells_[row * cols_ + col];
  const auto at = std::lower_bound(ids.begin(), ids.end(), id);
  // An id that is not in the cell leaves the list as it was; of equal ids only the first goes.
  if (at != ids.end() && *at == id) ids.erase(at);
}

std::size_t BoxGrid::CellOf(double x, double y) const { return RowOf(y) * cols_ + Column(x); }

TQS_BBox Union(const TQS_BBox& a, const TQS_BBox& b) {
  TQS_BBox u;
  // An infinite bound can vanish here too: fmin of +infinity and 3 is 3. Hence the explicit mark
  // below; one NaN bound is enough, as IsPlaceable tests all four.
  u.minX = std::fmin(a.minX, b.minX);
  u.maxX = std::fmax(a.maxX, b.maxX);
  u.minY = std::fmin(a.minY, b.minY);
  u.maxY = std::fmax(a.maxY, b.maxY);
  // fmin and fmax pass a NaN over; the union of an unplaceable box must stay unplaceable.
  if (!BoxGrid::IsPlaceable(a) || !BoxGrid::IsPlaceable(b)) u.minX = NAN;
  return u;
}

}  // namespace tqs
