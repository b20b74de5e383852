// tqs report: the HTML report of an analysis directory's last run.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "report/run_report.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/exit_codes.h"
#include "tqs/help_text.h"
#include "tqs/map_report.h"

namespace tqs::cli {

namespace {

// Writes the HTML report of a directory's last run from the files that run left behind.
// AddReportCommand binds the options to a shared ReportOptions, and the parsed command calls
// Report, which takes the run lock, has RequestFor put the given paths over the directory's
// defaults, and writes the page. The outcome is reported in the same way as that of the board map,
// since both use MapOutcome.
struct ReportOptions {
  std::string dir;
  std::string output, bbox, simplifiedBBox, failedParts, summary, params;
  bool noWait = false;
};

ReportRequest RequestFor(const ReportOptions& o) {
  ReportRequest r = DefaultReportRequest(o.dir);
  const auto chosen = [](std::string& field, const std::string& option) {
    // Only a given option replaces a default: with --bbox b.txt alone, bboxFile changes and the
    // report path and the other sources stay.
    if (!option.empty()) field = option;
  };
  chosen(r.reportPath, o.output);
  chosen(r.sources.bboxFile, o.bbox);
  chosen(r.sources.simplifiedBBoxFile, o.simplifiedBBox);
  chosen(r.sources.failedPartsFile, o.failedParts);
  chosen(r.sources.summaryLog, o.summary);
  // Passed on even when empty, unlike the paths above, so it replaces whatever the default request
  // held.
  r.parametersFile = o.params;
  return r;
}

int Report(const ReportOptions& o, Context& ctx) {
  // A run going on would be rewriting the verdicts and appending to the summary log the report
  // reads.
  TQS_RunLock lock;
  // The lock stays in scope until the page is written and its messages are printed; a busy
  // directory ends the command before any file is read.
  if (const int busy = LockAnalysisDirectory(o.dir, o.noWait, lock, ctx.err); busy != 0) {
    return busy;
  }
  // RequestFor leaves the run member of the request alone, so the page is built from files; tqs
  // run fills that member with its verdicts and diagnostics.
  return ReportMapOutcome(WriteRunReport(RequestFor(o)), ctx.err);
}

}  // namespace

void AddReportCommand(CLI::App& app, Context& ctx) {
  // Shared with the callback because the options are filled, and then read, after this function
  // has returned.
  auto o = std::make_shared<ReportOptions>();
  auto* cmd = app.add_subcommand(
      "report", "Write the last run's board map, verdicts, modes and files as one HTML page");
  cmd->footer(
      "The page is self-contained (inline SVG and style, no script, nothing fetched) and prints\n"
      "to PDF from a browser. Written after the fact, it cannot list the warnings the run gave;\n"
      "'tqs run DIR --report FILE' writes a report that does.\n" +
      ExitStatusFooter({{kSuccess},
                        {kUsageError},
                        {kNoInput},
                        {kCannotCreate, "the report cannot be written"},
                        {kBusy}}));
  AddDirArgument(*cmd, o->dir, "Analysis directory");
  cmd->add_option("-o,--output", o->output,
                  WithFileNames("HTML file to write (default DIR/{default_report})"))
      ->type_name("FILE");
  cmd->add_option("--failed-parts", o->failedParts,
                  WithFileNames("Failed-parts file of the run (default DIR/{failed_parts})"))
      ->type_name("FILE");
  cmd->add_option("--bbox", o->bbox, WithFileNames("Bounding-box file (default DIR/{bbox})"))
      ->type_name("FILE");
  cmd->add_option("--simplified-bbox", o->simplifiedBBox,
                  WithFileNames("Simplified bounding-box file (default DIR/{simplified_bbox})"))
      ->type_name("FILE");
  cmd->add_option("--summary", o->summary,
                  WithFileNames("Run summary log, for the mode table (default DIR/{summary_log})"))
      ->type_name("FILE");
  cmd->add_option(
         "--params", o->params,
         WithFileNames("Parameters file of the run (default DIR/{parameters} when it exists)"))
      ->type_name("FILE");
  AddNoWaitFlag(*cmd, o->noWait);
  cmd->callback([o, &ctx] { ctx.status = Report(*o, ctx); });
}

}  // namespace tqs::cli
