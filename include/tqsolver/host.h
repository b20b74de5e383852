// What a host sets up before constructing a solver: the process-wide paths and default epsilon,
// optional observers for diagnostics, progress and the transition-check trace, and the status
// of every part after a calculation.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tqsolver/export.h"
#include "tqsolver/parameters.h"
#include "tqsolver/types.h"

// How the transition analysis spans a part's board plane and its body plane.
enum ETQS_TiltPlane : int {
  // Through the three result vertices its selection chose for each plane: the standard analysis,
  // whose verdicts the failed-parts file and the logs hold.
  ETQS_TiltPlane_ThreeNodes = 0,
  // The least-squares plane through every board-face node of the part's closed footprint (its
  // outline included within epsilon) and through every node of its body's outer face, each node
  // weighted by the area it stands for and displaced by the mode, so that a tilt no longer hangs
  // on three nodes that may lie nearly on one line, nor on how the mesh is split. The logs then
  // show each plane through three points that span the fit.
  ETQS_TiltPlane_Fit = 1,
};

// What the stress analysis takes as a part's figure in a mode.
enum ETQS_StressMeasure : int {
  // The highest stress of a body node in the part's grown box: the standard analysis.
  ETQS_StressMeasure_Peak = 0,
  // The area-weighted mean stress of the board-face nodes in the part's closed footprint, which
  // a finer mesh at the bonded interface, where the stress is singular, hardly moves. The mode's
  // normaliser is the largest such mean over the examined parts; the grading is the same.
  ETQS_StressMeasure_FootprintMean = 1,
};

// Which nodes of the mesh are a part's body nodes in both analyses.
enum ETQS_NodeOwner : int {
  // The nodes in the part's box (the stress analysis: the grown box; the transition analysis:
  // the footprint), each given to the first part in file order whose box holds it: the standard
  // analysis. A neighbour's body that reaches into the box lends its nodes.
  ETQS_NodeOwner_Box = 0,
  // The nodes of the part's own body elements, as the analysis directory's node_parts.txt
  // (tqsolver/node_parts.h) lists them; the other rules (the board's core and face bands) stay.
  ETQS_NodeOwner_Mesh = 1,
};

// Process-wide paths of one analysis. A file left empty is derived from the analysis directory
// with its default name ("bbox.txt", "bbox_simplified.txt", "summary.log", "FailedParts.txt",
// "solver.log"); the parameters file has no default: left empty, no parameters file is used.
struct TQS_ProcessSettings {
  std::string analysisDir = ".";
  std::string bboxFile;
  std::string simplifiedBBoxFile;
  std::string summaryLog;
  std::string failedPartsFile;
  std::string parametersFile;
  std::string logFile;
  double solverEpsilon = TQS_kDefaultEpsilon;
  // Threads that read the input files of a run and make the text of the transition analysis's
  // part logs: 0 takes one per processor the process may run on (its affinity mask), 1 does
  // everything on the caller's thread; at most 16 are used, which bounds a run's memory. The
  // verdicts, every output file and the diagnostics and progress reports (always made on the
  // caller's thread) are the same for any number.
  unsigned threads = 1;
  ETQS_TiltPlane tiltPlane = ETQS_TiltPlane_ThreeNodes;
  ETQS_StressMeasure stressMeasure = ETQS_StressMeasure_Peak;
  ETQS_NodeOwner nodeOwner = ETQS_NodeOwner_Box;
};

// Set these before constructing a TQSSolverConfig or a TQS_Solver2. No environment variable is
// read.
TQS_API void TQS_SetProcessSettings(const TQS_ProcessSettings& settings);
// The settings in force, with every derived path filled in.
TQS_API TQS_ProcessSettings TQS_GetProcessSettings();

// A finding about an input file that the library worked around (a skipped or unreadable line,
// a missing per-mode file), or an output of the run that was not written completely (an error
// whose subject is Output; the message says whether an earlier file was kept). The verdicts' log
// entries are unaffected.
struct TQS_Diagnostic {
  enum Level { Warning, Error };
  enum Subject { Input, Output };
  Level level = Warning;
  std::string file;
  long line = 0;  // 0 when the finding concerns the whole file
  std::string message;
  Subject subject = Input;
};
using TQS_DiagnosticHandler = std::function<void(const TQS_Diagnostic&)>;
// Replaces the handler; an empty handler drops diagnostics.
TQS_API void TQS_SetDiagnosticHandler(TQS_DiagnosticHandler handler);
// Hands `diagnostic` to the handler as the library hands its own findings: tools built on the
// library report through it, so that a host or a command sees one channel.
TQS_API void TQS_ReportDiagnostic(const TQS_Diagnostic& diagnostic);

// Where a run is: a stage name and, where it counts, how far (done of total; total 0 when unknown).
struct TQS_Progress {
  std::string stage;
  long long done = 0;
  long long total = 0;
};
using TQS_ProgressObserver = std::function<void(const TQS_Progress&)>;
// Replaces the observer; with none set, progress costs nothing but a test.
TQS_API void TQS_SetProgressObserver(TQS_ProgressObserver observer);
// Hands `progress` to the observer, as the library reports its own stages: for tools built on
// the library that report stages of their own.
TQS_API void TQS_ReportProgress(const TQS_Progress& progress);

// Traces the transition checks of the part `refdes` into the file `path`; empty refdes turns the
// trace off (the default). The file appears once the next transition run has chosen its result
// vertices, and holds that run's checks; set the trace again before a later run.
TQS_API void TQS_SetTransitionTrace(const std::string& refdes, const std::string& path);

// How the last calculation judged one part of the bounding-box file. A part is examined when
// the analysis grades it; the other statuses say why a part was not judged, so that a part that
// was never looked at is not taken for one that passed.
enum ETQS_PartStatus : int {
  ETQS_Part_Failed = 0,  // graded, and in the failed-parts list (severity 1 to 3)
  ETQS_Part_Passed = 1,  // graded, severity 0
  // Stress analysis: shorter than the height limit (parameter Solver_CHL); never examined.
  ETQS_Part_Below_Height_Limit = 2,
  // Stress analysis: the simplified bounding-box file's flag is neither 1 nor 0; never graded.
  ETQS_Part_Grading_Off = 3,
  // Examined, but no mesh node gave it anything to judge: stress analysis, no node under the
  // part carries a stress in any mode; transition analysis, no board or body vertex was found.
  ETQS_Part_No_Nodes = 4,
  // Transition analysis: fewer than three board vertices or fewer than three body vertices, so
  // the board plane or the part plane is undefined.
  ETQS_Part_Too_Few_Vertices = 5,
};

struct TQS_PartJudgement {
  std::string refdes;
  ETQS_PartStatus status = ETQS_Part_Passed;
  int severity = 0;  // the part's severity; 0 unless it failed
};

// The statuses of the last calculation, one per part line of the bounding-box file, in file
// order. `complete` is false until a calculation has run to its end, and again from the moment
// the next one starts; `parts` is then empty.
struct TQS_PartStatuses {
  bool complete = false;
  ETQS_TMA analysis = ETQS_TMA_Stress;
  std::vector<TQS_PartJudgement> parts;
};

// A copy of the statuses the last TQS_Solver2::Calculate of this process left.
[[nodiscard]] TQS_API TQS_PartStatuses TQS_GetPartStatuses();
