// Turns the result file of a CalculiX frequency step into an analysis directory.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ccx/analysis_dir_writer.h"

namespace tqs::cli {

struct CcxImportSummary {
  long nodes = 0;
  long long equations = 0;
  std::vector<TQS_ModeFrequency> modes;
  // Whether the modal participation file was written (a .dat file was given).
  bool participation = false;
  // The nodes that node_parts.txt gives a part (a deck was given).
  std::optional<long> partNodes;
  // The outputs of earlier runs of the replaced directory, which describe its old results: moved
  // into the folder `setAsideDir` of the new directory (empty when there were none).
  std::string setAsideDir;
  std::vector<std::string> setAside;
  // The replaced directory, when it could not be removed while the caller held its lock (on
  // Windows the lock is a file in it): remove it with RemoveLeftBehind once the lock is released.
  std::string leftBehind;
};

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
  // Asked between the result blocks and before the swap; true stops the import, which then
  // leaves the destination as it was.
  std::function<bool()> stopRequested;
  // Whether the import removes the working directories that killed imports and solves left
  // beside `outDir`; a solve, whose own scratch lies there, has done so before it began.
  bool removeDeadWorkingDirectories = true;
  // Called once the import's own files are in the staged new directory `staged`, before the
  // swap: the caller writes there the files of its own that belong to the new analysis, so that
  // they appear together with it and a run waiting for the directory never sees it without them.
  std::function<void(const std::filesystem::path& staged, const CcxImportSummary& summary)>
      beforeSwap;
};

// Removes the replaced directory an import left behind, if any.
void RemoveLeftBehind(const std::string& leftBehind);

struct CcxImportError {
  enum class Kind {
    Input,    // the result file cannot be read at all
    Data,     // the result file is not what a frequency step writes
    Output,   // the analysis directory cannot be written
    Stopped,  // stopRequested said so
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
// The directory is built beside `outDir` (the directory it names, when it is a symbolic link) and
// put in its place only when complete. Of an existing `outDir`, earlier importer files are
// dropped, the outputs of earlier runs (verdicts, logs, map and report, which describe the old
// results) are moved into a folder "superseded-<UTC time>" of the new directory, and every other
// entry is carried over, so bounding-box files, parameters and notes survive. Working
// directories that killed imports and solves left beside `outDir` are removed. The caller may
// hold the directory's run lock; the import takes it too, waiting for another process's run.
std::optional<CcxImportError> ImportCcx(const CcxImportOptions& options, CcxImportSummary& summary);

// The beginning of the name of the folder an import sets earlier runs' outputs aside in; the UTC
// time of the import follows ("superseded-20250101T120000Z").
inline constexpr std::string_view kSupersededPrefix = "superseded-";

// Why participation factors of a model with C3D8I elements are not used.
inline constexpr std::string_view kIncompatibleModesParticipation =
    "ccx 2.20 prints the participation factors and effective masses of a model with "
    "incompatible-mode elements (C3D8I) wrong: it counts their internal freedoms as if the base "
    "moved them (three times too large on a plate)";

// What an import does with an existing analysis directory's entry.
enum class ImportFate { Keep, Replace, SetAside };
ImportFate FateInImport(std::string_view name);

// The von Mises stress of the six components sxx, syy, szz, sxy, syz, szx.
double VonMises(std::span<const double, 6> s);

}  // namespace tqs::cli
