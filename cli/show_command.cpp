// tqs show: the verdicts of an earlier run, read from its failed-parts file without calculating.
#include <stdlib.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "command_support.h"
#include "commands.h"
#include "diagnostics_printer.h"
#include "platform/files.h"
#include "progress_display.h"
#include "solver_session.h"
#include "tqsolver/host.h"

namespace tqs::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFailedPartsName = "FailedParts.txt";

struct ShowOptions {
  std::string dir;
  std::string failedParts;
  OutputFlags output;
};

// The solver reads only a file named FailedParts.txt in its analysis directory. Any other file is
// shown through a private copy under that name, removed again when the command ends.
class ReadableFailedParts {
 public:
  explicit ReadableFailedParts(const std::string& path) {
    const fs::path file(path);
    if (file.filename() == kFailedPartsName) {
      dir_ = file.has_parent_path() ? file.parent_path().string() : std::string(".");
      return;
    }
    std::string pattern = (fs::temp_directory_path() / "tqs-show-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    temp_ = pattern;
    std::error_code ec;
    fs::copy_file(file, temp_ / kFailedPartsName, ec);
    if (!ec) dir_ = temp_.string();
  }
  ~ReadableFailedParts() {
    std::error_code ec;
    if (!temp_.empty()) fs::remove_all(temp_, ec);
  }
  ReadableFailedParts(const ReadableFailedParts&) = delete;
  ReadableFailedParts& operator=(const ReadableFailedParts&) = delete;

  // Empty when no copy could be made.
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  fs::path temp_;
};

int Show(const ShowOptions& o, Context& ctx) {
  const std::string path =
      o.failedParts.empty() ? JoinPath(o.dir, kFailedPartsName) : o.failedParts;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    PrintError(ctx.err, path + ": no failed-parts file (run 'tqs run' on the directory first)");
    return kNoInput;
  }
  const ReadableFailedParts readable(path);
  if (readable.dir().empty()) {
    PrintError(ctx.err, path + ": cannot read the failed-parts file");
    return kNoInput;
  }

  TQS_ProcessSettings settings;
  settings.analysisDir = readable.dir();
  // Showing verdicts leaves the analysis directory as it is, its solver log included.
  settings.logFile = NullDevice();
  TQS_SetProcessSettings(settings);

  SolverRequest request;
  request.calculate = false;
  Verdicts verdicts;
  {
    ProgressDisplay display(ctx.err, ProgressDisplay::Mode::Off);
    ScopedReporting reporting(display, JoinPath(readable.dir(), kFailedPartsName), path);
    verdicts = RunSolver(request);
  }
  PrintVerdicts(ctx.out, verdicts, o.output.format());
  return 0;
}

}  // namespace

void AddShowCommand(CLI::App& app, Context& ctx) {
  auto o = std::make_shared<ShowOptions>();
  auto* cmd = app.add_subcommand("show", "Show the verdicts of an earlier run without calculating");
  cmd->add_option("DIR", o->dir, "Analysis directory")
      ->required()
      ->check(Quiet(CLI::ExistingDirectory))
      ->type_name("");
  cmd->add_option("--failed-parts", o->failedParts,
                  "Failed-parts file to show (default DIR/FailedParts.txt)")
      ->type_name("FILE");
  AddOutputFlags(*cmd, o->output);
  cmd->callback([o, &ctx] { ctx.status = Show(*o, ctx); });
}

}  // namespace tqs::cli
