// The modal assurance criterion and the pairing of modes by it.
#include "converge/mode_pairing.h"

#include <cstddef>

namespace tqs::converge {

// With a = (1, 0, 0) and b = (-2, 0, 0), ab is -2, aa 1 and bb 4, giving 4 / 4 = 1: squaring
// removes the sign.
double Mac(const Shape& a, const Shape& b) {
  if (a.size() != b.size()) return 0.0;
  double ab = 0.0, aa = 0.0, bb = 0.0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    for (std::size_t k = 0; k < 3; ++k) {
      ab += a[i][k] * b[i][k];
      aa += a[i][k] * a[i][k];
      bb += b[i][k] * b[i][k];
    }
  }
  // Without this a shape at rest would give 0 / 0.
  if (aa == 0.0 || bb == 0.0) return 0.0;
  return ab * ab / (aa * bb);
}

std::vector<std::vector<double>> MacMatrix(const std::vector<Shape>& coarse,
                                           const std::vector<Shape>& fine) {
  std::vector<std::vector<double>> mac(coarse.size(), std::vector<double>(fine.size()));
  for (std::size_t i = 0; i < coarse.size(); ++i) {
    for (std::size_t j = 0; j < fine.size(); ++j) mac[i][j] = Mac(coarse[i], fine[j]);
  }
  return mac;
}

// Greedy: for rows {0.9, 0.8} and {0.95, 0.1}, row 1 takes column 0 first, leaving row 0 with
// column 1.
std::vector<int> PairByMac(const std::vector<std::vector<double>>& mac) {
  const std::size_t rows = mac.size();
  const std::size_t columns = rows == 0 ? 0 : mac[0].size();
  std::vector<int> partner(rows, -1);
  std::vector<bool> taken(columns, false);
  // Each round makes one pair, so surplus rows keep -1.
  for (std::size_t round = 0; round < rows && round < columns; ++round) {
    int bestRow = -1, bestColumn = -1;
    // Starting below zero lets a MAC of 0 still pair; the strict comparison keeps the first of
    // equals.
    double best = -1.0;
    for (std::size_t i = 0; i < rows; ++i) {
      if (partner[i] >= 0) continue;
      for (std::size_t j = 0; j < columns && j < mac[i].size(); ++j) {
        if (!taken[j] && mac[i][j] > best) {
          best = mac[i][j];
          bestRow = static_cast<int>(i);
          bestColumn = static_cast<int>(j);
        }
      }
    }
    // Nothing comparable is left, as when the remaining values are NaN.
    if (bestRow < 0) break;
    partner[static_cast<std::size_t>(bestRow)] = bestColumn;
    taken[static_cast<std::size_t>(bestColumn)] = true;
  }
  return partner;
}

}  // namespace tqs::converge
