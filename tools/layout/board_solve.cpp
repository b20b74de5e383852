// Running gmsh, ccx and the importer on a board model, each step's failure named with its log.
#include "layout/board_solve.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ccx/ccx_import.h"
#include "layout/ccx_deck.h"
#include "layout/child_process.h"
#include "layout/mesh_converter.h"
#include "layout/modal_mass.h"
#include "layout/replace_files.h"
#include "layout/text_fields.h"
#include "text/analysis_files.h"
#include "text/scratch_directory.h"

namespace tqs::layout {

namespace {

namespace fs = std::filesystem;

// ccx prints the count on the line after "number of equations"; the .frd does not hold it.
long long EquationsFromLog(const fs::path& log) {
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find("number of equations") == std::string::npos) continue;
    std::string next;
    if (!std::getline(in, next)) return 0;
    const auto v = ParseNumber(next);
    return v && *v > 0 ? static_cast<long long>(*v) : 0;
  }
  return 0;
}

bool LogHasError(const fs::path& log) {
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find("*ERROR") != std::string::npos) return true;
  }
  return false;
}

}  // namespace

SolveOutcome SolveBoard(const SolveOptions& options) {
  SolveOutcome outcome;
  const auto fail = [&](SolveOutcome::Failure kind, std::string message) {
    outcome.failure = kind;
    outcome.message = std::move(message);
    return outcome;
  };
  const auto tell = [&](std::string_view step) {
    if (options.progress) options.progress(step);
  };
  const fs::path dir(options.dir);
  const fs::path geometry = dir / kGeometryFile;
  const fs::path deck = dir / kDeckFile;
  for (const fs::path& p : {geometry, deck}) {
    if (!fs::is_regular_file(p)) {
      return fail(SolveOutcome::Failure::Input,
                  p.string() + " is missing; write the board model with tqs model first");
    }
  }
  const auto gmsh = FindProgram(std::string(kGmsh));
  if (!gmsh) {
    return fail(SolveOutcome::Failure::MissingTool,
                "gmsh is not installed; install the Debian package " + std::string(kGmshPackage) +
                    " (apt-get install " + std::string(kGmshPackage) + ")");
  }
  const auto ccx = FindProgram(std::string(kCcx));
  if (!ccx) {
    return fail(SolveOutcome::Failure::MissingTool,
                "ccx is not installed; install the Debian package " + std::string(kCcxPackage) +
                    " (apt-get install " + std::string(kCcxPackage) + ")");
  }
  // Removed with everything in it when the solve ends.
  const ScratchDirectory scratch("tqs-solve-");
  if (scratch.Path().empty()) {
    return fail(SolveOutcome::Failure::Input,
                "cannot make a scratch directory in " + fs::temp_directory_path().string());
  }

  tell("meshing " + geometry.string() + " with gmsh");
  const fs::path gmshLog = dir / kGmshLog;
  const fs::path rawMesh = scratch.Path() / "gmsh.inp";
  std::string error;
  const std::string threads = std::to_string(options.solverThreads);
  const int gmshStatus = RunChild({*gmsh,
                                   {fs::absolute(geometry).string(), "-3", "-nt", threads,
                                    "-format", "inp", "-o", rawMesh.string()},
                                   scratch.Path(),
                                   gmshLog,
                                   {{"OMP_NUM_THREADS", threads}}},
                                  error);
  if (gmshStatus != 0 || !fs::is_regular_file(rawMesh)) {
    return fail(
        SolveOutcome::Failure::Tool,
        "gmsh failed" +
            (error.empty() ? " (exit status " + std::to_string(gmshStatus) + ")" : ": " + error) +
            "; see " + gmshLog.string());
  }
  MeshSummary mesh;
  if (!ConvertMesh(rawMesh.string(), (scratch.Path() / kMeshFile).string(), mesh, error)) {
    return fail(SolveOutcome::Failure::Tool,
                "the mesh of gmsh cannot be used: " + error + "; see " + gmshLog.string());
  }
  outcome.nodes = mesh.nodes;
  std::error_code ec;
  fs::copy_file(deck, scratch.Path() / kDeckFile, fs::copy_options::overwrite_existing, ec);
  if (ec)
    return fail(SolveOutcome::Failure::Input,
                deck.string() + ": cannot be copied: " + ec.message());

  tell("solving " + std::to_string(mesh.nodes) + " nodes, " + std::to_string(mesh.elements) +
       " elements with ccx");
  const fs::path ccxLog = dir / kCcxLog;
  const int ccxStatus =
      RunChild({*ccx,
                {"-i", std::string(kDeckJob)},
                scratch.Path(),
                ccxLog,
                {{"CCX_NPROC_EQUATION_SOLVER", threads}, {"OMP_NUM_THREADS", threads}}},
               error);
  const fs::path frd = scratch.Path() / (std::string(kDeckJob) + ".frd");
  if (ccxStatus != 0 || LogHasError(ccxLog) || !fs::is_regular_file(frd)) {
    return fail(
        SolveOutcome::Failure::Tool,
        "ccx failed" +
            (error.empty() ? " (exit status " + std::to_string(ccxStatus) + ")" : ": " + error) +
            "; see " + ccxLog.string());
  }

  tell("importing " + frd.filename().string() + " into " + dir.string());
  cli::CcxImportOptions import;
  import.frdPath = frd.string();
  import.outDir = dir.string();
  import.boardTopZ = 0.0;  // the model is built in the solver's frame
  // The deck and the mesh it includes tell each node's part.
  import.deckPath = (scratch.Path() / kDeckFile).string();
  if (const long long n = EquationsFromLog(ccxLog); n > 0) import.equations = n;
  // ccx prints the participation factors and effective masses of the step there; those of a
  // mesh with incompatible-mode bricks are wrong, and no file is better than a wrong one.
  // ccx's printout of the participation factors of a mesh with incompatible-mode bricks is
  // wrong; they are integrated from the mesh's own masses once the shapes are imported.
  const fs::path printout = scratch.Path() / (std::string(kDeckJob) + ".dat");
  if (!mesh.incompatibleModes) import.datPath = printout.string();
  cli::CcxImportSummary summary;
  if (auto failure = cli::ImportCcx(import, summary)) {
    std::string where = failure->file.empty() ? "" : failure->file + ":";
    if (failure->line != 0) where += std::to_string(failure->line) + ":";
    return fail(SolveOutcome::Failure::Import,
                "the import failed: " + where + (where.empty() ? "" : " ") + failure->message);
  }
  outcome.equations = summary.equations;
  outcome.modes = static_cast<int>(summary.modes.size());
  if (mesh.incompatibleModes) {
    TQS_ModalParticipation data;
    for (const cli::ModeFrequency& m : summary.modes) data.modes.push_back({m.mode, m.hz, {}, {}});
    const std::string target = (dir / std::string(files::kModalParticipation)).string();
    error.clear();
    if (!ParticipationFromMesh((scratch.Path() / kMeshFile).string(),
                               (scratch.Path() / kDeckFile).string(), dir.string(), data, error) ||
        !TQS_WriteModalParticipation(target, data)) {
      outcome.warnings.push_back(std::string(cli::kIncompatibleModesParticipation) +
                                 ", and they could not be found from the mesh" +
                                 (error.empty() ? std::string() : ": " + error) +
                                 "; no modal_participation.txt is written");
    }
  }
  // Kept beside the logs as the record of what ccx printed; the analysis is complete without it.
  std::ifstream in(printout, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  error.clear();
  if (!in || !ReplaceFiles({{dir / kCcxPrintout, text.str()}}, error)) {
    outcome.warnings.push_back("ccx's printout " + printout.filename().string() +
                               " is not kept in " + dir.string() +
                               (error.empty() ? std::string() : ": " + error));
  }
  return outcome;
}

}  // namespace tqs::layout
