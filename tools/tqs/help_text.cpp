// The file names of the help texts, from the analysis directory's names.
#include "tqs/help_text.h"

#include <array>
#include <stdexcept>
#include <utility>

#include "ccx/ccx_import.h"
#include "layout/board_solve.h"
#include "text/analysis_files.h"

namespace tqs::cli {

namespace {

// The per-mode files of mode n, as a help text names them.
std::string ModeFilePattern(std::string_view suffix) {
  // The letter n stands literally where a real file name has the mode number, so the stress suffix
  // gives "result-n.qstr".
  return std::string(files::kModeFilePrefix) + "n" + std::string(suffix);
}

// The analyses' own logs (both part data logs and every part's transition log) as one pattern:
// the beginning and the end their names share, with a '*' between ("ZN_*.log").
std::string AnalysisLogPattern() {
  // Kept in a named string because the array below holds only a view of its characters; a
  // temporary would be gone before the loop reads it.
  const std::string transitionLog = files::TransitionLogName("");
  const std::string_view names[] = {TQS_StressPartDataLogName, TQS_TransitionPartDataLogName,
                                    transitionLog};
  // Both views start as the whole first name and can only shrink. With "ZN_a.log" and "ZN_b.log",
  // head is cut back to "ZN_" and tail to ".log". The loops end even for names with nothing in
  // common, since an empty view begins and ends every string.
  std::string_view head = names[0], tail = names[0];
  for (const std::string_view name : names) {
    while (!name.starts_with(head)) head.remove_suffix(1);
    while (!name.ends_with(tail)) tail.remove_prefix(1);
  }
  return std::string(head) + "*" + std::string(tail);
}

// Takes the key without its braces and matches it exactly, so a space or a capital inside the
// braces makes it unknown.
std::string NameOf(std::string_view key) {
  // Built once, at the first call. The array's size has to follow the rows: too small does not
  // compile, and too large leaves rows with an empty key, which "{}" would match.
  static const std::array<std::pair<std::string_view, std::string>, 27> kNames = {{
      {"results", std::string(files::kResults)},
      {"model", std::string(files::kModel)},
      {"bbox", std::string(files::kBBox)},
      {"simplified_bbox", std::string(files::kSimplifiedBBox)},
      {"parameters", std::string(files::kParameters)},
      {"static_part_data", std::string(files::kStaticPartData)},
      {"modal_participation", std::string(files::kModalParticipation)},
      {"node_parts", std::string(files::kNodeParts)},
      {"board_geometry", std::string(files::kBoardGeometry)},
      {"board_deck", std::string(files::kBoardDeck)},
      {"part_bodies", std::string(files::kPartBodies)},
      {"failed_parts", std::string(files::kFailedParts)},
      {"summary_log", std::string(files::kSummaryLog)},
      {"solver_log", std::string(files::kSolverLog)},
      {"transition_trace", std::string(files::kTransitionTrace)},
      {"analysis_logs", AnalysisLogPattern()},
      {"gmsh_log", std::string(layout::kGmshLog)},
      {"ccx_log", std::string(layout::kCcxLog)},
      {"ccx_printout", std::string(layout::kCcxPrintout)},
      {"superseded", std::string(kSupersededPrefix) + "<UTC time>"},
      {"mesh_convergence", std::string(files::kMeshConvergence)},
      {"life_results", std::string(files::kLifeResults)},
      {"default_map", std::string(files::kDefaultMap)},
      {"default_report", std::string(files::kDefaultReport)},
      {"stress_file", ModeFilePattern(files::kStressFileSuffix)},
      {"displacement_marker", ModeFilePattern(files::kDisplacementMarkerSuffix)},
      {"displacement_file", std::string(files::kDisplacementFilePrefix) + "NN"},
  }};
  for (const auto& [name, value] : kNames) {
    if (name == key) return value;
  }
  throw std::logic_error("a help text names no file by {" + std::string(key) + "}");
}

}  // namespace

// Consumes the text from the front in one pass; a name put in is not searched for placeholders
// again.
std::string WithFileNames(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::size_t open = text.find('{');
    // Without a '{' this is npos too, so the one test below ends the loop both for no further
    // placeholder and for a brace that is never closed.
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) break;
    out += text.substr(0, open);
    // In "in {bbox}." open is 3 and close is 8, so the key is the 4 characters from position 4,
    // and "." is left for the next round.
    out += NameOf(text.substr(open + 1, close - open - 1));
    text.remove_prefix(close + 1);
  }
  // The rest after the last placeholder, with an unclosed '{' copied as it stands.
  out += text;
  return out;
}

}  // namespace tqs::cli
