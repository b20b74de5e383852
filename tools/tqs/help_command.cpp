// tqs help [COMMAND]: the same text as tqs --help or tqs COMMAND --help.
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>

#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/exit_codes.h"

namespace tqs::cli {

void AddHelpCommand(CLI::App& app, Context& ctx) {
  auto command = std::make_shared<std::string>();
  auto* cmd = app.add_subcommand("help", "Print the help of tqs, or of one command");
  cmd->add_option("COMMAND", *command, "The command to explain")->type_name("");
  cmd->footer(ExitStatusFooter({{kSuccess}, {kUsageError, "COMMAND is no command of tqs"}}));
  cmd->callback([&app, command, &ctx] {
    if (command->empty()) {
      // app.help() would explain the command running now, this one.
      ctx.out << app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
      return;
    }
    for (const CLI::App* sub : app.get_subcommands({})) {
      if (sub->get_name() == *command) {
        ctx.out << sub->help(app.get_name());
        return;
      }
    }
    PrintError(ctx.err, "unknown command '" + *command + "'");
    ctx.err << "Run 'tqs help' for the commands.\n";
    ctx.status = kUsageError;
  });
}

}  // namespace tqs::cli
