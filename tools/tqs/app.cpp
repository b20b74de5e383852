// The tqs command: its subcommands on one command line, and the exit status of the one that ran.
#include "tqs/app.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <exception>
#include <new>
#include <ostream>
#include <string>
#include <system_error>

#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/exit_codes.h"

namespace tqs::cli {

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app(
      "Decides which parts of a printed circuit board fail under vibration, from the "
      "results of a modal analysis left in an analysis directory.",
      "tqs");
  app.require_subcommand(1);
  // Options are spelt "--name" everywhere; read as an option, a path such as "/data/board"
  // would be lost on Windows, where the parser otherwise also takes "/name".
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", std::string("tqs ") + TQS_VERSION);
  Context ctx{out, err};
  AddRunCommand(app, ctx);
  AddShowCommand(app, ctx);
  AddStaticCommand(app, ctx);
  AddImportCcxCommand(app, ctx);
  AddMapCommand(app, ctx);
  AddParamsCommand(app, ctx);
  AddPlacementCommand(app, ctx);
  AddReportCommand(app, ctx);
  AddModelCommand(app, ctx);
  AddSolveCommand(app, ctx);
  AddConvergeCommand(app, ctx);
  AddLifeCommand(app, ctx);
  AddHelpCommand(app, ctx);

  // Left to the parser, a mistyped command would only be reported as a missing one.
  if (argc > 1 && argv[1][0] != '-') {
    const auto named = app.get_subcommands([&](CLI::App* sub) { return sub->check_name(argv[1]); });
    if (named.empty()) {
      PrintError(err, std::string("unknown command '") + argv[1] + "'");
      err << "Run 'tqs --help' for the commands.\n";
      return kUsageError;
    }
  }

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and its kind end the parse with status 0 and print to `out`.
    if (e.get_exit_code() == 0) return app.exit(e, out, err);
    PrintError(err, e.what());
    err << "Run 'tqs --help' or 'tqs <command> --help' for the usage.\n";
    return kUsageError;
  } catch (const std::bad_alloc&) {
    // The system's reason, as a file that could not be read for want of memory gives it.
    PrintError(err, "the command failed: " + std::generic_category().message(ENOMEM));
    return kInternalError;
  } catch (const std::exception& e) {
    PrintError(err, e.what());
    return kInternalError;
  }
  return ctx.status;
}

}  // namespace tqs::cli
