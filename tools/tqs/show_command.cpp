// tqs show: the verdicts of an earlier run, read from its failed-parts file without calculating.
#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <utility>

#include "text/analysis_files.h"
#include "text/files.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/diagnostics_printer.h"
#include "tqs/help_text.h"
#include "tqs/progress_display.h"
#include "tqsolver/summary_log.h"
#include "verdicts/status_recovery.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

namespace fs = std::filesystem;

struct ShowOptions {
  std::string dir;
  std::string failedParts;
  std::string bbox, summary;
  OutputFlags output;
};

// No calculation tells the statuses here: they come from the files the last run wrote.
void RecoverInto(Verdicts& verdicts, const ShowOptions& o) {
  StatusSources sources = DefaultStatusSources(o.dir);
  if (!o.bbox.empty()) sources.bboxFile = o.bbox;
  if (!o.summary.empty()) sources.summaryLog = o.summary;
  RecoveredStatuses recovered = RecoverStatuses(sources, verdicts.parts);
  verdicts.statuses = std::move(recovered.statuses);
  verdicts.statusFile = std::move(recovered.file);
  verdicts.statusWhy = std::move(recovered.why);
}

int Show(const ShowOptions& o, Context& ctx) {
  const std::string path =
      o.failedParts.empty() ? JoinPath(o.dir, files::kFailedParts) : o.failedParts;
  // Only a file that is not there is no run; one that cannot be looked at is read, and its reader
  // says why it cannot be.
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  if (status.type() == fs::file_type::not_found ||
      (!ec && status.type() != fs::file_type::regular)) {
    PrintError(ctx.err, path + ": no failed-parts file (run 'tqs run' on the directory first)");
    return kNoInput;
  }
  Verdicts verdicts;
  ProgressDisplay display(ctx.err, ProgressDisplay::Mode::Off);
  ScopedReporting reporting(display);
  auto parts = ReadVerdictFile(path);
  if (!parts) {
    PrintError(ctx.err, path + ": cannot read the failed-parts file; no verdicts are shown");
    return kNoInput;
  }
  verdicts.parts = std::move(*parts);
  if (o.output.all) RecoverInto(verdicts, o);
  // The method the last run chose, where it was not the standard one, from its summary log.
  const std::string summary =
      o.summary.empty() ? DefaultStatusSources(o.dir).summaryLog : o.summary;
  if (const auto modes = TQS_ReadSummaryLog(summary)) verdicts.methods = modes->methods;
  PrintVerdicts(ctx.out, verdicts, o.output.format(), o.output.all);
  return 0;
}

}  // namespace

void AddShowCommand(CLI::App& app, Context& ctx) {
  auto o = std::make_shared<ShowOptions>();
  auto* cmd = app.add_subcommand("show", "Show the verdicts of an earlier run without calculating");
  AddDirArgument(*cmd, o->dir, "Analysis directory");
  cmd->add_option("--failed-parts", o->failedParts,
                  WithFileNames("Failed-parts file to show (default DIR/{failed_parts})"))
      ->type_name("FILE");
  cmd->add_option("--bbox", o->bbox,
                  WithFileNames("Bounding-box file of the run, for --all (default DIR/{bbox})"))
      ->type_name("FILE");
  cmd->add_option(
         "--summary", o->summary,
         WithFileNames(
             "Run summary log, for --all: which analysis ran last (default DIR/{summary_log})"))
      ->type_name("FILE");
  AddOutputFlags(*cmd, o->output);
  cmd->footer(ExitStatusFooter(
      {{kSuccess},
       {kUsageError},
       {kNoInput, "the failed-parts file is missing or cannot be read (no run yet)"}}));
  cmd->callback([o, &ctx] { ctx.status = Show(*o, ctx); });
}

}  // namespace tqs::cli
