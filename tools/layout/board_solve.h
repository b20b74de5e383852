// Solving a board model: gmsh meshes its geometry, ccx runs its frequency step, and the importer
// turns the result into the analysis directory.
#pragma once

#include <functional>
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
  // Told each step as it starts.
  std::function<void(std::string_view)> progress;
};

struct SolveOutcome {
  enum class Failure { None, Input, MissingTool, Tool, Import };
  Failure failure = Failure::None;
  std::string message;  // names the failing tool and its log
  long nodes = 0;
  long long equations = 0;
  int modes = 0;
  // What the user should know of a solve that succeeded: why no modal_participation.txt was
  // written, or that ccx's printout could not be kept.
  std::vector<std::string> warnings;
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
// The mesh, the deck's working files and the result file stay in a scratch directory that is
// removed afterwards; only the logs and, when everything succeeded, the imported analysis and ccx's
// printout (ccx.dat) go into DIR, whose earlier analysis survives any failure.
SolveOutcome SolveBoard(const SolveOptions& options);

}  // namespace tqs::layout
