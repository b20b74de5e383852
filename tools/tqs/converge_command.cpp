// tqs converge: the mesh-convergence check of an analysis directory's board model.
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "converge/convergence.h"
#include "converge/convergence_file.h"
#include "layout/board_solve.h"
#include "layout/stop_signals.h"
#include "text/text_scanner.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/diagnostics_printer.h"
#include "tqs/exit_codes.h"
#include "tqs/help_text.h"
#include "tqs/progress_display.h"
#include "tqsolver/parameters.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// Checks whether a board model's mesh is fine enough, by handing the options of the command line
// to converge::CheckConvergence and printing what it finds. Registration binds each option to a
// field of one shared argument object; when the command is chosen, its callback turns those fields
// into a request, holds the directory lock during the check, and prints the result as tables or
// JSON. Results go to the output stream and messages to the error stream. The exit status comes
// from the kind of failure and is left in the context for Main to return.
struct ConvergeArguments {
  std::string dir;
  double factor = converge::kDefaultFactor;
  std::string out;
  std::string analysis = "stress";
  std::string tiltPlane = "three-node";
  std::string stressMeasure = "peak";
  std::string nodeOwner = "box";
  std::string thickness;
  // Numbers kept as text are parsed only in OptionsOf. The option checks see what the user types,
  // not these defaults, so a default must itself be text that the parser there accepts.
  std::string epsilon = NumberText(TQS_kDefaultEpsilon);
  std::string sensitivity = "2";
  std::string params;
  unsigned threads = 0;
  int solveThreads = layout::kDefaultSolveThreads;
  bool json = false;
  bool quiet = false;
  bool noWait = false;
};

// Each choice tests for one spelling and takes every other as the default, so "fit" gives the
// fitted plane and anything else three nodes. The IsMember lists at registration are what keep a
// misspelt value from being read as the default. An empty thickness leaves `boardThickness` as
// AnalysisOptions sets it, which keeps "not given" apart from a number.
converge::AnalysisOptions OptionsOf(const ConvergeArguments& a) {
  converge::AnalysisOptions o;
  o.analysis = a.analysis == "transition" ? ETQS_TMA_Transition : ETQS_TMA_Stress;
  o.tiltPlane = a.tiltPlane == "fit" ? ETQS_TiltPlane_Fit : ETQS_TiltPlane_ThreeNodes;
  o.stressMeasure = a.stressMeasure == "footprint-mean" ? ETQS_StressMeasure_FootprintMean
                                                        : ETQS_StressMeasure_Peak;
  o.nodeOwner = a.nodeOwner == "mesh" ? ETQS_NodeOwner_Mesh : ETQS_NodeOwner_Box;
  // The validators have accepted every number already.
  if (!a.thickness.empty()) o.boardThickness = *ParseWholeDouble(a.thickness);
  o.epsilon = *ParseWholeDouble(a.epsilon);
  o.sensitivity = *ParseWholeInt(a.sensitivity);
  o.parametersFile = a.params;
  o.threads = a.threads;
  return o;
}

// The exit status of a check that stopped.
int StatusOf(const converge::ConvergeOutcome& outcome) {
  using Failure = converge::ConvergeOutcome::Failure;
  // There is no default label, so a compiler that checks switches over enumerations can point out
  // a kind of failure added later without a status.
  switch (outcome.failure) {
    case Failure::None:
      return kSuccess;
    case Failure::Usage:
      return kUsageError;
    case Failure::NoModel:
      return kNoInput;
    case Failure::MissingTool:
      return kUnavailable;
    case Failure::Solve:
      return kDataError;
    case Failure::Stopped:
      // The status depends on which signal was caught, so StopSignals must still hold it here; Run
      // keeps its `stop` object alive until after this call.
      return StoppedStatus(layout::StopSignals::Caught());
    case Failure::Run:
      // A run code of 0 would read as success although the run failed. A code of 3 is passed on as
      // 3, while 0 becomes kDataError.
      return outcome.runCode != 0 ? outcome.runCode : kDataError;
    case Failure::Output:
    case Failure::ResultFile:
      return kCannotCreate;
  }
  return kInternalError;
}

