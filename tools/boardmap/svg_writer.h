// Draws a board picture as an SVG document.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "boardmap/board_picture.h"
#include "boardmap/map_layout.h"

namespace tqs::cli {

// The lines written under the legend: what the picture cannot show on the board.
std::vector<std::string> MapNotes(const BoardPicture& picture);

// The layout WriteBoardSvg uses for `picture`.
MapLayout LayoutOf(const BoardPicture& picture);

// The whole document: title, the top view and the bottom view seen from below, every part as the
// polygon of its four corners filled by severity with its designator and a tooltip listing its
// failing modes, the legend and the notes. Every text taken from the picture is XML-escaped.
void WriteBoardSvg(std::ostream& out, const BoardPicture& picture);

// The same picture as one <svg> element without the XML declaration, to be placed inside another
// document (an HTML page); it uses no ids, so that it cannot clash with the page's own.
void WriteBoardSvgElement(std::ostream& out, const BoardPicture& picture);

}  // namespace tqs::cli
