// tqs solve: gmsh, ccx and the importer run on the board model of an analysis directory.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cmath>
#include <csignal>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "ccx/ccx_import.h"
#include "layout/board_solve.h"
#include "layout/stop_signals.h"
#include "text/text_scanner.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/exit_codes.h"
#include "tqs/help_text.h"

namespace tqs::cli {

namespace {

struct SolveArguments {
  std::string dir;
  bool quiet = false;
  int threads = layout::kDefaultSolveThreads;
  bool noWait = false;
  // Kept as typed, so that Run can parse it and quote it in its error message; without a value,
  // options.timeout keeps its default.
  std::optional<std::string> timeout;
};

// A duration: a number of seconds, or a number followed by s, m or h ("90", "90s", "15m",
// "1.5h"); more than 0, at most a year.
std::optional<std::chrono::milliseconds> ParseDuration(std::string_view text) {
  double unit = 1.0;
  // The empty case is tested first because back() on an empty view is undefined.
  if (const char last = text.empty() ? '\0' : text.back();
      last == 's' || last == 'm' || last == 'h') {
    unit = last == 'h' ? 3600.0 : last == 'm' ? 60.0 : 1.0;
    // One letter is removed, so "1.5h" leaves "1.5" with a unit of 3600, while "90" stays whole
    // and counts as seconds.
    text.remove_suffix(1);
  }
  const auto number = ParseWholeDouble(text);
  // The limit applies to the product in seconds, 366 days or 31,622,400 s: "8784h" just passes and
  // "8785h" is refused. It also keeps the cast to long long below in range, as does refusing
  // infinities and NaN.
  if (!number || !std::isfinite(*number) || *number <= 0.0 || *number * unit > 366.0 * 86400.0) {
    return std::nullopt;
  }
  // Rounding up keeps a tiny duration above zero: "0.0001" becomes 1 ms, where truncation would
  // give 0. "1.5h" becomes 5,400,000 ms.
  const auto ms = static_cast<long long>(std::ceil(*number * unit * 1000.0));
  return std::chrono::milliseconds(ms);
}

int Run(const SolveArguments& args, Context& ctx) {
  layout::SolveOptions options;
  options.dir = args.dir;
  options.solverThreads = args.threads;
  // Parsed before the lock is requested, so a mistyped duration ends the command at once instead
  // of after a wait for a busy directory.
  if (args.timeout) {
    options.timeout = ParseDuration(*args.timeout);
    if (!options.timeout) {
      PrintError(ctx.err, "--timeout: '" + *args.timeout +
                              "' is not a duration greater than 0 (seconds, or a number with s, "
                              "m or h)");
      ctx.err << "Run 'tqs solve --help' for the usage.\n";
      return kUsageError;
    }
  }
  if (!args.quiet) {
    // Progress goes to the error stream, which leaves ctx.out to the closing summary line.
    options.progress = [&ctx](std::string_view step) { ctx.err << "tqs: " << step << '\n'; };
  }
  // Ctrl-C and a termination request stop gmsh or ccx and remove the scratch before tqs exits.
  const layout::StopSignals stop;
  TQS_RunLock lock;
  // A nonzero result is already an exit status and is passed on as it is; SolveBoard must not
  // start without the lock.
  if (const int busy = LockAnalysisDirectory(args.dir, args.noWait, lock, ctx.err); busy != 0) {
    return busy;
  }
  const layout::SolveOutcome outcome = layout::SolveBoard(options);
  using Failure = layout::SolveOutcome::Failure;
  // Printed for failures from the output, stop, time-out, tool and import cases; a missing input
  // or tool is reported without it.
  const auto unchanged = [&] {
    ctx.err << "tqs: the earlier analysis in " << args.dir << " is unchanged\n";
  };
  // Each failure case returns, so the code after the switch can rely on a complete solve. A new
  // Failure value needs a case here, or it would fall through to the success report.
  switch (outcome.failure) {
    case Failure::None:
      break;
    case Failure::Input:
      PrintError(ctx.err, outcome.message);
      return kNoInput;
    case Failure::MissingTool:
      PrintError(ctx.err, outcome.message);
      return kUnavailable;
    case Failure::Output:
      PrintError(ctx.err, outcome.message);
      unchanged();
      return kCannotCreate;
    case Failure::Stopped:
      // The same caught signal picks the wording here and the exit status below, so an interrupt
      // and a termination request can be told apart by both.
      PrintError(ctx.err, outcome.message + (layout::StopSignals::Caught() == SIGINT
                                                 ? " on an interrupt"
                                                 : " on a termination request"));
      unchanged();
      return StoppedStatus(layout::StopSignals::Caught());
    case Failure::TimedOut:
    case Failure::Tool:
    case Failure::Import:
      PrintError(ctx.err, outcome.message);
      unchanged();
      return kDataError;
  }
  // Given up before the cleanup and the messages, so that another command waiting for the
  // directory is not held up by them. Code that needs the directory to stay as the solve left it
  // belongs above this line.
  lock.Release();
  RemoveLeftBehind(outcome.leftBehind);
  NoteSupersededOutputs(ctx.err, args.dir, outcome.setAsideDir, outcome.setAside);
  for (const std::string& warning : outcome.warnings) PrintWarning(ctx.err, warning);
  ctx.out << "Solved " << args.dir << ": " << outcome.nodes << " nodes, " << outcome.equations
          << " equations, " << outcome.modes << " modes\n";
  return 0;
}

}  // namespace

void AddSolveCommand(CLI::App& app, Context& ctx) {
  // Shared ownership is needed because CLI11 writes into these fields and runs the callback while
  // parsing, after this function has returned; the callback's copy of the pointer keeps them
  // alive.
  auto args = std::make_shared<SolveArguments>();
  auto* cmd = app.add_subcommand(
      "solve", "Mesh and solve the board model of a directory with gmsh and ccx, and import it");
  // The statuses listed at the end mirror what Run returns and must change with it; kDataError
  // stands for tool, import and time-out failures alike.
  cmd->footer(
      WithFileNames(
          "Runs gmsh on DIR/{board_geometry}, ccx on DIR/{board_deck} (both on --threads threads) "
          "and\n"
          "the importer of tqs import-ccx, which makes DIR an analysis directory ready for tqs "
          "run.\n"
          "The logs of gmsh and ccx and ccx's printout are kept in DIR ({gmsh_log}, {ccx_log}, "
          "{ccx_printout});\n"
          "the mesh and the result file are scratch, in a directory beside DIR that is removed at "
          "the\n"
          "end (a killed solve's is removed by the next solve). The participation factors and\n"
          "effective masses of the modes go into {modal_participation}: ccx's for C3D20R "
          "elements,\n"
          "integrated from the mesh's masses for C3D8I, whose factors ccx 2.20 prints wrong.\n"
          "DIR's earlier analysis is replaced only when every step succeeded; the outputs of its "
          "runs\n"
          "({failed_parts}, {summary_log}, the part data logs, {life_results},\n"
          "{mesh_convergence}, the map and report) are moved into DIR/{superseded}.\n"
          "Holds DIR's lock throughout, as tqs run does.\n"
          "Ctrl-C or a termination request stops gmsh or ccx and leaves DIR as it was.\n"
          "Needs the Debian packages gmsh and calculix-ccx.\n") +
      ExitStatusFooter({{kSuccess},
                        {kUsageError},
                        {kDataError, "a step failed or timed out (its log is named)"},
                        {kNoInput, "no model in DIR"},
                        {kUnavailable, "gmsh or ccx not installed"},
                        {kCannotCreate, "DIR or the scratch beside it cannot be written"},
                        {kBusy},
                        {kInterrupted},
                        {kTerminated}}));
  AddDirArgument(*cmd, args->dir, "Analysis directory holding the board model");
  // CLI11 refuses a number outside the range while parsing, so Run hands the thread count on
  // without a check of its own.
  cmd->add_option("--threads", args->threads,
                  "Threads of gmsh's mesher and of ccx's equation solver, 1 to " +
                      std::to_string(layout::kMaxSolveThreads) +
                      "; ccx gains little past 2, and the modes agree to rounding for any number")
      ->type_name("N")
      ->check(Quiet(CLI::Range(1, layout::kMaxSolveThreads)))
      ->capture_default_str();
  cmd->add_option("--timeout", args->timeout,
                  "Stop gmsh or ccx and fail when the solve takes longer (90, 90s, 15m, 2h)")
      ->type_name("DURATION");
  AddNoWaitFlag(*cmd, args->noWait);
  cmd->add_flag("--quiet", args->quiet, "No progress on stderr");
  // The status is stored in ctx because a CLI11 callback returns nothing. ctx is captured by
  // reference and must outlive the parsing.
  cmd->callback([args, &ctx] { ctx.status = Run(*args, ctx); });
}

}  // namespace tqs::cli
