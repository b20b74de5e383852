// The import-ccx subcommand: turns a CalculiX frequency-step result file into an analysis
// directory.
#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "ccx/ccx_import.h"
#include "layout/stop_signals.h"
#include "text/analysis_files.h"
#include "text/text_scanner.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/exit_codes.h"
#include "tqs/help_text.h"

namespace tqs::cli {
namespace {

// Turns the import-ccx command line into options for ImportCcx, and the import's outcome into
// messages and an exit status. CLI11 fills one shared ImportArguments while parsing, with the
// numbers still as text; the subcommand's callback then hands it to Run and stores the status in
// the context. Run checks the numbers before it touches the disk, then sets up the stop signals,
// locks an output directory that already exists, and only then imports. After a success it
// releases the lock, clears what was left behind and prints the summary.
struct ImportArguments {
  std::string frd;
  std::string out;
  std::string boardTopZ;
  std::string equations;
  std::string dat;
  std::string deck;
  bool noWait = false;
};

// Returns the status as well as printing, so that a check in Run can end the command in one
// statement.
int Usage(Context& ctx, const std::string& message) {
  ctx.err << "tqs: error: " << message << "\nRun 'tqs import-ccx --help' for the usage.\n";
  return kUsageError;
}

// Each way out returns its own status: 64 for a bad number, the lock's status when DIR is busy,
// 130 or 143 after a stop, and 66, 65 or 73 by the kind of failure. Only a complete import reaches
// the 0 at the end.
int Run(const ImportArguments& args, Context& ctx) {
  CcxImportOptions options;
  options.frdPath = args.frd;
  options.outDir = args.out;
  auto top = ParseWholeDouble(args.boardTopZ);
  // Infinity and NaN are refused along with text that is no number, because the coordinates are
  // shifted by this value and one such number would spoil every z.
  if (!top || !std::isfinite(*top)) {
    return Usage(ctx, "--board-top-z: '" + args.boardTopZ + "' is not a number");
  }
  options.boardTopZ = *top;
  // An empty text means the option was not given; options.equations then keeps its own default.
  // Given, it must be at least 1, so "0" and "-5" end as usage errors.
  if (!args.equations.empty()) {
    auto equations = ParseWholeInt(args.equations);
    if (!equations || *equations <= 0) {
      return Usage(ctx,
                   "--equations: '" + args.equations + "' is not a whole number greater than 0");
    }
    options.equations = *equations;
  }
  if (!args.dat.empty()) options.datPath = args.dat;
  if (!args.deck.empty()) options.deckPath = args.deck;

  // Ctrl-C and a termination request leave DIR as it was and remove the staged directory.
  const layout::StopSignals stop;
  // The import asks this while it works. Caught() gives 0 until a signal has been recorded, and
  // the same record later chooses the exit status, so `stop` has to outlive the import.
  options.stopRequested = [] { return layout::StopSignals::Caught() != 0; };
  // A DIR that exists is locked for the whole import, as a run locks it; a new one is locked
  // from the moment it appears.
  TQS_RunLock lock;
  // With an error code is_directory does not throw. A path that is missing or cannot be examined
  // counts as no directory, and the import goes on without taking the lock here.
  std::error_code ec;
  if (std::filesystem::is_directory(args.out, ec)) {
    // Any status but 0 means the lock was not obtained, and the command ends before the import has
    // begun.
    if (const int busy = LockAnalysisDirectory(args.out, args.noWait, lock, ctx.err); busy != 0) {
      return busy;
    }
  }
  CcxImportSummary summary;
  // A value here is the failure; an empty result is success. The summary is read only after
  // success.
  if (auto failure = ImportCcx(options, summary)) {
    // Handled before the general message because a stop is no error in a file: it has its own
    // wording, and its status comes from the signal, 130 for SIGINT and 143 otherwise.
    if (failure->kind == CcxImportError::Kind::Stopped) {
      PrintError(ctx.err, "the import was stopped; " + args.out + " is unchanged");
      return StoppedStatus(layout::StopSignals::Caught());
    }
    ctx.err << "tqs: error: ";
    if (!failure->file.empty()) {
      ctx.err << failure->file << ':';
      if (failure->line != 0) ctx.err << failure->line << ':';
      ctx.err << ' ';
    }
    ctx.err << failure->message << '\n';
    // Each case must return. A kind added to the enum needs a case here, or control would run on
    // into the success path below.
    switch (failure->kind) {
      case CcxImportError::Kind::Input:
        return kNoInput;
      case CcxImportError::Kind::Data:
        return kDataError;
      case CcxImportError::Kind::Output:
      // Stopped has already returned above; it stands here only so that the switch names it.
      case CcxImportError::Kind::Stopped:
        return kCannotCreate;
    }
  }
  // Released by hand rather than at the end of the scope, so that the lock is let go before the
  // leftovers are removed.
  lock.Release();
  RemoveLeftBehind(summary.leftBehind);
  NoteSupersededOutputs(ctx.err, args.out, summary.setAsideDir, summary.setAside);
  ctx.out << "Imported " << summary.nodes << " nodes and " << summary.modes.size() << " modes into "
          << args.out << " (" << summary.equations << " equations)\n";
  for (const TQS_ModeFrequency& m : summary.modes) {
    ctx.out << "  mode " << m.mode << ": " << m.hz << " Hz\n";
  }
  if (summary.participation) {
    ctx.out << "Wrote the participation factors and effective masses of " << summary.modes.size()
            << " modes into " << files::kModalParticipation << '\n';
  }
  return 0;
}

}  // namespace

void AddImportCcxCommand(CLI::App& app, Context& ctx) {
  // Shared because this function returns before the command line is parsed: CLI11 writes into
  // these fields later, and the callback's copy of the pointer keeps them alive until then.
  auto args = std::make_shared<ImportArguments>();
  auto* cmd = app.add_subcommand(
      "import-ccx",
      "Import the result file (.frd) of a CalculiX frequency step into an analysis directory");
  // The text is expanded while the command is being registered, so a placeholder without a row in
  // help_text.cpp throws then, and not only when the help is printed.
  cmd->footer(
      WithFileNames(
          "Reads FILE once (a *FREQUENCY step written with *NODE FILE U and *EL FILE S) and\n"
          "writes into DIR: {results}, {model}, and per mode n the displacement files "
          "{displacement_file} and\n"
          "{displacement_marker} and the von Mises stress file {stress_file}. Coordinates are "
          "shifted so that\n"
          "the board's top face lies at z = 0: --board-top-z is required, and is 0 for a model "
          "that "
          "is\n"
          "already in the board frame. The bounding-box files are not derived from the mesh; "
          "place\n"
          "{bbox} and {simplified_bbox} in DIR yourself.\n"
          "With --dat, the participation factors and effective modal masses that ccx printed for "
          "the\n"
          "same step are written to {modal_participation} (the model's units; the mode shapes "
          "stay\n"
          "mass-normalised, as ccx writes them). --dat needs --equations: more than three a node "
          "tell\n"
          "incompatible-mode elements (C3D8I), whose factors ccx 2.20 prints wrong; they are "
          "refused.\n"
          "With --deck, the nodes of every element set named for a part of DIR's {bbox} (PART_ or\n"
          "LEADS_ and its designator with other characters than letters and digits as '_', in any\n"
          "case) are written to {node_parts}, for tqs run --node-owner mesh.\n"
          "DIR (the directory it names, if it is a link) is built beside itself and replaced only\n"
          "after a complete import, holding DIR's lock throughout as tqs run does. Files of an\n"
          "existing DIR are kept (bounding-box files, parameters, notes), except earlier import\n"
          "results; the outputs of its runs ({failed_parts}, {summary_log}, {solver_log}, "
          "{analysis_logs},\n"
          "{life_results}, {mesh_convergence}, {default_map}, {default_report}) are moved into\n"
          "DIR/{superseded}.\n") +
      ExitStatusFooter({{kSuccess},
                        {kUsageError},
                        {kDataError, "malformed result or .dat file (FILE:LINE: on stderr)"},
                        {kNoInput, "result or .dat file unreadable"},
                        {kCannotCreate, "DIR cannot be written"},
                        {kBusy},
                        {kInterrupted},
                        {kTerminated}}));
  cmd->add_option("FILE", args->frd, "CalculiX ASCII result file (.frd) of a frequency step")
      ->required()
      ->type_name("");
  cmd->add_option("--out", args->out, "Analysis directory to create or replace")
      ->required()
      ->type_name("DIR");
  // Bound as text, not as a double, so that Run does the parsing and words the error itself.
  cmd->add_option("--board-top-z", args->boardTopZ,
                  "z of the board's top face in the model; written as z = 0")
      ->required()
      ->type_name("N");
  cmd->add_option(
         "--equations", args->equations,
         WithFileNames("Number of equations for {results} (as ccx prints it); default 3 per node"))
      ->type_name("N");
  cmd->add_option(
         "--dat", args->dat,
         WithFileNames("ccx's printout (.dat) of the same step: writes {modal_participation}"))
      ->type_name("FILE");
  cmd->add_option(
         "--deck", args->deck,
         WithFileNames("The CalculiX deck of the same model (its *INCLUDE files followed): writes "
                       "{node_parts} from its parts' element sets"))
      ->type_name("FILE");
  AddNoWaitFlag(*cmd, args->noWait);
  // CLI11 callbacks return nothing, so the status travels through the context.
  cmd->callback([args, &ctx] { ctx.status = Run(*args, ctx); });
}

}  // namespace tqs::cli
