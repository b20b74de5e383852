// The mesh-convergence check: DIR's board model re-meshed with its element sizes divided by a
// factor and solved in a sibling directory, the same analysis run on both meshes, and the modes
// (paired by their shapes) and every part's verdict and deciding figure compared.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/analysis_files.h"
#include "tqsolver/deciding_figures.h"
#include "tqsolver/host.h"
#include "tqsolver/parameters.h"
#include "tqsolver/types.h"

namespace tqs::converge {

inline constexpr double kDefaultFactor = 2.0;

// What converge writes into DIR for the report and for tools: the outcome of the last check.
inline constexpr std::string_view kConvergenceFile = files::kMeshConvergence;

// The analysis and its options, applied alike to both meshes.
struct AnalysisOptions {
  ETQS_TMA analysis = ETQS_TMA_Stress;
  ETQS_TiltPlane tiltPlane = ETQS_TiltPlane_ThreeNodes;
  ETQS_StressMeasure stressMeasure = ETQS_StressMeasure_Peak;
  ETQS_NodeOwner nodeOwner = ETQS_NodeOwner_Box;
  // Empty: the board line's thickness of each directory, or the default without one.
  std::optional<double> boardThickness;
  double epsilon = TQS_kDefaultEpsilon;
  int sensitivity = 2;
  // Empty: each directory's own parameters.txt when it has one (the fine one gets DIR's copy).
  std::string parametersFile;
  unsigned threads = 0;
};

struct ConvergeRequest {
  std::string dir;
  double factor = kDefaultFactor;
  // Empty: the sibling "<DIR>-refined-<factor>".
  std::string fineDir;
  AnalysisOptions options;
  // Threads of gmsh and ccx for the refined mesh's solve.
  int solveThreads = 2;
  // Told each step as it starts.
  std::function<void(std::string_view)> progress;
};

struct ModeComparison {
  int coarseMode = 0;
  double coarseFrequency = 0;
  int fineMode = 0;  // 0 when no fine mode is left to pair
  double fineFrequency = 0;
  double change = 0;  // (fine - coarse) / coarse
  double mac = 0;
};

struct PartSide {
  ETQS_PartStatus status = ETQS_Part_Passed;
  int severity = 0;
  // The part's figures on this mesh; `deciding` -1 when it was not judged.
  TQS_PartFigures figures;
};

struct PartComparison {
  std::string refdes;
  PartSide coarse, fine;
  bool verdictChanges = false;
  bool closeToBand = false;  // on either mesh
  bool meshSensitive = false;
};

struct Convergence {
  std::string dir, fineDir;
  double factor = kDefaultFactor;
  ETQS_TMA analysis = ETQS_TMA_Stress;
  std::vector<double> limits;
  long coarseNodes = 0, fineNodes = 0;
  // Where the shapes were compared: the coarse mesh's top face nodes.
  long comparedNodes = 0;
  std::vector<ModeComparison> modes;
  std::vector<PartComparison> parts;
  // The method settings other than the standard ones, as the run's JSON names them.
  std::vector<std::pair<std::string, std::string>> methods;
};

struct ConvergeOutcome {
  // Output: the refined model could not be written, nothing was solved; ResultFile: the check ran
  // to its end, but DIR/mesh_convergence.json could not be written.
  // Stopped: a stop request (Ctrl-C, a termination request) ended the refined mesh's solve.
  enum class Failure { None, Usage, NoModel, MissingTool, Solve, Stopped, Run, Output, ResultFile };
  Failure failure = Failure::None;
  // What went wrong, naming the file, the tool or its log.
  std::string message;
  // The library's result code when a run failed.
  int runCode = 0;
  Convergence result;
  // What the user should know of a check that succeeded.
  std::vector<std::string> warnings;
};

// "<DIR>-refined-<factor>" beside DIR.
std::string DefaultFineDir(const std::string& dir, double factor);

// Runs the check. Nothing is solved when the factor is not above 1, DIR has no board model, or
// the options need a file DIR lacks; a failed solve of the refined mesh leaves DIR untouched.
// On success both directories hold their run's outputs as tqs run leaves them, and DIR holds
// kConvergenceFile.
ConvergeOutcome CheckConvergence(const ConvergeRequest& request);

}  // namespace tqs::converge
