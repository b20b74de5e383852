// Closed contours of straight sides and circular arcs in the board plane: a board outline or a
// cut-out, exact for the geometry and polygonised for the checks.
#pragma once

#include <optional>
#include <vector>

#include "layout/plane_shapes.h"

namespace tqs::layout {

// The largest distance between an arc and the chords that stand for it in the checks (mm); the
// geometry handed to the mesher keeps the arcs exact.
inline constexpr double kChordError = 0.01;

struct Contour {
  Polygon corners;
  // One per side: side i runs from corners[i] to corners[i + 1] (the last back to the first),
  // along an arc through this point when it is set, else straight.
  std::vector<std::optional<Point2>> through;

  // A contour of straight sides.
  static Contour Straight(Polygon corners);
  // A full circle, as two half arcs.
  static Contour Circle(Point2 centre, double radius);

  std::size_t Sides() const { return corners.size(); }
  bool HasArcs() const;
};

// The circle through three points; empty when they are (nearly) on one line.
struct Circle2 {
  Point2 centre;
  double radius = 0.0;
};
std::optional<Circle2> CircleThrough(Point2 a, Point2 m, Point2 b);

// The points of the arc from a through m to b, without a itself, its chords at most
// `chordError` from the arc; just {b} when the three points are on one line.
std::vector<Point2> ArcPoints(Point2 a, Point2 m, Point2 b, double chordError = kChordError);

// The contour's corners with its arcs polygonised.
Polygon Polygonise(const Contour& contour, double chordError = kChordError);

// The same contour run the other way, from the same first corner.
Contour Reversed(const Contour& contour);

// The contour running counter-clockwise.
Contour CounterClockwise(const Contour& contour);

}  // namespace tqs::layout
