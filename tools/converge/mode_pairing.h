// Mode shapes of two meshes of one board compared: the modal assurance criterion of two shapes
// sampled at the same points, and the modes of the two meshes paired by it, not by number.
#pragma once

#include <array>
#include <vector>

namespace tqs::converge {

// A mode shape: one displacement (x, y, z) per sample point, the points in the same order for
// every shape compared.
using Shape = std::vector<std::array<double, 3>>;

// MAC(a, b) = (a . b)^2 / ((a . a)(b . b)) over every component of every point: 1 for shapes
// that differ by a factor (its sign included), 0 for orthogonal ones. 0 when either shape is
// zero everywhere or the two differ in length.
double Mac(const Shape& a, const Shape& b);

// mac[i][j] = Mac(coarse[i], fine[j]).
std::vector<std::vector<double>> MacMatrix(const std::vector<Shape>& coarse,
                                           const std::vector<Shape>& fine);

// For every row (a coarse mode), the column (a fine mode) it is paired with, or -1: the pair of
// the largest MAC is made first, then the largest among the modes left, and so on, so that each
// fine mode is paired once. Equal MACs go to the lower row, then the lower column.
std::vector<int> PairByMac(const std::vector<std::vector<double>>& mac);

}  // namespace tqs::converge
