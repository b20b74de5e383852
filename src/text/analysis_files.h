// The names of the files in an analysis directory, and the headings of the run summary log that
// the tools read back: one home for them, used by the library and by every tool.
#pragma once

#include <string>
#include <string_view>

#include "tqsolver/board_files.h"
#include "tqsolver/failed_parts_file.h"
#include "tqsolver/life.h"
#include "tqsolver/modal_participation.h"
#include "tqsolver/mode_files.h"
#include "tqsolver/model_file.h"
#include "tqsolver/node_parts.h"
#include "tqsolver/parameters.h"
#include "tqsolver/part_data_log.h"
#include "tqsolver/results_file.h"
#include "tqsolver/static_solver.h"
#include "tqsolver/summary_log.h"

namespace tqs::files {

// The names of the files a module of its own reads and writes are spelled in that module's header,
// with the file's recogniser (TQS_IsResultsFileName...); the rest are spelled here.

// Inputs.
inline constexpr std::string_view kResults = TQS_ResultsFileName;
inline constexpr std::string_view kModel = TQS_ModelFileName;
inline constexpr std::string_view kBBox = TQS_BBoxFileName;
inline constexpr std::string_view kSimplifiedBBox = TQS_SimplifiedBBoxFileName;
inline constexpr std::string_view kParameters = TQS_ParametersFileName;
inline constexpr std::string_view kStaticPartData = TQS_StaticPartDataFileName;
// Participation factors and effective masses per mode, from the solver's printout.
inline constexpr std::string_view kModalParticipation = TQS_ModalParticipationFileName;
// Which part's body each mesh node lies in, from the model's element sets.
inline constexpr std::string_view kNodeParts = TQS_NodePartsFileName;

// The board model tqs model writes beside the bounding-box files (its gmsh geometry and CalculiX
// deck), and the mesh the deck includes while it is solved.
inline constexpr std::string_view kBoardGeometry = "board.geo";
inline constexpr std::string_view kBoardDeck = "board.inp";
inline constexpr std::string_view kBoardMesh = "mesh.inp";
// The parts' bodies tqs placement writes beside the bounding-box files: material, leads and
// package class per part, read by tqs model and by the life analysis.
inline constexpr std::string_view kPartBodies = "part_bodies.csv";

// Outputs.
inline constexpr std::string_view kFailedParts = TQS_FailedPartsFileName;
inline constexpr std::string_view kSummaryLog = TQS_SummaryLogFileName;
inline constexpr std::string_view kSolverLog = "solver.log";
// Each analysis's findings about every part it examined.
inline constexpr std::string_view kStressPartData = TQS_StressPartDataLogName;
inline constexpr std::string_view kTransitionPartData = TQS_TransitionPartDataLogName;
inline constexpr std::string_view kTransitionTrace = "transition_trace.log";
// What tqs converge found when it compared the directory's mesh with a refined one: the modes
// paired by shape, the verdicts and deciding figures on both, the mesh-sensitive parts (JSON).
inline constexpr std::string_view kMeshConvergence = "mesh_convergence.json";
// "ZN_Trans_" designator ".log", one per part of the transition analysis.
inline constexpr std::string_view kTransitionLogPrefix = "ZN_Trans_";
inline constexpr std::string_view kTransitionLogSuffix = ".log";
inline std::string TransitionLogName(std::string_view designator) {
  return std::string(kTransitionLogPrefix) + std::string(designator) +
         std::string(kTransitionLogSuffix);
}
inline bool IsTransitionLogName(std::string_view name) {
  return name.starts_with(kTransitionLogPrefix) && name.ends_with(kTransitionLogSuffix);
}
// The life analysis's results (tqs life).
inline constexpr std::string_view kLifeResults = kLifeResultsFileName;
// What the map and the report write into the directory when given no other path.
inline constexpr std::string_view kDefaultMap = "board_map.svg";
inline constexpr std::string_view kDefaultReport = "report.html";

// The file that holds the directory's run lock on Windows (elsewhere the lock is on the
// directory itself).
inline constexpr std::string_view kLockFile = ".tqs-lock";

// The per-mode files (their names' home is tqsolver/mode_files.h): "result-" n ".qstr" (stress),
// "result-" n ".qdis" (the preflight's mark of a transition mode) and ".d" n with at least two
// digits (its displacements).
inline constexpr std::string_view kModeFilePrefix = TQS_ModeFilePrefix;
inline constexpr std::string_view kStressFileSuffix = TQS_StressFileSuffix;
inline constexpr std::string_view kDisplacementMarkerSuffix = TQS_DisplacementMarkerSuffix;
inline constexpr std::string_view kDisplacementFilePrefix = TQS_DisplacementFilePrefix;

// "result-" n ".qstr": the stress analysis's file of mode n.
inline std::string StressFileName(int mode) {
  return TQS_ModeFileName({TQS_ModeFileKind::Stress, mode});
}

// "result-" n ".qdis": the file the preflight requires for mode n of the transition analysis.
inline std::string DisplacementMarkerFileName(int mode) {
  return TQS_ModeFileName({TQS_ModeFileKind::DisplacementMarker, mode});
}

// ".d" and the mode number with at least two digits (.d01, .d09, .d10, .d123): the file the
// transition analysis reads the displacements of mode n from.
inline std::string DisplacementFileName(int mode) {
  return TQS_ModeFileName({TQS_ModeFileKind::Displacement, mode});
}

// The end of the name of an output's temporary while it is written:
// "<name>.tqs-<12 letters and digits>.partial" (AtomicOutputFile).
inline constexpr std::string_view kTemporarySuffix = ".partial";

// Recognisers, for whoever clears a directory of a kind of file (the importer).

// What an import of a modal analysis writes: the results, the mesh, the modal data, the parts of
// the mesh's nodes, the mode files. A new file an import writes is added here.
inline bool IsImportResultName(std::string_view name) {
  return TQS_IsResultsFileName(name) || TQS_IsModelFileName(name) ||
         TQS_IsModalParticipationFileName(name) || TQS_IsNodePartsFileName(name) ||
         TQS_IsModeFileName(name);
}

// What a run (the life analysis's included) computes from the results and leaves in the
// directory (the trace, asked for by name, is not among them), and the convergence check's
// outcome, which compares those results with a refined mesh's. A new output of a run is added
// here, so that an import of new results sets it aside with the old ones.
inline bool IsRunOutputName(std::string_view name) {
  return TQS_IsFailedPartsFileName(name) || TQS_IsSummaryLogFileName(name) || name == kSolverLog ||
         name == kMeshConvergence || IsLifeResultsFileName(name) || TQS_IsPartDataLogName(name) ||
         IsTransitionLogName(name);
}

// A temporary that a writer left behind.
inline bool IsTemporaryName(std::string_view name) { return name.ends_with(kTemporarySuffix); }

// Whether `name` is a file of an analysis directory that a run or a static check reads or
// writes: the inputs (the parts of the mesh nodes among them), the per-mode files, the outputs and
// the transition logs. No other output
// (a board map, a report) may take such a name in the directory.
inline bool IsRunFileName(std::string_view name) {
  return TQS_IsBBoxFileName(name) || TQS_IsSimplifiedBBoxFileName(name) ||
         TQS_IsParametersFileName(name) || TQS_IsStaticPartDataFileName(name) ||
         name == kTransitionTrace || IsImportResultName(name) || IsRunOutputName(name);
}

// Headings of the run summary log, which its writer (solver/summary_log.cpp) and its reader
// (TQS_ReadSummaryLog, solver/summary_log_file.cpp) share. Every run appends, so the reader takes
// the section after the last mode-count line.
inline constexpr std::string_view kSummaryModeCount = "# Frequencies: ";
inline constexpr std::string_view kSummaryModeTableHeader =
    "Index:  Frequency  MaxStress  MaxSNodeID  NormFactor  SFactor";
inline constexpr std::string_view kSummaryStressParameters = "SMA parameters:";
inline constexpr std::string_view kSummaryTransitionParameters = "DMA parameters:";
// The method lines a run that chose a method other than the standard one adds to its parameter
// block, each followed by a line with the method's name (as tqs run takes it) after five blanks.
inline constexpr std::string_view kSummaryTiltPlane = "   Tilt planes - tilt-plane:";
inline constexpr std::string_view kSummaryStressMeasure = "   Stress measure - stress-measure:";
inline constexpr std::string_view kSummaryNodeOwner = "   Node owner - node-owner:";

}  // namespace tqs::files
