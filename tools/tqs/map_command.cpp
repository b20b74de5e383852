// tqs map: the board map of an analysis directory's last run.
#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "boardmap/board_map.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/help_text.h"
#include "tqs/map_report.h"

namespace tqs::cli {

namespace {

// Draws the board map of an analysis directory on request. AddMapCommand binds the options to a
// shared MapOptions, and the parsed command calls Map, which locks the directory, lets SourcesFor
// lay the given paths over the directory's defaults, and turns the drawing's outcome into messages
// and an exit status. An empty string in an option field means the option was not given.
struct MapOptions {
  std::string dir;
  std::string analysis;
  std::string svgPath, bbox, simplifiedBBox, failedParts, summary;
  bool noWait = false;
};

MapSources SourcesFor(const MapOptions& o) {
  MapSources s = DefaultMapSources(o.dir);
  s.analysis = o.analysis;
  const auto chosen = [](std::string& field, const std::string& option) {
    // An empty option leaves the default alone: with only --output x.svg, svgPath becomes x.svg
    // and the other four paths stay as DefaultMapSources set them.
    if (!option.empty()) field = option;
  };
  chosen(s.svgPath, o.svgPath);
  chosen(s.bboxFile, o.bbox);
  chosen(s.simplifiedBBoxFile, o.simplifiedBBox);
  chosen(s.failedPartsFile, o.failedParts);
  chosen(s.summaryLog, o.summary);
  return s;
}

int Map(const MapOptions& o, Context& ctx) {
  // A run going on would be appending to the summary log the map reads its modes from.
  TQS_RunLock lock;
  // The lock is declared outside the condition so that it lasts until Map returns, past the
  // drawing. A nonzero status ends the command before any input is read.
  if (const int busy = LockAnalysisDirectory(o.dir, o.noWait, lock, ctx.err); busy != 0) {
    return busy;
  }
  return ReportMapOutcome(DrawBoardMap(SourcesFor(o)), ctx.err);
}

}  // namespace

void AddMapCommand(CLI::App& app, Context& ctx) {
  // Parsing writes into these options after this function has returned, so they cannot be locals.
  // The callback's copy of the pointer keeps them alive.
  auto o = std::make_shared<MapOptions>();
  auto* cmd = app.add_subcommand(
      "map", "Draw the board with its parts coloured by the verdicts of the last run, as SVG");
  AddDirArgument(*cmd, o->dir, "Analysis directory");
  cmd->add_option("-o,--output", o->svgPath,
                  WithFileNames("SVG file to write (default DIR/{default_map})"))
      ->type_name("FILE");
  cmd->add_option("--analysis", o->analysis,
                  "Analysis named in the title (default: the one of the summary log)")
      ->check(Quiet(CLI::IsMember({"stress", "transition"})))
      ->type_name("stress|transition");
  cmd->add_option("--failed-parts", o->failedParts,
                  WithFileNames("Failed-parts file of the run (default DIR/{failed_parts})"))
      ->type_name("FILE");
  cmd->add_option("--bbox", o->bbox, WithFileNames("Bounding-box file (default DIR/{bbox})"))
      ->type_name("FILE");
  cmd->add_option("--simplified-bbox", o->simplifiedBBox,
                  WithFileNames("Simplified bounding-box file, for its board line (default "
                                "DIR/{simplified_bbox})"))
      ->type_name("FILE");
  cmd->add_option(
         "--summary", o->summary,
         WithFileNames("Run summary log, for the mode frequencies (default DIR/{summary_log})"))
      ->type_name("FILE");
  AddNoWaitFlag(*cmd, o->noWait);
  cmd->footer(ExitStatusFooter({{kSuccess},
                                {kUsageError},
                                {kNoInput, "an input of the map cannot be read"},
                                {kCannotCreate, "the SVG file was not written"},
                                {kBusy}}));
  cmd->callback([o, &ctx] { ctx.status = Map(*o, ctx); });
}

}  // namespace tqs::cli