// Prepares the request, takes the lock, runs the check and prints its outcome. `lock` is local, so
// the directory stays locked until the results are printed and the status is known.
int Run(const ConvergeArguments& a, Context& ctx) {
  converge::ConvergeRequest request;
  request.dir = a.dir;
  request.factor = a.factor;
  request.fineDir = a.out;
  request.options = OptionsOf(a);
  request.solveThreads = a.solveThreads;
  if (!a.quiet) {
    // Capturing `ctx` by reference is sound because the request lives only as long as this call.
    request.progress = [&ctx](std::string_view step) { ctx.err << "tqs: " << step << '\n'; };
  }
  // Ctrl-C and a termination request stop gmsh or ccx and remove their scratch before tqs exits.
  const layout::StopSignals stop;
  // DIR stays as the check found it until both runs are made.
  TQS_RunLock lock;
  if (const int busy = LockAnalysisDirectory(a.dir, a.noWait, lock, ctx.err); busy != 0) {
    return busy;
  }
  // Declared outside the block so that it outlasts the reporting, whose handlers are removed
  // before the results are printed.
  converge::ConvergeOutcome outcome;
  {
    // The runs' findings about their inputs are printed as tqs run prints them.
    ProgressDisplay display(ctx.err, ProgressDisplay::Mode::Off);
    // Declared after `display` and so destroyed before it: the handlers that refer to the display
    // are gone by the time it is.
    ScopedReporting reporting(display);
    outcome = converge::CheckConvergence(request);
  }
  using Failure = converge::ConvergeOutcome::Failure;
  // ResultFile is let through because the comparison itself is complete and only its file is
  // missing. The results are still printed, and the error follows them; after any other failure
  // there is nothing to show.
  if (outcome.failure != Failure::None && outcome.failure != Failure::ResultFile) {
    PrintError(ctx.err, outcome.message);
    return StatusOf(outcome);
  }
  for (const std::string& warning : outcome.warnings) PrintWarning(ctx.err, warning);
  if (a.json) {
    ctx.out << converge::ConvergenceJson(outcome.result) << '\n';
  } else {
    converge::WriteConvergenceTable(ctx.out, outcome.result);
  }
  if (outcome.failure == Failure::ResultFile) PrintError(ctx.err, outcome.message);
  return StatusOf(outcome);
}

}  // namespace

