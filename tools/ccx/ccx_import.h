// Turns the result file of a CalculiX frequency step into an analysis directory.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ccx/analysis_dir_writer.h"

namespace tqs::cli {

struct CcxImportOptions {
  std::string frdPath;
  std::string outDir;
  // The model's z of the board's top face; every z is shifted by −boardTopZ so that the top face
  // lies at z = 0 as the solver expects.
  double boardTopZ = 0.0;
  // The number of equations for the results file; three per node when not given.
  std::optional<long long> equations;
  // ccx's printout (.dat) of the same frequency step: its participation factors and effective
  // masses are written to the modal participation file. Needs `equations`: more than three per
  // node tell incompatible-mode elements, whose printed factors are wrong.
  std::optional<std::string> datPath;
  // The CalculiX deck of the same model: the part of every node of a part's element set is
  // written to node_parts.txt, the parts named by DIR's bbox.txt.
  std::optional<std::string> deckPath;
};

struct CcxImportSummary {
  long nodes = 0;
  long long equations = 0;
  std::vector<ModeFrequency> modes;
  // Whether the modal participation file was written (a .dat file was given).
  bool participation = false;
  // The nodes that node_parts.txt gives a part (a deck was given).
  std::optional<long> partNodes;
};

struct CcxImportError {
  enum class Kind {
    Input,   // the result file cannot be read at all
    Data,    // the result file is not what a frequency step writes
    Output,  // the analysis directory cannot be written
  };
  Kind kind = Kind::Data;
  std::string file;
  long line = 0;  // 0 when the finding concerns no particular line
  std::string message;
};

// Reads the .frd once and writes the analysis directory: results.qslv, model.qmod and, per mode,
// the displacement files ".d" n and "result-" n ".qdis" and the stress file "result-" n ".qstr";
// the displacements are ccx's mass-normalised mode shapes, unscaled. With a .dat file it also
// writes modal_participation.txt, once the .dat's modes are found to be the .frd's.
// The directory is built beside `outDir` and put in its place only when complete; of an existing
// `outDir`, every entry except earlier importer files and the solver's outputs of earlier runs
// (which describe the old results) is carried over, so bounding-box files and parameters survive.
std::optional<CcxImportError> ImportCcx(const CcxImportOptions& options, CcxImportSummary& summary);

// Why participation factors of a model with C3D8I elements are not used.
inline constexpr std::string_view kIncompatibleModesParticipation =
    "ccx 2.20 prints the participation factors and effective masses of a model with "
    "incompatible-mode elements (C3D8I) wrong: it counts their internal freedoms as if the base "
    "moved them (three times too large on a plate)";

// Whether an existing analysis directory's entry is replaced or dropped by an import.
bool IsReplacedByImport(std::string_view name);

// The von Mises stress of the six components sxx, syy, szz, sxy, syz, szx.
double VonMises(std::span<const double, 6> s);

}  // namespace tqs::cli
