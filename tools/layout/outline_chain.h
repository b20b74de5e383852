// Chaining the pieces of a board outline (lines and arcs drawn one by one, in any order and
// direction) into closed loops, and telling the board's outer loop from its cut-outs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "layout/contour.h"
#include "layout/finding.h"

namespace tqs::layout {

// Ends of pieces closer than this join (mm).
inline constexpr double kJoinTolerance = 0.01;

// A line, or an arc through `through`, as the board file draws it.
struct OutlinePiece {
  Point2 start, end;
  std::optional<Point2> through;
  std::string what;  // "gr_line", "fp_arc of H1", ...: how messages name it
  long line = 0;
};

// A shape that is closed by itself: a circle, a rectangle, a polygon.
struct ClosedPiece {
  Contour contour;
  std::string what;
  long line = 0;
};

struct BoardOutline {
  Contour outer;                 // counter-clockwise
  std::vector<Contour> cutouts;  // counter-clockwise, each inside the outer loop
  long line = 0;                 // a line that draws the outer loop
};

// Chains the pieces into loops, maps every point with `toBoard` (the board file's frame to the
// model's) and sorts the loops: the one enclosing the largest area is the board, every other must
// lie inside it and outside the other cut-outs. A chain that does not close is an error naming the
// gap and its two ends, in the board file's coordinates; a second outer loop or a loop in a
// cut-out is an error naming its line. Empty on an error.
std::optional<BoardOutline> ChainOutline(const std::vector<OutlinePiece>& pieces,
                                         const std::vector<ClosedPiece>& closed,
                                         const std::function<Point2(Point2)>& toBoard,
                                         const std::string& path, Findings& findings);

}  // namespace tqs::layout
