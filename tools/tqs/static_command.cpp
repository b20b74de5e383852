// tqs static: the static stress check of a directory's part data file, and what it wrote.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "text/analysis_files.h"
#include "text/files.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/diagnostics_printer.h"
#include "tqs/help_text.h"
#include "tqs/progress_display.h"
#include "tqsolver/host.h"
#include "tqsolver/static_solver.h"

namespace tqs::cli {

namespace {

namespace fs = std::filesystem;

int Static(const std::string& dir, bool noWait, Context& ctx) {
  const std::string input = JoinPath(dir, files::kStaticPartData);
  const std::string output = JoinPath(dir, files::kFailedParts);
  std::error_code ec;
  // The check would otherwise replace an earlier FailedParts.txt by an empty one.
  if (!fs::is_regular_file(input, ec)) {
    PrintError(ctx.err, input + ": the static part data file is missing");
    return kNoInput;
  }
  // The check loses its output silently when it cannot write it.
  if (::access(dir.c_str(), W_OK) != 0) {
    PrintError(ctx.err, output + ": cannot write into the directory");
    return kCannotCreate;
  }

  TQS_RunLock lock;
  if (const int busy = LockAnalysisDirectory(dir, noWait, lock, ctx.err); busy != 0) return busy;
  TQS_ProcessSettings settings;
  settings.analysisDir = dir;
  TQS_SetProcessSettings(settings);
  std::vector<std::string> lostOutputs;
  std::vector<TQS_Diagnostic> findings;
  {
    ProgressDisplay display(ctx.err, ProgressDisplay::Mode::Off);
    ScopedReporting reporting(display, &findings);
    TQStaticSolver check;
    // The check joins directory and name without a separator of its own.
    check.calculate(JoinPath(dir, ""));
    lostOutputs = reporting.lostOutputs();
  }
  if (const int lost = ReportLostOutputs(lostOutputs, ctx.err); lost != 0) return lost;

  std::ifstream written(output, std::ios::binary);
  if (!written.is_open()) {
    PrintError(ctx.err, output + ": the static check wrote no failed-parts file");
    return kCannotCreate;
  }
  // The check warns about its input only when it stops at a record it cannot read: the parts
  // after it are ungraded, so the file it wrote is printed but is not a success.
  const bool stopped = std::any_of(findings.begin(), findings.end(), [&](const TQS_Diagnostic& d) {
    return d.level == TQS_Diagnostic::Warning && d.subject == TQS_Diagnostic::Input;
  });
  const int status = stopped ? kDataError : kSuccess;
  if (written.peek() == std::ifstream::traits_type::eof()) {
    ctx.out << "No failed parts.\n";
    return status;
  }
  ctx.out << written.rdbuf();
  return status;
}

}  // namespace

void AddStaticCommand(CLI::App& app, Context& ctx) {
  auto dir = std::make_shared<std::string>();
  auto noWait = std::make_shared<bool>(false);
  auto* cmd = app.add_subcommand(
      "static",
      WithFileNames(
          "Grade the parts of DIR/{static_part_data} by static stress into DIR/{failed_parts}"));
  AddDirArgument(*cmd, *dir, WithFileNames("Directory holding {static_part_data}"));
  AddNoWaitFlag(*cmd, *noWait);
  cmd->footer(
      WithFileNames(
          "DIR/{static_part_data} holds two lines per part: the first has three words, the "
          "designator, "
          "three more words and the part's static stress (the rest of the line is ignored); the "
          "second line is skipped. The parts are graded by that stress and written to "
          "DIR/{failed_parts} as 'SP:' lines, which are then printed.\n") +
      ExitStatusFooter({{kSuccess},
                        {kUsageError},
                        {kDataError,
                         "a record of DIR/{static_part_data} cannot be read (FILE:LINE: on stderr; "
                         "the parts before it are graded and printed)"},
                        {kNoInput, "DIR/{static_part_data} is missing"},
                        {kCannotCreate, "DIR/{failed_parts} cannot be written"},
                        {kBusy}}));
  cmd->callback([dir, noWait, &ctx] { ctx.status = Static(*dir, *noWait, ctx); });
}

}  // namespace tqs::cli
