// Reading the board map's geometry: the parts' outlines, and the board outline from the
// simplified bounding-box file's board line or from the extent of the mesh nodes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "boardmap/board_picture.h"

namespace tqs::cli {

// One part per part line of the bounding-box file, read by the component reader of the library,
// in file order; the verdict fields are left empty. A line that does not give all four corners,
// or gives a corner that is not a finite number, cannot be drawn: it is reported and left out.
// Empty when the file cannot be opened.
std::optional<std::vector<MapPart>> ReadPartOutlines(const std::string& bboxPath);

// The first line of the simplified bounding-box file that begins with "board": its fifth to
// eighth words are the board's MinX, MinY, MaxX and MaxY, the columns the part lines of that file
// use. Empty when the file cannot be opened, holds no board line, or its board line does not give
// a box of finite numbers with MaxX > MinX and MaxY > MinY (reported).
std::optional<MapRect> ReadBoardLine(const std::string& simplifiedPath);

// The x-y extent of the nodes of the model file, read by the rules of the node traversal; lines
// that hold no node are passed over (a run reports them). Empty when the file cannot be opened or
// holds no node.
std::optional<MapRect> ReadNodeExtent(const std::string& modelPath);

}  // namespace tqs::cli
