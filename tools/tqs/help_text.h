// The help texts of tqs name the analysis directory's files through placeholders, so that each
// name is spelled once, in text/analysis_files.h, and a help text cannot drift from the file a
// command reads or writes.
#pragma once

#include <string>
#include <string_view>

namespace tqs::cli {

// `text` with every placeholder replaced by the name it stands for: "{results}", "{model}",
// "{bbox}", "{simplified_bbox}", "{parameters}", "{static_part_data}", "{modal_participation}",
// "{node_parts}", "{board_geometry}", "{board_deck}", "{part_bodies}", "{failed_parts}",
// "{summary_log}", "{solver_log}", "{transition_trace}", "{mesh_convergence}", "{life_results}",
// "{default_map}", "{default_report}", and the per-mode files of mode n, "{stress_file}"
// (result-n.qstr), "{displacement_marker}" (result-n.qdis) and "{displacement_file}" (.dNN).
// Throws std::logic_error at a placeholder it does not know: a help text would show it as it is.
std::string WithFileNames(std::string_view text);

}  // namespace tqs::cli