void AddConvergeCommand(CLI::App& app, Context& ctx) {
  // The options hold references into this object, and parsing happens after this function has
  // returned. The callback's copy of the pointer keeps the object alive until then.
  auto a = std::make_shared<ConvergeArguments>();
  auto* cmd = app.add_subcommand(
      "converge",
      "Re-mesh a directory's board model finer, solve it, and compare the modes and verdicts");
  // ExitStatusFooter throws for a status that is not in the table, and this runs whenever tqs
  // starts, whichever command was asked for. A new status must therefore enter the table before it
  // is listed here. Entries without a text take the table's meaning.
  cmd->footer(
      WithFileNames(
          "Refines DIR's board model ({board_geometry} and {board_deck}, from tqs model) with "
          "every element\n"
          "size divided by the factor and every extrusion's layers multiplied by it, into the\n"
          "sibling directory DIR-refined-FACTOR (or --out), solves it as tqs solve does, and runs\n"
          "the same analysis with the same options on DIR and on it. Prints per mode both\n"
          "frequencies, their change and the MAC of the two shapes (paired by MAC, compared at "
          "DIR's\n"
          "top face nodes), and per part both verdicts, the figure that decided each and whether "
          "the\n"
          "part is mesh-sensitive: its verdict changes, or a figure lies within 10 % of a band on\n"
          "either mesh. The outcome is also written to DIR/{mesh_convergence}, which the report\n"
          "reads. A failed solve of the refined mesh leaves DIR untouched.\n") +
      ExitStatusFooter({{kSuccess},
                        {ETQS_Results_Error, "a run failed (1-6: its code, as tqs run)"},
                        {kUsageError, "usage error (--factor not above 1, ...): nothing solved"},
                        {kDataError, "the refined model could not be solved (its log is named)"},
                        {kNoInput, "DIR has no board model or no solved mesh: nothing solved"},
                        {kUnavailable, "gmsh or ccx not installed"},
                        {kCannotCreate, "an output was not written"},
                        {kBusy},
                        {kInterrupted},
                        {kTerminated}}));
  AddDirArgument(*cmd, a->dir, "Analysis directory holding a solved board model");
  // The parser checks only that this is a number, so 0.5 gets as far as CheckConvergence; a
  // refusal there comes back as Failure::Usage and ends with kUsageError.
  cmd->add_option("--factor", a->factor, "Every element size is divided by it (greater than 1)")
      ->type_name("F")
      ->capture_default_str();
  cmd->add_option("--out", a->out, "Directory of the refined mesh (default DIR-refined-FACTOR)")
      ->type_name("DIR");
  // A value added to this list, or to the three below, also needs a case in OptionsOf, which would
  // otherwise quietly treat it as the default.
  cmd->add_option("--analysis", a->analysis, "Analysis to run on both meshes")
      ->check(Quiet(CLI::IsMember({"stress", "transition"})))
      ->type_name("stress|transition")
      ->capture_default_str();
  cmd->add_option("--tilt-plane", a->tiltPlane, "As for tqs run")
      ->check(Quiet(CLI::IsMember({"three-node", "fit"})))
      ->type_name("three-node|fit")
      ->capture_default_str();
  cmd->add_option("--stress-measure", a->stressMeasure, "As for tqs run")
      ->check(Quiet(CLI::IsMember({"peak", "footprint-mean"})))
      ->type_name("peak|footprint-mean")
      ->capture_default_str();
  cmd->add_option("--node-owner", a->nodeOwner, "As for tqs run")
      ->check(Quiet(CLI::IsMember({"box", "mesh"})))
      ->type_name("box|mesh")
      ->capture_default_str();
  // The default is told in the description instead of being captured, because the field stays
  // empty when the option is not given.
  cmd->add_option("--board-thickness", a->thickness,
                  "Board thickness (default: each directory's board line, else " +
                      NumberText(TQS_kDefaultBoardThickness) + ")")
      ->check(PositiveNumber())
      ->type_name("N");
  cmd->add_option("--epsilon", a->epsilon, "As for tqs run")
      ->check(PositiveNumber())
      ->type_name("N")
      ->capture_default_str();
  cmd->add_option("--sensitivity", a->sensitivity, "As for tqs run")
      ->check(Quiet(CLI::IsMember({"1", "2", "3"})))
      ->type_name("1|2|3")
      ->capture_default_str();
  cmd->add_option(
         "--params", a->params,
         WithFileNames("Parameters file for both runs (default each directory's {parameters}, the "
                       "refined one a copy of DIR's)"))
      ->check(Quiet(CLI::ExistingFile))
      ->type_name("FILE");
  cmd->add_option("--threads", a->threads, "Threads of the runs, as for tqs run")->type_name("N");
  // Zero is refused here, unlike for --threads above, whose own default is 0.
  cmd->add_option("--solve-threads", a->solveThreads,
                  "Threads of gmsh and ccx for the refined mesh, as tqs solve --threads")
      ->type_name("N")
      ->check(Quiet(CLI::Range(1, layout::kMaxSolveThreads)))
      ->capture_default_str();
  cmd->add_flag("--json", a->json, "One JSON object instead of the tables");
  cmd->add_flag("--quiet", a->quiet, "No progress on stderr");
  cmd->add_flag("--no-wait", a->noWait,
                "Exit " + std::to_string(kBusy) + " when another run holds DIR instead of waiting");
  // `ctx` is held by reference and must outlive the parse; Main declares it before registering the
  // commands and reads `status` afterwards.
  cmd->callback([a, &ctx] { ctx.status = Run(*a, ctx); });
}

}  // namespace tqs::cli
