// What it means when most parts of a layout fail alike: a position file in inches, or measured
// from another origin, gives many findings of one kind; the user is told the likely cause once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "layout/plane_shapes.h"

namespace tqs::layout {

// The mean of the polygon's corners: a part footprint's centre.
Point2 CornerMean(const Polygon& p);

// Whether most of `count` parts (more than half, and at least two) share a finding.
bool MostOf(std::size_t failing, std::size_t count);

// Why parts whose centres are `centres` miss the board (`onBoard` tells a point on it), as far
// as the centres tell: read in inches every one would lie on it, or most have a negative y, as
// positions from a page's origin have; otherwise where to look. `placing` words the remedy for
// tqs placement itself, else for a command that comes after it.
std::string MissedBoardCause(const std::vector<Point2>& centres,
                             const std::function<bool(Point2)>& onBoard, bool placing);

// Whether the parts would lie on the board if their centres were read in inches.
bool OnBoardInInches(const std::vector<Point2>& centres,
                     const std::function<bool(Point2)>& onBoard);

}  // namespace tqs::layout
