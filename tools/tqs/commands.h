// The subcommands of tqs. Each registers itself on the application; once the command line is
// parsed, the callback of the chosen subcommand runs it and stores its exit status.
#pragma once

#include <iosfwd>

namespace CLI {
class App;
}

namespace tqs::cli {

// Where a subcommand prints, and where it leaves its exit status.
struct Context {
  std::ostream& out;
  std::ostream& err;
  int status = 0;
};

void AddRunCommand(CLI::App& app, Context& ctx);
void AddShowCommand(CLI::App& app, Context& ctx);
void AddStaticCommand(CLI::App& app, Context& ctx);
void AddImportCcxCommand(CLI::App& app, Context& ctx);
void AddMapCommand(CLI::App& app, Context& ctx);
void AddParamsCommand(CLI::App& app, Context& ctx);
// `tqs help [COMMAND]`: the help of tqs, or of one command, as --help prints it.
void AddHelpCommand(CLI::App& app, Context& ctx);
void AddPlacementCommand(CLI::App& app, Context& ctx);
void AddReportCommand(CLI::App& app, Context& ctx);
void AddModelCommand(CLI::App& app, Context& ctx);
void AddSolveCommand(CLI::App& app, Context& ctx);
void AddConvergeCommand(CLI::App& app, Context& ctx);
void AddLifeCommand(CLI::App& app, Context& ctx);

}  // namespace tqs::cli
