// tqs params: the analysis parameters a run on a directory would use, and where each comes from.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "report/parameters_in_effect.h"
#include "text/analysis_files.h"
#include "text/files.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/help_text.h"
#include "tqs/map_report.h"
#include "tqsolver/parameters.h"
#include "verdicts/text_columns.h"

namespace tqs::cli {

namespace {

// Prints the analysis parameters in effect for a directory without running anything. Params
// settles which file applies, reads its rows once, and goes over them twice: rows with a key form
// the table of settable parameters, rows without one the list of built-in values. The tables go to
// ctx.out, and the messages follow on ctx.err.
struct ParamsOptions {
  std::string dir;
  std::string params;
};

int Params(const ParamsOptions& o, Context& ctx) {
  // The file tqs run would use.
  const std::string file = o.params.empty() ? TQS_DirectoryParametersFile(o.dir) : o.params;
  MapOutcome outcome;
  // Messages and any failure of the reading land in outcome, which is reported only after both
  // tables are printed.
  const std::vector<ParameterRow> rows = ReadParametersInEffect(file, outcome);

  std::vector<std::vector<std::string>> table{{"Key", "Value", "Unit", "Analysis", "From"}};
  for (const ParameterRow& row : rows) {
    if (row.key.empty()) continue;
    const std::string from = row.line != 0 ? file + ":" + std::to_string(row.line) : "default";
    table.push_back({row.key, row.value, row.unit, row.analysis, from});
  }
  // An empty path stands for having no parameters file at all, and the heading then says so in
  // place of a name.
  ctx.out << "Analysis parameters for " << o.dir << ", "
          << (file.empty() ? "no parameters file" : "parameters file " + file) << ":\n\n";
  WriteColumns(ctx.out, table, {Align::Left, Align::Right, Align::Left, Align::Left, Align::Left});
  ctx.out << "\nBuilt in, no key sets them:\n\n";
  std::vector<std::vector<std::string>> fixed;
  for (const ParameterRow& row : rows) {
    if (row.key.empty()) fixed.push_back({row.name, row.value, row.analysis});
  }
  WriteColumns(ctx.out, fixed, {Align::Left, Align::Right, Align::Left});
  const int status = ReportMapOutcome(outcome, ctx.err);
  // A parameters file that is there but cannot be read stops a run (its parameters are not
  // known): the defaults printed are then not what a run would use.
  const bool unread =
      std::any_of(outcome.messages.begin(), outcome.messages.end(),
                  [](const MapMessage& m) { return m.kind == MapMessage::Kind::Error; });
  // ReportMapOutcome looks only at the failure, so an outcome holding an Error message but no
  // failure comes back as kSuccess and is raised to kNoInput here. A status that is already a
  // failure is kept.
  return status == kSuccess && unread ? kNoInput : status;
}

}  // namespace

void AddParamsCommand(CLI::App& app, Context& ctx) {
  auto o = std::make_shared<ParamsOptions>();
  auto* cmd = app.add_subcommand(
      "params", "Print the analysis parameters a run on DIR uses, and where each comes from");
  AddDirArgument(*cmd, o->dir, "Analysis directory");
  cmd->add_option(
         "--params", o->params,
         WithFileNames("Parameters file (default DIR/{parameters}, used only when it exists)"))
      ->check(Quiet(CLI::ExistingFile))
      ->type_name("FILE");
  cmd->footer(
      "A parameter the file does not set has its default. The file is only read: a run rewrites "
      "it in full with the values in effect.\n" +
      ExitStatusFooter({{kSuccess},
                        {kUsageError},
                        {kNoInput, "the parameters file cannot be read (a run would stop)"}}));
  cmd->callback([o, &ctx] { ctx.status = Params(*o, ctx); });
}

}  // namespace tqs::cli
