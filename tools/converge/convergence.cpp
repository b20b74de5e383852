// The mesh-convergence check, step by step: refine, solve, run both, compare.
#include "converge/convergence.h"

#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>
#include <utility>

#include "converge/convergence_file.h"
#include "converge/face_sampling.h"
#include "converge/mode_pairing.h"
#include "layout/board_solve.h"
#include "layout/refined_model.h"
#include "text/analysis_files.h"
#include "text/files.h"
#include "tqsolver/board_files.h"
#include "tqsolver/mode_shapes.h"
#include "verdicts/deciding_figures.h"
#include "verdicts/solver_session.h"
#include "verdicts/verdicts.h"

namespace tqs::converge {

namespace {

using Failure = ConvergeOutcome::Failure;

// Makes the early exits of CheckConvergence: `result` and `warnings` stay at their defaults, so a
// caller must look at `failure` before it uses the comparison.
ConvergeOutcome Failed(Failure failure, std::string message) {
  ConvergeOutcome outcome;
  outcome.failure = failure;
  outcome.message = std::move(message);
  return outcome;
}

// The error_code overload does not throw: a path that cannot be examined counts as no file.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// The board line's thickness in the simplified bounding-box file, as tqs model wrote it.
std::optional<double> BoardLineThickness(const std::string& dir) {
  // Empty both when no board line can be read and when the line gives no thickness; RunAnalysis
  // then falls back to the default.
  const auto board = TQS_ReadBoardLine(JoinPath(dir, files::kSimplifiedBBox));
  return board ? board->thickness : std::nullopt;
}

// One run of the analysis on `dir`, as tqs run makes it.
struct RunResult {
  cli::Verdicts verdicts;
  // Text of an exception thrown by the run. A run that ends normally with a failing code leaves
  // this empty and reports through `verdicts.rc`, so callers test both.
  std::string error;
};

// The settings go into process-wide state before the solver starts, so the runs on the two
// directories must follow one another, not overlap. Exceptions are turned into `error` here and do
// not leave the function.
RunResult RunAnalysis(const std::string& dir, const AnalysisOptions& o) {
  TQS_ProcessSettings s;
  s.analysisDir = dir;
  s.solverEpsilon = o.epsilon;
  s.threads = o.threads;
  s.tiltPlane = o.tiltPlane;
  s.stressMeasure = o.stressMeasure;
  s.nodeOwner = o.nodeOwner;
  // A file named in the options serves both meshes; otherwise the lookup is made per directory,
  // which is why RefineModel keeps the fine directory's copy in step.
  s.parametersFile = o.parametersFile.empty() ? TQS_DirectoryParametersFile(dir) : o.parametersFile;
  TQS_SetProcessSettings(s);
  cli::SolverRequest request;
  // Order of precedence: the option, then the directory's board line, then the library default.
  request.boardThickness =
      o.boardThickness.value_or(BoardLineThickness(dir).value_or(TQS_kDefaultBoardThickness));
  request.epsilon = o.epsilon;
  request.sensitivity = static_cast<_tq_sensitivity>(o.sensitivity);
  // Any analysis other than the transition one is run as a stress analysis.
  request.solverValue = o.analysis == ETQS_TMA_Transition ? ETQ_Transition : ETQ_Stress;
  RunResult result;
  try {
    result.verdicts = cli::RunSolver(request);
  } catch (const std::exception& e) {
    result.error = std::string("the calculation on ") + dir + " failed: " + e.what();
  }
  return result;
}

// The shapes of every mode of a directory at `points`, straight or interpolated.
template <typename Sampler>
std::optional<std::vector<Shape>> ModeShapes(const std::string& dir, int modes,
                                             const Sampler& sample, std::string& error) {
  // Element k holds mode k + 1, because the marker files are numbered from 1. MacMatrix's indices
  // rest on this order, so an unreadable mode fails the whole list instead of being skipped.
  std::vector<Shape> shapes;
  for (int sfid = 1; sfid <= modes; ++sfid) {
    const std::string file = JoinPath(dir, files::DisplacementMarkerFileName(sfid));
    TQS_FileError why;
    const auto mode = TQS_ReadModeShape(file, &why);
    if (!mode) {
      error = file + ": " + why.message + ", so the mode shapes cannot be compared";
      return std::nullopt;
    }
    // Sampled at once, so the full shape of a mode is dropped before the next file is read.
    shapes.push_back(sample(*mode));
  }
  return shapes;
}

PartSide SideOf(const cli::PartJudgement& judgement, const TQS_PartFigures& figures) {
  return {judgement.status, judgement.severity, figures};
}

// Figures are left out on purpose of the comparison: they shift with the mesh even when the
// verdict holds, and CloseToBand looks at them separately.
bool SameVerdict(const PartSide& a, const PartSide& b) {
  return a.status == b.status && a.severity == b.severity;
}

// Default stream formatting gives up to six significant digits and no trailing zeros: 2.0 becomes
// "2" and 1.5 becomes "1.5". The text is part of the default directory name, so changing the
// format changes where a repeated check puts its mesh.
std::string FactorText(double factor) {
  std::ostringstream out;
  out << factor;
  return out.str();
}

// The board model of `dir` refined into `fineDir`, with the parameters file of `dir` (or none,
// should an earlier check have left a copy). Empty, or what went wrong, naming the file.
std::string RefineModel(const std::string& dir, const std::string& fineDir, double factor) {
  std::string error;
  if (!layout::WriteRefinedModel(dir, fineDir, factor, error)) return error;
  const std::string from = JoinPath(dir, files::kParameters);
  const std::string to = JoinPath(fineDir, files::kParameters);
  std::error_code ec;
  // Without this removal a copy from an earlier check would still be found by RunAnalysis, and the
  // two meshes would be judged by different parameters.
  if (!IsFile(from)) {
    std::filesystem::remove(to, ec);
    return {};
  }
  // Overwriting is needed because a repeated check with the same factor uses the same fine
  // directory.
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
  return ec ? to + ": cannot be written: " + ec.message() : std::string();
}

// The method settings in which the check differs from the standard analysis of its kind, named
// as tqs run names them.
std::vector<std::pair<std::string, std::string>> Methods(const AnalysisOptions& o) {
  // A setting is listed only where it applies: the tilt plane for a transition analysis, the
  // stress measure for the others, the node owner for both.
  std::vector<std::pair<std::string, std::string>> methods;
  const bool transition = o.analysis == ETQS_TMA_Transition;
  if (transition && o.tiltPlane == ETQS_TiltPlane_Fit) methods.emplace_back("tilt_plane", "fit");
  if (!transition && o.stressMeasure == ETQS_StressMeasure_FootprintMean)
    methods.emplace_back("stress_measure", "footprint-mean");
  if (o.nodeOwner == ETQS_NodeOwner_Mesh) methods.emplace_back("node_owner", "mesh");
  return methods;
}

}  // namespace

// The suffix is added to the path's text, so the result is a sibling: "a/b" and "a/b/" with factor
// 2 both give "a/b-refined-2".
std::string DefaultFineDir(const std::string& dir, double factor) {
  std::filesystem::path path(dir);
  // "a/b/" names b.
  if (!path.has_filename()) path = path.parent_path();
  return path.string() + "-refined-" + FactorText(factor);
}

// Goes from cheap to costly: the request and DIR's files are checked first, then the model is
// refined and solved, then both analyses run, coarse before fine, and last the modes and parts are
// compared and written to DIR.
ConvergeOutcome CheckConvergence(const ConvergeRequest& request) {
  const std::string& dir = request.dir;
  // Written as a negated comparison so that NaN is refused too; infinity passes the first test and
  // is caught by the second.
  if (!(request.factor > 1.0) || !std::isfinite(request.factor)) {
    return Failed(Failure::Usage, "--factor " + FactorText(request.factor) +
                                      ": the element sizes are divided by it, so it must be "
                                      "greater than 1; nothing was solved");
  }
  for (const std::string_view name :
       {files::kBoardGeometry, files::kBoardDeck, files::kBBox, files::kSimplifiedBBox}) {
    const std::string path = JoinPath(dir, name);
    if (!IsFile(path)) {
      return Failed(Failure::NoModel,
                    path +
                        " is missing: tqs converge re-meshes the board model that tqs model "
                        "writes into DIR (tqs model DIR --board BOARD.toml); nothing was solved");
    }
  }
  // Only the refined mesh is solved below; the coarse side is analysed from results that must
  // exist already.
  if (!IsFile(JoinPath(dir, files::kResults))) {
    return Failed(Failure::NoModel, JoinPath(dir, files::kResults) +
                                        " is missing: DIR's own mesh is not solved; run tqs "
                                        "solve DIR first; nothing was solved");
  }
  if (request.options.nodeOwner == ETQS_NodeOwner_Mesh &&
      !IsFile(JoinPath(dir, files::kNodeParts))) {
    return Failed(Failure::Usage, JoinPath(dir, files::kNodeParts) +
                                      " is missing, and --node-owner mesh takes every part's body "
                                      "nodes from it; tqs solve writes it; nothing was solved");
  }
  const std::string fineDir =
      request.fineDir.empty() ? DefaultFineDir(dir, request.factor) : request.fineDir;
  std::error_code ec;
  // Compares the directories themselves, not their spelling, so a link to DIR or "DIR/." is
  // caught. A fine directory that does not exist yet cannot be DIR and skips the comparison.
  if (std::filesystem::exists(fineDir, ec) && std::filesystem::equivalent(fineDir, dir, ec)) {
    return Failed(Failure::Usage, fineDir +
                                      " is DIR itself; the refined mesh needs a directory "
                                      "of its own; nothing was solved");
  }
  const auto tell = [&](std::string_view step) {
    if (request.progress) request.progress(step);
  };

  tell("refining the board model of " + dir + " by " + FactorText(request.factor) + " into " +
       fineDir);
  if (std::string error = RefineModel(dir, fineDir, request.factor); !error.empty())
    return Failed(Failure::Output, error + "; nothing was solved");

  layout::SolveOptions solve;
  solve.dir = fineDir;
  solve.solverThreads = request.solveThreads;
  solve.progress = request.progress;
  const layout::SolveOutcome solved = layout::SolveBoard(solve);
  using SolveFailure = layout::SolveOutcome::Failure;
  if (solved.failure == SolveFailure::MissingTool)
    return Failed(Failure::MissingTool, solved.message);
  // Kept apart from a failed solve so that the caller can tell a stop request from a mesh that
  // could not be solved.
  if (solved.failure == SolveFailure::Stopped) {
    return Failed(Failure::Stopped, "the solve of the refined mesh in " + fineDir +
                                        " was stopped: " + solved.message + "; " + dir +
                                        " is untouched");
  }
  if (solved.failure != SolveFailure::None) {
    return Failed(Failure::Solve, "the refined mesh in " + fineDir + " could not be solved: " +
                                      solved.message + "; " + dir + " is untouched");
  }

  // An earlier refined analysis the import replaced, kept while a lock was held.
  if (!solved.leftBehind.empty()) std::filesystem::remove_all(solved.leftBehind, ec);
  ConvergeOutcome outcome;
  outcome.warnings = solved.warnings;
  Convergence& c = outcome.result;
  c.dir = dir;
  c.fineDir = fineDir;
  c.factor = request.factor;
  c.analysis = request.options.analysis;
  c.methods = Methods(request.options);

  tell("running the analysis on " + dir);
  RunResult coarse = RunAnalysis(dir, request.options);
  if (coarse.error.empty() && coarse.verdicts.rc == ETQS_No_Error) {
    tell("running the analysis on " + fineDir);
  }
  // After a failed coarse run the fine one is skipped and stands as an empty RunResult. The loop
  // below looks at the coarse run first and returns there, so that placeholder is not judged.
  RunResult fine = coarse.error.empty() && coarse.verdicts.rc == ETQS_No_Error
                       ? RunAnalysis(fineDir, request.options)
                       : RunResult{};
  for (const RunResult* run : {&coarse, &fine}) {
    if (!run->error.empty()) return Failed(Failure::Run, run->error);
    if (run->verdicts.rc != ETQS_No_Error) {
      ConvergeOutcome failed =
          Failed(Failure::Run, "the analysis on " + (run == &coarse ? dir : fineDir) +
                                   " failed with code " + std::to_string(run->verdicts.rc));
      failed.runCode = run->verdicts.rc;
      return failed;
    }
    // The part comparison dereferences both, so they must be present in both runs before it
    // starts.
    if (!run->verdicts.statuses || !run->verdicts.figures)
      return Failed(Failure::Run, "the analysis left no statuses");
  }

  tell("comparing the mode shapes");
  const auto coarseNodes = TQS_ReadMeshNodes(JoinPath(dir, files::kModel));
  const auto fineNodes = TQS_ReadMeshNodes(JoinPath(fineDir, files::kModel));
  if (!coarseNodes || !fineNodes)
    return Failed(Failure::Run, "the model files cannot be read, so the modes cannot be paired");
  c.coarseNodes = static_cast<long>(coarseNodes->size());
  c.fineNodes = static_cast<long>(fineNodes->size());
  const double tolerance = request.options.epsilon;
  // The two meshes have different nodes, so both shapes are brought to one set of points, the
  // coarse top face: coarse values are taken there directly, fine ones are interpolated from the
  // fine top face.
  const std::vector<TQS_NodePosition> points = TopFaceNodes(*coarseNodes, tolerance);
  const std::vector<TQS_NodePosition> fineFace = TopFaceNodes(*fineNodes, tolerance);
  c.comparedNodes = static_cast<long>(points.size());
  const FaceInterpolation interpolation(fineFace, points, tolerance);
  const cli::FrequencyTable& fc = coarse.verdicts.frequencies;
  const cli::FrequencyTable& ff = fine.verdicts.frequencies;
  std::string error;
  const auto coarseShapes = ModeShapes(
      dir, fc.numSF, [&](const auto& mode) { return ShapeAt(points, mode); }, error);
  const auto fineShapes = ModeShapes(
      fineDir, ff.numSF, [&](const auto& mode) { return interpolation.Sample(mode); }, error);
  if (!coarseShapes || !fineShapes) return Failed(Failure::Run, error);
  const auto mac = MacMatrix(*coarseShapes, *fineShapes);
  // Rows of `mac` are coarse modes and columns fine ones. `partner[i]` is the 0-based fine column,
  // or negative when none is left for coarse mode i.
  const std::vector<int> partner = PairByMac(mac);
  for (std::size_t i = 0; i < partner.size(); ++i) {
    ModeComparison m;
    m.coarseMode = static_cast<int>(i) + 1;
    // `sf` is indexed by mode number, from 1. With i = 0 and partner 1, coarse mode 1 takes sf[1]
    // and fine mode 2 takes sf[2].
    m.coarseFrequency = fc.sf[i + 1];
    if (partner[i] >= 0) {
      const auto j = static_cast<std::size_t>(partner[i]);
      m.fineMode = static_cast<int>(j) + 1;
      m.fineFrequency = ff.sf[j + 1];
      m.mac = mac[i][j];
      // A relative change: 200 Hz against 190 Hz gives -0.05. A coarse frequency of zero gives 0
      // instead of a division by zero.
      m.change =
          m.coarseFrequency != 0 ? (m.fineFrequency - m.coarseFrequency) / m.coarseFrequency : 0.0;
    }
    // Unpaired coarse modes are added too, with their fine fields left at zero, so `modes` has one
    // entry per coarse mode.
    c.modes.push_back(m);
  }

  const auto& coarseParts = coarse.verdicts.statuses->parts;
  const auto& fineParts = fine.verdicts.statuses->parts;
  c.limits = coarse.verdicts.figures->limits;
  // Parts are matched by position, not by name, and the figures are taken at the same index as the
  // statuses. This relies on both runs listing the parts in the same order.
  for (std::size_t i = 0; i < coarseParts.size() && i < fineParts.size(); ++i) {
    PartComparison p;
    p.refdes = coarseParts[i].refdes;
    p.coarse = SideOf(coarseParts[i], coarse.verdicts.figures->parts.at(i));
    p.fine = SideOf(fineParts[i], fine.verdicts.figures->parts.at(i));
    p.verdictChanges = !SameVerdict(p.coarse, p.fine);
    p.closeToBand = cli::CloseToBand(p.coarse.figures) || cli::CloseToBand(p.fine.figures);
    // A part with equal verdicts still counts as mesh sensitive when its figure lies close to a
    // band on either mesh.
    p.meshSensitive = p.verdictChanges || p.closeToBand;
    c.parts.push_back(std::move(p));
  }

  const std::string file = JoinPath(dir, kConvergenceFile);
  // Unlike the earlier failures this one keeps `outcome` with its full comparison, so the caller
  // can still print it.
  if (!WriteConvergenceFile(file, c)) {
    outcome.failure = Failure::ResultFile;
    outcome.message = file + ": cannot be written; the check's outcome is printed only";
  }
  return outcome;
}

}  // namespace tqs::converge
