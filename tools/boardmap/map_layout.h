// Where the board map puts things: the two side views, their scale, the legend and the canvas.
#pragma once

#include <array>

#include "boardmap/board_picture.h"

namespace tqs::cli {

// Whether the picture has holes or supports of a board model to draw.
bool HasFeatures(const BoardPicture& picture);

// Canvas coordinates are SVG pixels, y pointing down. Both views share one scale; the bottom view
// shows the board seen from below, turned over about its y axis, so x runs mirrored.
class MapLayout {
 public:
  static constexpr double kMargin = 24;
  // The longer side of a board view at most.
  static constexpr double kViewMax = 520;
  // A view column is never narrower than its heading needs.
  static constexpr double kMinColumn = 360;
  static constexpr double kColumnGap = 40;
  static constexpr double kTitleBaseline = 32;
  static constexpr double kSubtitleBaseline = 54;
  static constexpr double kHeadingBaseline = 86;
  static constexpr double kViewTop = 100;
  static constexpr double kLegendGap = 36;
  static constexpr double kSwatch = 18;
  static constexpr double kLegendEntry = 170;
  // Room for the word before the swatches.
  static constexpr double kLegendLead = 80;
  static constexpr double kNoteLine = 18;
  static constexpr double kLegendRow = kSwatch + 8;

  MapLayout(const BoardPicture& picture, int noteLines);

  MapPoint ToCanvas(int side, MapPoint board) const;
  // The canvas box of the board view of a side.
  MapRect View(int side) const;
  // The left edge of a side's column, where its heading starts.
  double ColumnLeft(int side) const;
  // The colour swatch of a severity, 0 to 3.
  MapRect Swatch(int severity) const;
  // The swatch of the parts the run did not examine, on a legend row of its own.
  MapRect UnexaminedSwatch() const;
  // The swatches of the board model's supports (0) and holes (1), on a legend row of their own
  // that only a picture with a board model has.
  MapRect FeatureSwatch(int index) const;
  double LegendTop() const { return legendTop_; }
  double NotesBaseline(int line) const;
  double Width() const { return width_; }
  double Height() const { return height_; }
  // The model's extent that the views show: the board and every part, with a small border.
  const MapRect& Extent() const { return extent_; }

 private:
  MapRect extent_;
  double scale_ = 1;
  double viewWidth_ = 0;
  double viewHeight_ = 0;
  double column_ = 0;
  double legendTop_ = 0;
  // The legend's rows: the severities, the parts not examined, and the board model's features.
  int legendRows_ = 2;
  double width_ = 0;
  double height_ = 0;
};

}  // namespace tqs::cli
