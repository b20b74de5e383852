// Running gmsh, ccx and the importer on a board model, each step's failure named with its log.
#include "layout/board_solve.h"

#include <filesystem>
#include <fstream>

#include "ccx/analysis_dir_writer.h"
#include "ccx/ccx_import.h"
#include "ccx/staged_directory.h"
#include "layout/ccx_deck.h"
#include "layout/child_process.h"
#include "layout/mesh_converter.h"
#include "layout/modal_mass.h"
#include "layout/stop_signals.h"
#include "layout/text_fields.h"
#include "text/analysis_files.h"
#include "text/number_format.h"
#include "text/scratch_directory.h"
#include "tqsolver/run_lock.h"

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

// What to tell of a child that did not exit with status 0.
std::string ChildFailure(std::string_view tool, const ChildEnd& end, const fs::path& log) {
  std::string what = std::string(tool) + " failed";
  if (!end.error.empty()) {
    what += ": " + end.error;
  } else {
    what += " (exit status " + std::to_string(end.status) + ")";
  }
  return what + "; see " + log.string();
}

std::string MissingProgram(std::string_view program, std::string_view package) {
#ifdef _WIN32
  static_cast<void>(package);
  return std::string(program) + ".exe is not on PATH; install " + std::string(program) +
         " for Windows and add its folder to PATH";
#else
  return std::string(program) + " is not installed; install the Debian package " +
         std::string(package) + " (apt-get install " + std::string(package) + ")";
#endif
}

