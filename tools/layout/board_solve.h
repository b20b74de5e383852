// Solving a board model: gmsh meshes its geometry, ccx runs its frequency step, and the importer
// turns the result into the analysis directory.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tqs::layout {

// Threads of gmsh and ccx: modest by default, since machines with two cores are common and
// ccx's frequency step gains little past two.
inline constexpr int kDefaultSolveThreads = 2;
inline constexpr int kMaxSolveThreads = 64;

struct SolveOptions {
  std::string dir;
  // Threads of gmsh's mesher and of ccx (its equation solver and its OpenMP loops).
  int solverThreads = kDefaultSolveThreads;
  // The longest the whole solve may take; gmsh or ccx still running then is stopped.
  std::optional<std::chrono::milliseconds> timeout;
  // Told each step as it starts.
  std::function<void(std::string_view)> progress;
};

struct SolveOutcome {
  enum class Failure {
    None,
    Input,
    MissingTool,
    Tool,
    Import,
    Output,    // the analysis directory or the scratch beside it cannot be written
    TimedOut,  // the timeout passed; the running tool was stopped
    Stopped,   // a stop request (StopSignals) arrived; the running tool was stopped
  };
  Failure failure = Failure::None;
  std::string message;  // names the failing tool and its log
  long nodes = 0;
  long long equations = 0;
  int modes = 0;
  // What the user should know of a solve that succeeded: why no modal_participation.txt was
  // written, or that ccx's printout could not be kept.
  std::vector<std::string> warnings;
  // The earlier runs' outputs moved out of the way by the import (see ImportCcx).
  std::string setAsideDir;
  std::vector<std::string> setAside;
  // The replaced directory, if the caller's lock keeps it (see CcxImportSummary::leftBehind).
  std::string leftBehind;
};

// The programs and the Debian packages that install them.
inline constexpr std::string_view kGmsh = "gmsh";
inline constexpr std::string_view kGmshPackage = "gmsh";
inline constexpr std::string_view kCcx = "ccx";
inline constexpr std::string_view kCcxPackage = "calculix-ccx";

// The logs of the tools, kept in the analysis directory.
inline constexpr std::string_view kGmshLog = "gmsh.log";
inline constexpr std::string_view kCcxLog = "ccx.log";
// ccx's printout of the step (eigenvalues, participation factors, what *NODE PRINT asks for).
inline constexpr std::string_view kCcxPrintout = "ccx.dat";

// Needs DIR/board.geo and DIR/board.inp (tqs model). The analysis gets ccx's participation
// factors and effective masses (modal_participation.txt) beside the modes: ccx's, or for a mesh of
// C3D8I elements, whose factors ccx prints wrong, integrated from the mesh (ParticipationFromMesh).
// The mesh, the deck's working files and the result file stay in a scratch directory beside DIR
// (".DIR.tqs-solve-<number>") that is removed afterwards, also when the solve times out or is
// stopped; only the logs and, when everything succeeded, the imported analysis and ccx's printout
// (ccx.dat) go into DIR, whose earlier analysis survives any failure. A symbolic link DIR has the
// directory it names replaced. The solve holds DIR's run lock for its whole length (waiting for
// another process's run; the caller may hold it already), and first removes the scratch and
// staging directories that killed solves and imports left beside DIR.
SolveOutcome SolveBoard(const SolveOptions& options);

}  // namespace tqs::layout
