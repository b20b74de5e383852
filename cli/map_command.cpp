// tqs map: the board map of an analysis directory's last run.
#include <CLI/CLI.hpp>

#include "commands.h"

namespace tqs::cli {

void AddMapCommand(CLI::App& app, Context& ctx) {
  auto* cmd = app.add_subcommand("map", "Draw the board map of the last run as SVG");
  cmd->callback([&ctx] { ctx.status = kUsageError; });
}

}  // namespace tqs::cli
