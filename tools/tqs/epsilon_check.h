// Whether the solver epsilon is small against the board and its parts. Every coordinate
// comparison of a run uses it: one as large as the board's thickness puts nodes of the board's
// core on its faces, one as large as a part merges its corners, and the verdicts change.
#pragma once

#include <optional>
#include <string>

namespace tqs::cli {

// The largest share of the smallest dimension that epsilon may reach: a tolerance of 1% still
// tells apart the nodes of a mesh a hundred elements across that dimension.
inline constexpr double kEpsilonShare = 0.01;

// A message when `epsilon` is not below kEpsilonShare of the board thickness and of the shortest
// side of the parts in the bounding-box file (when it can be read); empty otherwise.
std::optional<std::string> EpsilonConcern(double epsilon, double thickness,
                                          const std::string& bboxPath);

}  // namespace tqs::cli
