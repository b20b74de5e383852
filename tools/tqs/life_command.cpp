// tqs life: the random-vibration life of every part under a profile, in one or more axes.
#include <CLI/CLI.hpp>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "text/files.h"
#include "text/text_scanner.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/diagnostics_printer.h"
#include "tqs/help_text.h"
#include "tqs/life_output.h"
#include "tqs/progress_display.h"
#include "tqsolver/life.h"

namespace tqs::cli {

namespace {

// Computes the random-vibration life of the parts of an analysis directory, saves it there and
// prints it. Parsing fills a shared LifeOptions, mostly with text; MakeRequest checks it and
// translates it into a LifeRequest, or prints a message and gives a usage status. Life then locks
// the directory, computes and writes the results file under a progress display, and prints the
// results once that display is gone. A results file that could not be written does not hold back
// the printed results, but it does change the exit status.
struct LifeOptions {
  std::string dir;
  std::string profile;
  std::vector<std::string> axes;
  std::vector<std::string> durations;
  std::string damping;
  std::string units = "mm-t-s";
  // Kept as text so that the default goes through the same parsing as a value typed by the user
  // and appears in the help.
  std::string thickness = NumberText(TQS_kDefaultBoardThickness);
  bool json = false;
  bool csv = false;
  bool all = false;
  bool noWait = false;
  bool quiet = false;
};

std::string ProfileList() {
  std::string names;
  for (const std::string& name : LifeProfileNames()) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// The request the options describe, or an exit status after a message.
int MakeRequest(const LifeOptions& o, LifeRequest& request, Context& ctx) {
  request.analysisDir = o.dir;
  request.profile = o.profile;
  // A name that is not built in is taken for a file only if it holds a '.' or a '/'. So "nosuch"
  // is reported here with the list of profiles, while "nosuch.csv" goes on as a path.
  const bool builtIn = LifeProfile(o.profile).has_value();
  if (!builtIn && o.profile.find('.') == std::string::npos &&
      o.profile.find('/') == std::string::npos) {
    PrintError(ctx.err, "--profile: unknown profile '" + o.profile + "'; the built-in ones are " +
                            ProfileList() + ", any other is a CSV file (frequency_hz,g2_per_hz)");
    return kUsageError;
  }
  // One duration serves every axis; otherwise the counts must agree, since they are paired by
  // position. Two axes with three durations are refused.
  if (o.durations.size() != 1 && o.durations.size() != o.axes.size()) {
    PrintError(ctx.err, "give one --duration for every --axis, or one for all of them");
    return kUsageError;
  }
  for (std::size_t i = 0; i < o.axes.size(); ++i) {
    const std::string& axis = o.axes[i];
    if (axis != "x" && axis != "y" && axis != "z") {
      PrintError(ctx.err, "--axis: '" + axis + "' is not an axis; x, y or z");
      return kUsageError;
    }
    const std::string& text = o.durations.size() == 1 ? o.durations[0] : o.durations[i];
    const auto seconds = ParseLifeDuration(text);
    if (!seconds) {
      PrintError(ctx.err, "--duration: '" + text +
                              "' cannot be read as a duration; numbers with units s, min, h or d, "
                              "such as 30min, 2h or 1h30min");
      return kUsageError;
    }
    // The check above has made sure that the axis is exactly one letter, so its first character is
    // all of it.
    request.exposures.push_back({axis[0], *seconds});
  }
  // Without --damping neither zeta nor the damping file is set here, and the request keeps its
  // defaults.
  if (!o.damping.empty()) {
    // Gives nothing both when the prefix is absent and when no number follows it. The later
    // starts_with branch tells the two apart, so that "q=abc" is an error and not a file name.
    const auto value = [&](std::string_view prefix) -> std::optional<double> {
      if (!o.damping.starts_with(prefix)) return std::nullopt;
      return ParseWholeDouble(std::string_view(o.damping).substr(prefix.size()));
    };
    if (const auto zeta = value("zeta=")) {
      // Written as a negated range so that NaN, for which every comparison is false, is refused
      // too.
      if (!(*zeta > 0.0 && *zeta < 1.0)) {
        PrintError(ctx.err, "--damping: zeta must lie between 0 and 1");
        return kUsageError;
      }
      request.zeta = *zeta;
    } else if (const auto q = value("q=")) {
      // Q = 0.5 corresponds to zeta = 1, so this limit keeps zeta below 1 as the zeta= form does.
      if (!(*q > 0.5)) {
        PrintError(ctx.err, "--damping: Q must be above 0.5");
        return kUsageError;
      }
      // The request knows only zeta: q=20 becomes 1 / 40 = 0.025.
      request.zeta = 1.0 / (2.0 * *q);
    } else if (o.damping.starts_with("zeta=") || o.damping.starts_with("q=")) {
      PrintError(ctx.err, "--damping: '" + o.damping + "' holds no number after the =");
      return kUsageError;
    } else {
      request.dampingFile = o.damping;
    }
  }
  // The option's IsMember check admits just two names, so anything but "m-kg-s" is "mm-t-s".
  request.units =
      o.units == "m-kg-s" ? ModelUnits::MetreKilogramSecond : ModelUnits::MillimetreTonneSecond;
  // Dereferenced without a test because the option's PositiveNumber check has already refused
  // other text; loosening that check means testing here.
  request.boardThickness = *ParseWholeDouble(o.thickness);
  return 0;
}

int Life(const LifeOptions& o, Context& ctx) {
  LifeRequest request;
  // The options are checked before the lock is taken, so a usage error does not wait for another
  // run.
  if (const int status = MakeRequest(o, request, ctx); status != 0) return status;
  TQS_RunLock lock;
  if (const int busy = LockAnalysisDirectory(o.dir, o.noWait, lock, ctx.err); busy != 0)
    return busy;
  // These outlive the block below, whose end takes down the reporting and the progress display
  // before anything is printed to the output.
  std::optional<LifeResults> results;
  std::vector<std::string> lost;
  {
    ProgressDisplay display(ctx.err, ChooseProgressMode(ctx.err, o.quiet));
    ScopedReporting reporting(display);
    results = ComputeLife(request);
    const std::string resultsFile = JoinPath(o.dir, LifeResultsFileName());
    // The file is added by hand only when the reporting has recorded no lost output; otherwise the
    // loop below supplies the names, and the file might be listed twice.
    if (results && !WriteLifeResultsFile(resultsFile, *results) && reporting.lostOutputs().empty())
      lost.push_back(resultsFile);
    for (const std::string& path : reporting.lostOutputs()) lost.push_back(path);
  }
  // Tested after the block, so the display is already closed on this path as well.
  if (!results) return kDataError;
  const LifeFormat format = o.json ? LifeFormat::Json : o.csv ? LifeFormat::Csv : LifeFormat::Table;
  PrintLife(ctx.out, *results, format, o.all);
  return ReportLostOutputs(lost, ctx.err);
}

}  // namespace

void AddLifeCommand(CLI::App& app, Context& ctx) {
  // The options must survive until parsing, after this function has returned; the callback's copy
  // of the pointer sees to that.
  auto o = std::make_shared<LifeOptions>();
  auto* cmd = app.add_subcommand(
      "life", "The random-vibration fatigue life of every part under a vibration profile");
  AddDirArgument(*cmd, o->dir, WithFileNames("Analysis directory (with {modal_participation})"));
  cmd->add_option("--profile", o->profile,
                  "A built-in profile (" + ProfileList() +
                      ") or a CSV file of frequency_hz,g2_per_hz breakpoints")
      ->required()
      ->type_name("NAME|FILE");
  cmd->add_option("--axis", o->axes, "The axis the base shakes in: x, y or z (repeatable)")
      ->required()
      ->type_name("x|y|z");
  cmd->add_option("--duration", o->durations,
                  "How long, per --axis in order, or one for all: 30min, 2h, 1h30min, 90s, 2d")
      ->required()
      ->type_name("TIME");
  cmd->add_option("--damping", o->damping,
                  "Damping of every mode (zeta=0.03 or q=20), or a CSV file of mode,zeta lines; "
                  "default Q = sqrt(fn)")
      ->type_name("zeta=N|q=N|FILE");
  cmd->add_option("--units", o->units, "The model's units")
      ->check(CLI::IsMember({"mm-t-s", "m-kg-s"}))
      ->capture_default_str();
  cmd->add_option(
         "--board-thickness", o->thickness,
         WithFileNames("Board thickness in the model's units, when DIR/{simplified_bbox} has no "
                       "board line"))
      ->check(Quiet(PositiveNumber()))
      ->capture_default_str()
      ->type_name("N");
  auto* json = cmd->add_flag("--json", o->json, "Print one JSON object instead of the table");
  // CSV excludes both --json and --all: there is one format at a time, and the CSV lists every
  // part anyway.
  auto* csv = cmd->add_flag("--csv", o->csv, "Print every part's life as CSV");
  json->excludes(csv);
  cmd->add_flag("--all", o->all, "List every part, not only the 20 worst (table or JSON)")
      ->excludes(csv);
  cmd->add_flag("--quiet", o->quiet, "Show no progress");
  AddNoWaitFlag(*cmd, o->noWait);
  cmd->footer(
      WithFileNames("Writes DIR/{life_results}, which tqs report shows.\n") +
      ExitStatusFooter(
          {{kSuccess},
           {kUsageError},
           {kDataError,
            "an input is missing or malformed (the message names the file and the line)"},
           {kCannotCreate, "the results file was not written (the table printed is complete)"},
           {kBusy}}));
  cmd->callback([o, &ctx] { ctx.status = Life(*o, ctx); });
}

}  // namespace tqs::cli