std::string Duration(std::chrono::milliseconds d) {
  std::string text;
  tqs::AppendShortest(text, static_cast<double>(d.count()) / 1000.0);
  return text + " s";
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
  std::optional<std::chrono::steady_clock::time_point> deadline;
  if (options.timeout) deadline = std::chrono::steady_clock::now() + *options.timeout;
  // A child that did not end with status 0, as the outcome says it.
  const auto childFailed = [&](std::string_view tool, const ChildEnd& end, const fs::path& log) {
    switch (end.how) {
      case ChildEnd::How::TimedOut:
        return fail(SolveOutcome::Failure::TimedOut,
                    std::string(tool) + " did not finish within the timeout of " +
                        Duration(*options.timeout) + " and was stopped; see " + log.string());
      case ChildEnd::How::Stopped:
        return fail(SolveOutcome::Failure::Stopped, std::string(tool) + " was stopped");
      case ChildEnd::How::Exited:
      case ChildEnd::How::Failed:
        break;
    }
    return fail(SolveOutcome::Failure::Tool, ChildFailure(tool, end, log));
  };
  const fs::path dir = cli::ResolvedDestination(options.dir);
  const fs::path geometry = fs::path(options.dir) / kGeometryFile;
  const fs::path deck = fs::path(options.dir) / kDeckFile;
  for (const fs::path& p : {geometry, deck}) {
    if (!fs::is_regular_file(p)) {
      return fail(SolveOutcome::Failure::Input,
                  p.string() + " is missing; write the board model with tqs model first");
    }
  }
  const auto gmsh = FindProgram(std::string(kGmsh));
  if (!gmsh) return fail(SolveOutcome::Failure::MissingTool, MissingProgram(kGmsh, kGmshPackage));
  const auto ccx = FindProgram(std::string(kCcx));
  if (!ccx) return fail(SolveOutcome::Failure::MissingTool, MissingProgram(kCcx, kCcxPackage));

  // No other solve, import or run of DIR from here to the end; so every working directory of
  // DIR's beside it is a dead one's.
  TQS_RunLock lock;
  if (lock.Acquire(dir.string(), true) == TQS_RunLock::Locked) {
    cli::RemoveDeadWorkingDirectories(dir);
  }
  // Beside DIR, on its file system: a full temporary directory cannot break the solve, and
  // whatever a crash leaves stays beside DIR, where the next solve removes it. Removed with
  // everything in it when the solve ends.
  const ScratchDirectory scratch(cli::SiblingPrefix(dir, cli::kScratchTag), dir.parent_path());
  if (scratch.Path().empty()) {
    return fail(SolveOutcome::Failure::Output,
                "cannot make a scratch directory in " + dir.parent_path().string());
  }

  tell("meshing " + geometry.string() + " with gmsh");
  const fs::path gmshLog = fs::path(options.dir) / kGmshLog;
  const fs::path rawMesh = scratch.Path() / "gmsh.inp";
  const std::string threads = std::to_string(options.solverThreads);
  const ChildEnd gmshEnd = RunChild({*gmsh,
                                     {fs::absolute(geometry).string(), "-3", "-nt", threads,
                                      "-format", "inp", "-o", rawMesh.string()},
                                     scratch.Path(),
                                     gmshLog,
                                     {{"OMP_NUM_THREADS", threads}},
                                     deadline});
  if (gmshEnd.how != ChildEnd::How::Exited || gmshEnd.status != 0) {
    return childFailed("gmsh", gmshEnd, gmshLog);
  }
  if (!fs::is_regular_file(rawMesh)) {
    return fail(SolveOutcome::Failure::Tool,
                "gmsh wrote no mesh (exit status 0); see " + gmshLog.string());
  }
  MeshSummary mesh;
  std::string error;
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
  const fs::path ccxLog = fs::path(options.dir) / kCcxLog;
  const ChildEnd ccxEnd =
      RunChild({*ccx,
                {"-i", std::string(kDeckJob)},
                scratch.Path(),
                ccxLog,
                {{"CCX_NPROC_EQUATION_SOLVER", threads}, {"OMP_NUM_THREADS", threads}},
                deadline});
  if (ccxEnd.how != ChildEnd::How::Exited || ccxEnd.status != 0) {
    return childFailed("ccx", ccxEnd, ccxLog);
  }
  const fs::path frd = scratch.Path() / (std::string(kDeckJob) + ".frd");
  if (LogHasError(ccxLog) || !fs::is_regular_file(frd)) {
    return fail(SolveOutcome::Failure::Tool, ChildFailure("ccx", ccxEnd, ccxLog));
  }

  tell("importing " + frd.filename().string() + " into " + options.dir);
  cli::CcxImportOptions importing;
  importing.frdPath = frd.string();
  importing.outDir = dir.string();
  importing.boardTopZ = 0.0;                       // the model is built in the solver's frame
  importing.removeDeadWorkingDirectories = false;  // done above; the scratch is alive
  importing.stopRequested = [] { return StopSignals::Caught() != 0; };
  // The deck and the mesh it includes tell each node's part.
  importing.deckPath = (scratch.Path() / kDeckFile).string();
  if (const long long n = EquationsFromLog(ccxLog); n > 0) importing.equations = n;
  // ccx's printout of the participation factors of a mesh with incompatible-mode bricks is
  // wrong; they are integrated from the mesh's own masses once the shapes are imported.
  const fs::path printout = scratch.Path() / (std::string(kDeckJob) + ".dat");
  if (!mesh.incompatibleModes) importing.datPath = printout.string();
  // The solve's own files of the new analysis go into it before it takes DIR's place.
  importing.beforeSwap = [&](const fs::path& staged, const cli::CcxImportSummary& imported) {
    if (mesh.incompatibleModes) {
      TQS_ModalParticipation data;
      for (const TQS_ModeFrequency& m : imported.modes) {
        data.modes.push_back({m.mode, m.hz, {}, {}});
      }
      const std::string target = (staged / files::kModalParticipation).string();
      std::string why;
      if (!ParticipationFromMesh((scratch.Path() / kMeshFile).string(),
                                 (scratch.Path() / kDeckFile).string(), staged.string(), data,
                                 why) ||
          !TQS_WriteModalParticipation(target, data)) {
        outcome.warnings.push_back(std::string(cli::kIncompatibleModesParticipation) +
                                   ", and they could not be found from the mesh" +
                                   (why.empty() ? std::string() : ": " + why) + "; no " +
                                   std::string(files::kModalParticipation) + " is written");
      }
    }
    // The mesh the deck includes, so that DIR holds the whole model ccx solved (the deck alone
    // cannot be run again) and the report can say what it was made of.
    std::error_code meshCopied;
    fs::copy_file(scratch.Path() / kMeshFile, staged / kMeshFile,
                  fs::copy_options::overwrite_existing, meshCopied);
    if (meshCopied) {
      outcome.warnings.push_back("the mesh " + std::string(kMeshFile) + " is not kept in " +
                                 dir.string() + ": " + meshCopied.message());
    }
    // Kept beside the logs as the record of what ccx printed; the analysis is complete without
    // it.
    std::error_code copied;
    fs::copy_file(printout, staged / kCcxPrintout, fs::copy_options::overwrite_existing, copied);
    if (copied) {
      outcome.warnings.push_back("ccx's printout " + printout.filename().string() +
                                 " is not kept in " + dir.string() + ": " + copied.message());
    }
  };
  cli::CcxImportSummary summary;
  if (auto failure = cli::ImportCcx(importing, summary)) {
    if (failure->kind == cli::CcxImportError::Kind::Stopped) {
      return fail(SolveOutcome::Failure::Stopped, "the import was stopped");
    }
    std::string where = failure->file.empty() ? "" : failure->file + ":";
    if (failure->line != 0) where += std::to_string(failure->line) + ":";
    return fail(failure->kind == cli::CcxImportError::Kind::Output ? SolveOutcome::Failure::Output
                                                                   : SolveOutcome::Failure::Import,
                "the import failed: " + where + (where.empty() ? "" : " ") + failure->message);
  }
  outcome.equations = summary.equations;
  outcome.modes = static_cast<int>(summary.modes.size());
  outcome.setAsideDir = summary.setAsideDir;
  outcome.setAside = summary.setAside;
  lock.Release();
  cli::RemoveLeftBehind(summary.leftBehind);
  if (fs::exists(summary.leftBehind, ec)) outcome.leftBehind = summary.leftBehind;
  return outcome;
}

}  // namespace tqs::layout
