// The board as the model meshed it, as one SVG path: its outline, its cut-outs and its holes, to
// be filled even-odd, so that every picture of the report over the board shows the same board.
#pragma once

#include <functional>
#include <string>

#include "boardmap/board_picture.h"

namespace tqs::cli {

// `toCanvas` places a point of the board (mm) on the canvas, whose units are `scale` to the mm
// along both axes; a hole is a circle of two arcs. Empty when the features give no outline.
std::string BoardPathData(const BoardFeatures& features,
                          const std::function<MapPoint(MapPoint)>& toCanvas, double scale);

}  // namespace tqs::cli
