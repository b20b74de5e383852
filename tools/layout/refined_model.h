// A board model refined by a factor, for a mesh-convergence check: its geometry with every
// element size divided by the factor and every count of elements multiplied by it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tqs::layout {

// The geometry's one refinement constant, as tqs model writes it: "DefineConstant[ refine = 1 ];".
// Empty when the text holds no such line (a geometry from before it, or not tqs model's).
std::optional<double> RefinementOf(std::string_view geometry);

// The geometry with its refinement constant multiplied by `factor`; empty when it has none.
std::optional<std::string> RefinedGeometry(std::string_view geometry, double factor);

// Writes into `to` (made when missing) the board model of `from` refined by `factor` (> 0): its
// geometry refined, its deck as it is (the deck names the mesh's groups, never its sizes), and
// the files the model was made from and a run reads (bbox.txt, bbox_simplified.txt,
// part_bodies.csv), each replaced only by its complete new text. False with `error` naming the
// file when `from` holds no board model of tqs model or a file cannot be read or written.
bool WriteRefinedModel(const std::filesystem::path& from, const std::filesystem::path& to,
                       double factor, std::string& error);

}  // namespace tqs::layout
