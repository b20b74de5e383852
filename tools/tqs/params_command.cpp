// tqs params: the analysis parameters a run on a directory would use, and where each comes from.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "report/parameters_in_effect.h"
#include "text/analysis_files.h"
#include "text/files.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/map_report.h"
#include "tqsolver/analysis_config.h"
#include "verdicts/text_columns.h"

namespace tqs::cli {

namespace {

struct ParamsOptions {
  std::string dir;
  std::string params;
};

// The unit of each parameter a file can set.
const std::map<std::string, std::string>& Units() {
  static const std::map<std::string, std::string> units{
      {"Solver_CBAL", "degrees"},
      {"Solver_MOL", "mode number"},
      {"Solver_CHL", "model length unit"},
      {"Solver_STHL1", "weighted modes"},
      {"Solver_STHL2", "weighted modes"},
      {"Solver_STHL3", "weighted modes"},
      {"Solver_STHT1", "share of the mode's peak"},
      {"Solver_STHT2", "share of the mode's peak"},
      {"Solver_STHT3", "share of the mode's peak"},
  };
  return units;
}

int Params(const ParamsOptions& o, Context& ctx) {
  std::string file = o.params;
  std::error_code ec;
  if (file.empty()) {
    // The rule of tqs run: the directory's parameters file only when it exists.
    const std::string standard = JoinPath(o.dir, files::kParameters);
    if (std::filesystem::is_regular_file(standard, ec)) file = standard;
  }
  MapOutcome outcome;
  const std::vector<ParameterRow> rows = ReadParametersInEffect(file, outcome);
  std::map<std::string, long> lineOf;
  if (!file.empty()) {
    for (const TQS_ParameterLine& l : TQS_ParameterLines(file)) lineOf[l.key] = l.line;
  }

  std::vector<std::vector<std::string>> table{{"Key", "Value", "Unit", "Analysis", "From"}};
  for (const ParameterRow& row : rows) {
    if (row.key.empty()) continue;
    const auto line = lineOf.find(row.key);
    const std::string from =
        line != lineOf.end() ? file + ":" + std::to_string(line->second) : "default";
    table.push_back({row.key, row.value, Units().at(row.key), row.analysis, from});
  }
  ctx.out << "Analysis parameters for " << o.dir << ", "
          << (file.empty() ? "no parameters file" : "parameters file " + file) << ":\n\n";
  WriteColumns(ctx.out, table, {Align::Left, Align::Right, Align::Left, Align::Left, Align::Left});
  ctx.out << "\nBuilt in, no key sets them:\n\n";
  std::vector<std::vector<std::string>> fixed;
  for (const ParameterRow& row : rows) {
    if (row.key.empty()) fixed.push_back({row.name, row.value, row.analysis});
  }
  WriteColumns(ctx.out, fixed, {Align::Left, Align::Right, Align::Left});
  return ReportMapOutcome(outcome, ctx.err);
}

}  // namespace

void AddParamsCommand(CLI::App& app, Context& ctx) {
  auto o = std::make_shared<ParamsOptions>();
  auto* cmd = app.add_subcommand(
      "params", "Print the analysis parameters a run on DIR uses, and where each comes from");
  AddDirArgument(*cmd, o->dir, "Analysis directory");
  cmd->add_option("--params", o->params,
                  "Parameters file (default DIR/parameters.txt, used only when it exists)")
      ->check(Quiet(CLI::ExistingFile))
      ->type_name("FILE");
  cmd->footer(
      "A parameter the file does not set has its default. The file is only read: a run rewrites "
      "it in full with the values in effect.");
  cmd->callback([o, &ctx] { ctx.status = Params(*o, ctx); });
}

}  // namespace tqs::cli
