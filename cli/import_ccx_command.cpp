// The import-ccx subcommand: turns a CalculiX frequency-step result file into an analysis directory.
#include <CLI/CLI.hpp>

#include "commands.h"

namespace tqs::cli {

void AddImportCcxCommand(CLI::App& app, Context& ctx) {
  auto* cmd = app.add_subcommand("import-ccx", "Import a CalculiX .frd result file");
  cmd->callback([&ctx] { ctx.status = kUsageError; });
}

}  // namespace tqs::cli
