// The board map's geometry: one scale for both side views, fitted to the board and its parts.
#include "boardmap/map_layout.h"

#include <algorithm>

namespace tqs::cli {

namespace {

// Parts count as well as the board, so a part that overhangs the board edge still lies inside the
// view.
MapRect ExtentOf(const BoardPicture& picture) {
  bool any = false;
  MapRect box;
  const auto add = [&](const MapPoint& p) {
    // The first point replaces the default box; widening from all zeros would drag the origin into
    // every extent.
    if (!any) box = {p.x, p.y, p.x, p.y};
    any = true;
    Include(box, p);
  };
  if (picture.board) {
    add({picture.board->minX, picture.board->minY});
    add({picture.board->maxX, picture.board->maxY});
  }
  for (const MapPart& part : picture.parts) {
    for (const MapPoint& corner : part.corners) add(corner);
  }
  // With neither board nor parts, a unit square keeps the scale finite.
  if (!any) box = {0, 0, 1, 1};
  // A border of a few percent keeps outlines on the edge visible; a board or part of no extent
  // in one direction still gets a view of some size.
  const double span = std::max({box.maxX - box.minX, box.maxY - box.minY, 1e-9});
  const double border = 0.03 * span;
  // A side shorter than 5% of the span is widened to that before the border is added. A 100 by 2
  // extent has span 100 and border 3, so padY is 3 + (5 - 2) / 2 = 4.5 and the view covers 106 by
  // 11.
  const double padX = border + std::max(0.0, (0.05 * span - (box.maxX - box.minX)) / 2);
  const double padY = border + std::max(0.0, (0.05 * span - (box.maxY - box.minY)) / 2);
  return {box.minX - padX, box.minY - padY, box.maxX + padX, box.maxY + padY};
}

}  // namespace

bool HasFeatures(const BoardPicture& picture) {
  return picture.features &&
         (!picture.features->holes.empty() || !picture.features->supports.empty());
}

MapLayout::MapLayout(const BoardPicture& picture, int noteLines) : extent_(ExtentOf(picture)) {
  const double w = extent_.maxX - extent_.minX;
  const double h = extent_.maxY - extent_.minY;
  // The longer padded side fills kViewMax exactly: 106 by 11 gives a scale of about 4.9 and a view
  // of 520 by 54 pixels.
  scale_ = kViewMax / std::max(w, h);
  viewWidth_ = w * scale_;
  viewHeight_ = h * scale_;
  column_ = std::max(viewWidth_, kMinColumn);
  legendTop_ = kViewTop + viewHeight_ + kLegendGap;
  // This must come before height_, which counts the legend rows, as NotesBaseline does later.
  if (HasFeatures(picture)) legendRows_ = 3;
  width_ = 2 * kMargin + 2 * column_ + kColumnGap;
  // With noteLines equal to the lines written, the canvas ends 33 pixels below the last note's
  // baseline.
  height_ = legendTop_ + (legendRows_ - 1) * kLegendRow + kSwatch + kNoteLine / 2 +
            noteLines * kNoteLine + kMargin;
}

double MapLayout::ColumnLeft(int side) const {
  return side == kBottomSide ? kMargin + column_ + kColumnGap : kMargin;
}

MapRect MapLayout::View(int side) const {
  const double left = ColumnLeft(side) + (column_ - viewWidth_) / 2;
  return {left, kViewTop, left + viewWidth_, kViewTop + viewHeight_};
}

MapPoint MapLayout::ToCanvas(int side, MapPoint board) const {
  const MapRect view = View(side);
  // The bottom view measures x from the right edge of the extent, which mirrors it. In both views
  // y is measured from maxY, because canvas y grows downward.
  const double along = side == kBottomSide ? extent_.maxX - board.x : board.x - extent_.minX;
  return {view.minX + along * scale_, view.minY + (extent_.maxY - board.y) * scale_};
}

MapRect MapLayout::Swatch(int severity) const {
  const double left = kMargin + kLegendLead + severity * kLegendEntry;
  return {left, legendTop_, left + kSwatch, legendTop_ + kSwatch};
}

MapRect MapLayout::UnexaminedSwatch() const {
  const double left = kMargin + kLegendLead;
  return {left, legendTop_ + kLegendRow, left + kSwatch, legendTop_ + kLegendRow + kSwatch};
}

MapRect MapLayout::FeatureSwatch(int index) const {
  const double left = kMargin + kLegendLead + 2 * index * kLegendEntry;
  const double top = legendTop_ + 2 * kLegendRow;
  return {left, top, left + kSwatch, top + kSwatch};
}

double MapLayout::NotesBaseline(int line) const {
  return legendTop_ + (legendRows_ - 1) * kLegendRow + kSwatch + kNoteLine * (line + 1);
}

}  // namespace tqs::cli
