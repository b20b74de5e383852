// tqs solve: gmsh, ccx and the importer run on the board model of an analysis directory.
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>

#include "layout/board_solve.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/exit_codes.h"

namespace tqs::cli {

namespace {

struct SolveArguments {
  std::string dir;
  bool quiet = false;
  int threads = layout::kDefaultSolveThreads;
};

int Run(const SolveArguments& args, Context& ctx) {
  layout::SolveOptions options;
  options.dir = args.dir;
  options.solverThreads = args.threads;
  if (!args.quiet) {
    options.progress = [&ctx](std::string_view step) { ctx.err << "tqs: " << step << '\n'; };
  }
  const layout::SolveOutcome outcome = layout::SolveBoard(options);
  using Failure = layout::SolveOutcome::Failure;
  switch (outcome.failure) {
    case Failure::None:
      break;
    case Failure::Input:
      PrintError(ctx.err, outcome.message);
      return kNoInput;
    case Failure::MissingTool:
      PrintError(ctx.err, outcome.message);
      return kUnavailable;
    case Failure::Tool:
    case Failure::Import:
      PrintError(ctx.err, outcome.message);
      ctx.err << "tqs: the earlier analysis in " << args.dir << " is unchanged\n";
      return kDataError;
  }
  for (const std::string& warning : outcome.warnings) PrintWarning(ctx.err, warning);
  ctx.out << "Solved " << args.dir << ": " << outcome.nodes << " nodes, " << outcome.equations
          << " equations, " << outcome.modes << " modes\n";
  return 0;
}

}  // namespace

void AddSolveCommand(CLI::App& app, Context& ctx) {
  auto args = std::make_shared<SolveArguments>();
  auto* cmd = app.add_subcommand(
      "solve", "Mesh and solve the board model of a directory with gmsh and ccx, and import it");
  cmd->footer(
      "Runs gmsh on DIR/board.geo, ccx on DIR/board.inp (both on --threads threads) and\n"
      "the importer of tqs import-ccx, which makes DIR an analysis directory ready for tqs run.\n"
      "The logs of gmsh and ccx and ccx's printout are kept in DIR (gmsh.log, ccx.log, ccx.dat);\n"
      "the mesh and the result file are scratch. The participation factors and effective masses\n"
      "of the modes go into modal_participation.txt: ccx's for C3D20R elements, integrated from\n"
      "the mesh's masses for C3D8I, whose factors ccx 2.20 prints wrong.\n"
      "DIR's earlier analysis is replaced only when every step succeeded.\n"
      "Needs the Debian packages gmsh and calculix-ccx.\n" +
      ExitStatusFooter({{kSuccess},
                        {kUsageError},
                        {kDataError, "a step failed (its log is named)"},
                        {kNoInput, "no model in DIR"},
                        {kUnavailable, "gmsh or ccx not installed"}}));
  AddDirArgument(*cmd, args->dir, "Analysis directory holding the board model");
  cmd->add_option("--threads", args->threads,
                  "Threads of gmsh's mesher and of ccx's equation solver, 1 to " +
                      std::to_string(layout::kMaxSolveThreads) +
                      "; ccx gains little past 2, and the modes agree to rounding for any number")
      ->type_name("N")
      ->check(Quiet(CLI::Range(1, layout::kMaxSolveThreads)))
      ->capture_default_str();
  cmd->add_flag("--quiet", args->quiet, "No progress on stderr");
  cmd->callback([args, &ctx] { ctx.status = Run(*args, ctx); });
}

}  // namespace tqs::cli
