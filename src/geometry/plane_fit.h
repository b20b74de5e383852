// Planes that do not hang on three nodes: how well three nodes span a plane, and the
// least-squares plane through many nodes.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "geometry/point.h"

namespace tqs {

// The tilt of a plane about its longest side is the difference of the displacements across the
// triangle divided by the triangle's smallest altitude; over a well-shaped triangle it would be
// divided by a length near the longest side. A shape (altitude over longest side) below 0.1 thus
// magnifies every difference that is not a tilt of the part, such as the mesh bending locally
// between the nodes, more than tenfold: 0.1 degrees of local bending then read as the 1 degree of
// the default limit CBAL. Point sets are held to the same share of their spread (below).
inline constexpr double kIllConditionedShape = 0.1;

// The smallest altitude of the triangle over its longest side: 0 for three points on one line or
// two that coincide, 0.87 (the square root of 3, halved) for an equilateral triangle.
double TriangleShape(const TQS_Point& a, const TQS_Point& b, const TQS_Point& c);
// The longest side of the triangle.
double LongestSide(const TQS_Point& a, const TQS_Point& b, const TQS_Point& c);

struct PlaneFit {
  // Three points (node id 0) that span the fitted plane: the centroid and one unit step along x
  // and along y, so that a plane built through them in this order has the fit's normal.
  std::array<TQS_Vertex, 3> span;
  // The points' spread across their main direction in the board plane over their spread along
  // it: 0 for points on one line in x and y, 1 for points spread evenly.
  double shape = 0;
};

// The plane z = a x + b y + c with the least sum of squared z residuals over `points`. z is the
// board's normal: a part tilts by rotating about axes in the board plane, and the regression in
// z measures both rotations for a body of any shape, where a fit normal to the plane through the
// points would take a part's thinnest direction for its normal. Empty when fewer than three
// points are given or they lie on one line in x and y.
std::optional<PlaneFit> FitPlane(const std::vector<TQS_Point>& points);
// The same with each point's squared residual weighted, by the area it stands for
// (AreaWeights, footprint.h), so that the plane is the least-squares plane of the surface the
// points sample rather than of the points. Weights that are empty, or that add up to no
// positive number, count every point once; the weights must otherwise match the points.
std::optional<PlaneFit> FitPlane(const std::vector<TQS_Point>& points,
                                 const std::vector<double>& weights);

}  // namespace tqs
