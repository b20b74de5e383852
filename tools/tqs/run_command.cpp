// tqs run: one calculation on an analysis directory, and its verdicts.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "boardmap/board_map.h"
#include "layout/bbox_files.h"
#include "layout/ccx_deck.h"
#include "layout/text_fields.h"
#include "report/run_report.h"
#include "text/analysis_files.h"
#include "text/files.h"
#include "text/text_scanner.h"
#include "tqs/command_support.h"
#include "tqs/commands.h"
#include "tqs/diagnostics_printer.h"
#include "tqs/epsilon_check.h"
#include "tqs/exit_codes.h"
#include "tqs/help_text.h"
#include "tqs/map_report.h"
#include "tqs/progress_display.h"
#include "tqs/run_outputs.h"
#include "tqsolver/board_files.h"
#include "tqsolver/host.h"
#include "tqsolver/parameters.h"
#include "verdicts/solver_session.h"

namespace tqs::cli {

namespace {

// Carries one calculation from the parsed options to an exit status. The callback notes which
// options were typed and gives Run a copy of RunOptions; Run builds the solver request, refuses
// clashing outputs, takes the run lock and installs the process settings before the solver starts.
// From then on the input and summary paths come from the settings read back, not from the options.
// The verdicts are printed before the map and the report are written, so a failure there costs
// only that output and shows in the closing status.
struct RunOptions {
  std::string dir;
  std::string analysis = "stress";
  // Empty when the option was not given; --analysis then decides which analysis runs.
  std::string solverValue;
  // The numeric options are kept as text, which the validators check, Run parses, and the messages
  // and the report repeat as the user wrote it.
  std::string thickness = NumberText(TQS_kDefaultBoardThickness);
  // Where the thickness comes from, when not from the option or its default.
  std::string thicknessSource;
  std::string epsilon = NumberText(TQS_kDefaultEpsilon);
  std::string sensitivity = "2";
  std::string bbox, simplifiedBBox, summary, failedParts, params, log, map, report;
  std::string tracePart, traceFile;
  std::string tiltPlane = "three-node";
  std::string stressMeasure = "peak";
  std::string nodeOwner = "box";
  unsigned threads = 0;
  OutputFlags output;
  bool quiet = false;
  bool noWait = false;
  // The options given on the command line, for the report's sources of the settings.
  std::set<std::string> given;
};

// Gathers the options into the settings the library reads. Paths that were not given are passed on
// empty, apart from the parameters file.
TQS_ProcessSettings SettingsFor(const RunOptions& o, double epsilon) {
  TQS_ProcessSettings s;
  s.analysisDir = o.dir;
  s.bboxFile = o.bbox;
  s.simplifiedBBoxFile = o.simplifiedBBox;
  s.summaryLog = o.summary;
  s.failedPartsFile = o.failedParts;
  s.logFile = o.log;
  s.solverEpsilon = epsilon;
  s.threads = o.threads;
  // The validators admit just two names for each method option, so whatever is not the alternative
  // is the standard method.
  s.tiltPlane = o.tiltPlane == "fit" ? ETQS_TiltPlane_Fit : ETQS_TiltPlane_ThreeNodes;
  s.stressMeasure = o.stressMeasure == "footprint-mean" ? ETQS_StressMeasure_FootprintMean
                                                        : ETQS_StressMeasure_Peak;
  s.nodeOwner = o.nodeOwner == "mesh" ? ETQS_NodeOwner_Mesh : ETQS_NodeOwner_Box;
  s.parametersFile = o.params;
  // The directory's own file is looked for only when --params is absent. The result may still be
  // empty, which the report shows as none.
  if (s.parametersFile.empty()) s.parametersFile = TQS_DirectoryParametersFile(o.dir);
  return s;
}

// Knows only the options the callback of AddRunCommand puts into given; one missing from that list
// would be shown as default even when typed.
std::string SourceOf(const RunOptions& o, const std::string& option) {
  return o.given.count(option) != 0 ? option : "default";
}

// The method settings in which the run differs from the standard analysis of its kind.
std::vector<std::pair<std::string, std::string>> Methods(const RunOptions& o, bool transition) {
  // Stays empty for a standard run. A method of the other analysis is left out even when it was
  // set: a transition run with --stress-measure footprint-mean does not list it, as the setting
  // plays no part there.
  std::vector<std::pair<std::string, std::string>> methods;
  if (transition && o.tiltPlane != "three-node") methods.emplace_back("tilt_plane", o.tiltPlane);
  if (!transition && o.stressMeasure != "peak")
    methods.emplace_back("stress_measure", o.stressMeasure);
  if (o.nodeOwner != "box") methods.emplace_back("node_owner", o.nodeOwner);
  return methods;
}

// The settings of the run as the report lists them, each with the option that set it or
// "default", the methods of its analysis among them, so that a report says which were used also
// when they were the standard ones.
std::vector<ParameterRow> RunSettings(const RunOptions& o, const TQS_ProcessSettings& paths,
                                      bool transition) {
  // --solver-value and --analysis exclude each other, so a given solver value is the source of the
  // analysis: with --solver-value 7 the row reads stress, from --solver-value 7.
  const bool bySolverValue = !o.solverValue.empty();
  std::vector<ParameterRow> rows = {
      {"Analysis", "", transition ? "transition" : "stress", "",
       bySolverValue ? "--solver-value " + o.solverValue : SourceOf(o, "--analysis")},
      {"Board thickness", "", o.thickness, "",
       o.thicknessSource.empty() ? SourceOf(o, "--board-thickness") : o.thicknessSource},
      {"Solver epsilon", "", o.epsilon, "", SourceOf(o, "--epsilon")},
      {"Sensitivity", "", o.sensitivity, "", SourceOf(o, "--sensitivity")},
      {"Parameters file", "", paths.parametersFile.empty() ? "none" : paths.parametersFile, "",
       o.params.empty() ? WithFileNames("default (DIR/{parameters} when it exists)") : "--params"},
  };
  // Only the method that belongs to the analysis being run is listed; the node owner applies to
  // both and follows in either case.
  if (transition) {
    rows.push_back({"Tilt planes", "", o.tiltPlane, "", SourceOf(o, "--tilt-plane")});
  } else {
    rows.push_back({"Stress measure", "", o.stressMeasure, "", SourceOf(o, "--stress-measure")});
  }
  rows.push_back({"Node owner", "", o.nodeOwner, "", SourceOf(o, "--node-owner")});
  return rows;
}

// The report after a successful run, from its files and what only the run knows.
int WriteReport(const RunOptions& o, const TQS_ProcessSettings& paths, bool transition,
                RunFacts facts, Context& ctx) {
  // The defaults are overwritten with the paths this run really used, so that a run with --bbox or
  // --summary is not reported from the directory's standard files.
  ReportRequest request = DefaultReportRequest(o.dir);
  request.sources.analysis = transition ? "transition" : "stress";
  request.sources.bboxFile = paths.bboxFile;
  request.sources.simplifiedBBoxFile = paths.simplifiedBBoxFile;
  request.sources.failedPartsFile = paths.failedPartsFile;
  request.sources.summaryLog = paths.summaryLog;
  request.reportPath = o.report;
  request.parametersFile = paths.parametersFile;
  // The settings are filled in here, before the facts are moved into the request; the caller
  // supplies only the verdicts and the diagnostics.
  facts.settings = RunSettings(o, paths, transition);
  request.run = std::move(facts);
  // Every failure of the report, an unreadable input included, becomes kCannotCreate: for the run
  // it is simply an output that was not written.
  return ReportMapOutcome(WriteRunReport(request), ctx.err) != 0 ? kCannotCreate : 0;
}

// The thickness the parts were placed for, from the board line of the simplified bounding-box
// file that tqs placement writes: the default when --board-thickness is not given, and warned
// about when it is and differs.
void TakeBoardLineThickness(RunOptions& o, const std::string& simplifiedPath, double& thickness,
                            Context& ctx) {
  const auto line = TQS_ReadBoardLine(simplifiedPath);
  // Without a board line, or with one that names no thickness, the option or its default stands.
  if (!line || !line->thickness) return;
  const std::string where = simplifiedPath + ":" + std::to_string(line->line);
  // Asks whether the option was typed, not whether its value differs from the default, so a
  // default thickness typed on purpose still wins over the board line.
  if (o.given.count("--board-thickness") == 0) {
    // The number goes to the solver and the text to the messages and the report, so both have to
    // change together.
    thickness = *line->thickness;
    o.thickness = NumberText(thickness);
    o.thicknessSource = where + " (the board line)";
    return;
  }
  // The numbers are compared, not their texts, so writing 1.60 where the file has 1.6 does not
  // count as a difference by itself. A real difference only warns, and the typed value stays in
  // use.
  if (!layout::SameThickness(*line->thickness, thickness)) {
    const std::string placed = NumberText(*line->thickness);
    PrintWarning(ctx.err, "--board-thickness " + o.thickness + " differs from the thickness " +
                              placed + " of the board line at " + where +
                              ", for which the parts were placed (bottom parts at z = -" + placed +
                              "); the run looks for the bottom face at z = -" + o.thickness);
  }
}

// Board modes lie between about 1 Hz (a large, soft board) and 20 kHz (a small, stiff one); a
// first mode outside them almost always comes from a model in other units than mm, t and MPa.
constexpr double kLowestPlausibleHz = 1.0;
constexpr double kHighestPlausibleHz = 20000.0;

void WarnOfImplausibleModes(const FrequencyTable& table, const std::string& dir, Context& ctx) {
  // The first mode is read from index 1, so a table without modes has to leave before that.
  if (table.numSF < 1) return;
  const double first = table.sf[1];
  // Both limits belong to the plausible range: exactly 1 Hz or 20000 Hz passes, 0.5 Hz or 25000 Hz
  // warns. The verdicts are printed either way.
  if (first >= kLowestPlausibleHz && first <= kHighestPlausibleHz) return;
  PrintWarning(ctx.err, JoinPath(dir, files::kResults) + ": the first mode is at " +
                            NumberText(first) +
                            " Hz, outside the 1 Hz to 20 kHz of a board's modes; the model is "
                            "probably in other units than mm, t/mm³ and MPa (a density in kg/m³, "
                            "a modulus in Pa), and every verdict is of that model");
}

// Every file the run writes, with the name each has in the directory when it is the default.
std::vector<RunOutput> RunOutputs(const RunOptions& o) {
  // A given path is taken as it stands; only the standard names are put under the analysis
  // directory.
  const auto at = [&](const std::string& given, std::string_view name) {
    return given.empty() ? JoinPath(o.dir, name) : given;
  };
  // The map and the report have no standard name in a run, so their third member is empty, and
  // their path is empty too when they were not asked for.
  std::vector<RunOutput> outputs = {
      {"--failed-parts", at(o.failedParts, files::kFailedParts), files::kFailedParts},
      {"--summary", at(o.summary, files::kSummaryLog), files::kSummaryLog},
      {"--log", at(o.log, files::kSolverLog), files::kSolverLog},
      {"--map", o.map, {}},
      {"--report", o.report, {}}};
  // The trace is an output only when a part was named for it, in line with --trace-file needing
  // --trace.
  if (!o.tracePart.empty()) {
    outputs.push_back(
        {"--trace-file", at(o.traceFile, files::kTransitionTrace), files::kTransitionTrace});
  }
  return outputs;
}

// Takes the options by value because the board line may replace the thickness and its source for
// this run.
int Run(RunOptions o, Context& ctx) {
  // The validators have accepted every number already.
  SolverRequest request;
  request.boardThickness = *ParseWholeDouble(o.thickness);
  request.epsilon = *ParseWholeDouble(o.epsilon);
  request.sensitivity = static_cast<_tq_sensitivity>(*ParseWholeInt(o.sensitivity));
  // A given solver value is cast and passed on unchanged: 7 reaches the library as 7, and
  // transition below is then false, so the run is treated as a stress analysis throughout.
  request.solverValue = o.solverValue.empty()
                            ? (o.analysis == "transition" ? ETQ_Transition : ETQ_Stress)
                            : static_cast<_tq_solver_value>(*ParseWholeInt(o.solverValue));
  // The library runs the transition analysis for solver value 1 and the stress analysis for
  // every other value.
  const bool transition = request.solverValue == ETQ_Transition;
  if (o.nodeOwner == "mesh") {
    std::error_code ec;
    const std::string owners = JoinPath(o.dir, files::kNodeParts);
    // With the error code overload a failed look at the file gives false instead of throwing, so a
    // path that cannot be examined ends in the same message as a missing one.
    if (!std::filesystem::is_regular_file(owners, ec)) {
      PrintError(ctx.err, owners +
                              " is missing, and --node-owner mesh takes every part's body nodes "
                              "from it; tqs solve writes it, or tqs import-ccx with --deck");
      return kUsageError;
    }
  }

  // Refused before the run: an output written over a file the run reads, the next run reads, or
  // this run writes under another role would lose it or corrupt the verdicts.
  if (const auto problem =
          RunOutputProblem(RunOutputs(o), {o.bbox, o.simplifiedBBox, o.params}, o.dir)) {
    // Nothing has been locked, configured or written by Run at this point, so a refused command
    // leaves the outputs of the previous run as they were.
    PrintError(ctx.err, *problem);
    return kUsageError;
  }

  // Held from before the solver reads anything until the map is drawn.
  TQS_RunLock lock;
  if (const int busy = LockAnalysisDirectory(o.dir, o.noWait, lock, ctx.err); busy != 0) {
    return busy;
  }
  // The settings hold for the whole process, so they are installed only once the lock is taken,
  // and they have to be in place before RunSolver.
  TQS_SetProcessSettings(SettingsFor(o, request.epsilon));
  // Read back because the options may be empty; the board line, the epsilon check and the report
  // below all use these paths.
  const TQS_ProcessSettings paths = TQS_GetProcessSettings();
  // May change request.boardThickness, so it has to come before the epsilon check and the solver,
  // which both use that number.
  TakeBoardLineThickness(o, paths.simplifiedBBoxFile, request.boardThickness, ctx);
  if (const auto concern =
          EpsilonConcern(request.epsilon, request.boardThickness, paths.bboxFile)) {
    PrintWarning(ctx.err, *concern);
  }

  // These four outlive the block below, which ends with the progress display gone, so the verdicts
  // are not printed into a bar.
  Verdicts verdicts;
  int libraryErrors = 0;
  std::vector<std::string> lostOutputs;
  std::vector<TQS_Diagnostic> diagnostics;
  {
    // The display comes before the reporting that is given it, since objects are destroyed in
    // reverse order: the reporting ends while the display still exists, and then the bar is
    // cleared.
    ProgressDisplay display(ctx.err, ChooseProgressMode(ctx.err, o.quiet));
    ScopedReporting reporting(display, &diagnostics);
    if (!o.tracePart.empty()) {
      // Set before RunSolver so that the trace is in place when the transition checks begin.
      TQS_SetTransitionTrace(o.tracePart, o.traceFile.empty()
                                              ? JoinPath(o.dir, files::kTransitionTrace)
                                              : o.traceFile);
    }
    try {
      verdicts = RunSolver(request);
    } catch (const std::bad_alloc&) {
      // PrintError writes straight to the stream and not through the display, so the bar has to be
      // removed first.
      display.Finish();
      PrintError(ctx.err, "the calculation failed: " + std::generic_category().message(ENOMEM) +
                              "; the run stops");
      // Returning from inside the block still destroys the reporting and the display, and releases
      // what the surrounding locals hold.
      return kInternalError;
    } catch (const std::exception& e) {
      // This handler has to follow the one for bad_alloc, which derives from std::exception and
      // would otherwise be caught here.
      display.Finish();
      PrintError(ctx.err, std::string("the calculation failed: ") + e.what());
      return kInternalError;
    }
    // The error count and the lost outputs are copied out now, because reporting ceases to exist
    // at the end of the block.
    libraryErrors = reporting.errors();
    lostOutputs = reporting.lostOutputs();
  }
  // Set after the solver call, whose result replaces the whole verdicts object and would discard
  // anything stored earlier.
  verdicts.methods = Methods(o, transition);

  if (verdicts.rc != ETQS_No_Error) {
    // The library names the file behind every code it returns; this is for any other code.
    if (libraryErrors == 0) {
      PrintError(ctx.err, "the calculation failed with code " + std::to_string(verdicts.rc));
    }
    std::error_code ec;
    // The hint needs all three conditions: the results error, no results file, and a deck present.
    // A results file that exists but cannot be read would not be helped by advice to solve first.
    if (verdicts.rc == ETQS_Results_Error &&
        !std::filesystem::exists(JoinPath(o.dir, files::kResults), ec) &&
        std::filesystem::is_regular_file(JoinPath(o.dir, layout::kDeckFile), ec)) {
      ctx.err << "tqs: note: " << o.dir
              << " holds a board model but no solved analysis; run tqs solve " << o.dir
              << " first\n";
    }
    // A failed run still prints its JSON, so that a program reading the output gets a document;
    // the other formats print nothing here. The library's code then becomes the exit status.
    if (o.output.json) PrintVerdicts(ctx.out, verdicts, OutputFormat::Json, o.output.all);
    return verdicts.rc;
  }
  // Comes before the verdicts so that the doubt about the units is raised ahead of the results it
  // concerns.
  WarnOfImplausibleModes(verdicts.frequencies, o.dir, ctx);
  PrintVerdicts(ctx.out, verdicts, o.output.format(), o.output.all);

  if (!o.map.empty()) {
    const MapOutcome map = WriteBoardMap(o.dir, transition ? "transition" : "stress", o.map);
    // A failed map does not end the run: its path joins the outputs the solver already lost, and
    // the report is still attempted.
    if (ReportMapOutcome(map, ctx.err) != 0) lostOutputs.push_back(o.map);
  }
  // The report has to stay the last user of the verdicts and the diagnostics, because both are
  // moved into it and must not be read afterwards.
  if (!o.report.empty() &&
      WriteReport(o, paths, transition, {std::move(verdicts), std::move(diagnostics), {}}, ctx) !=
          0) {
    lostOutputs.push_back(o.report);
  }
  // One closing line names everything this run failed to write.
  return ReportLostOutputs(lostOutputs, ctx.err);
}

}  // namespace

void AddRunCommand(CLI::App& app, Context& ctx) {
  // CLI11 fills these options after this function has returned; the callback's pointer keeps them
  // alive, and Run works on a copy of them.
  auto o = std::make_shared<RunOptions>();
  auto* cmd = app.add_subcommand("run", "Run one calculation on an analysis directory");
  AddDirArgument(*cmd, o->dir, "Analysis directory");
  // The option is kept in a variable so that --solver-value can name it in excludes; giving both
  // is refused during parsing.
  auto* analysis = cmd->add_option("--analysis", o->analysis, "Analysis to run")
                       ->check(Quiet(CLI::IsMember({"stress", "transition"})))
                       ->type_name("stress|transition")
                       ->capture_default_str();
  cmd->add_option("--solver-value", o->solverValue,
                  "Solver value passed unchanged to the library (1 transition, any other stress)")
      ->check(WholeNumber())
      ->type_name("N")
      ->excludes(analysis);
  cmd->add_option("--board-thickness", o->thickness,
                  "Board thickness (default: the board line of the simplified bounding-box file, "
                  "else " +
                      NumberText(TQS_kDefaultBoardThickness) + ")")
      ->check(PositiveNumber())
      ->type_name("N")
      ->capture_default_str();
  cmd->add_option("--epsilon", o->epsilon, "Solver epsilon, the tolerance of every comparison")
      ->check(PositiveNumber())
      ->type_name("N")
      ->capture_default_str();
  cmd->add_option("--sensitivity", o->sensitivity,
                  "Sensitivity grade, 1 low, 2 mid, 3 high: written into the parameters file's "
                  "settings block; no analysis reads it, so it changes no verdict")
      ->check(Quiet(CLI::IsMember({"1", "2", "3"})))
      ->type_name("1|2|3")
      ->capture_default_str();
  cmd->add_option("--bbox", o->bbox, WithFileNames("Bounding-box file (default DIR/{bbox})"))
      ->type_name("FILE");
  cmd->add_option("--simplified-bbox", o->simplifiedBBox,
                  WithFileNames("Simplified bounding-box file (default DIR/{simplified_bbox})"))
      ->type_name("FILE");
  cmd->add_option("--summary", o->summary,
                  WithFileNames("Run summary log (default DIR/{summary_log})"))
      ->type_name("FILE");
  cmd->add_option(
         "--failed-parts", o->failedParts,
         WithFileNames("Failed-parts file written by the run (default DIR/{failed_parts})"))
      ->type_name("FILE");
  cmd->add_option(
         "--params", o->params,
         WithFileNames("Parameters file (default DIR/{parameters}, used only when it exists)"))
      ->check(Quiet(CLI::ExistingFile))
      ->type_name("FILE");
  cmd->add_option("--log", o->log, WithFileNames("Solver log (default DIR/{solver_log})"))
      ->type_name("FILE");
  AddOutputFlags(*cmd, o->output);
  cmd->add_flag("--quiet", o->quiet, "Show no progress");
  AddNoWaitFlag(*cmd, o->noWait);
  cmd->add_option(
         "--threads", o->threads,
         "Threads that read the input files (0, the default: one per processor this process "
         "may run on, at most 16); "
         "the results are the same for any number")
      ->type_name("N")
      ->capture_default_str();
  cmd->add_option("--map", o->map, "Also draw the board map into this SVG file")->type_name("FILE");
  cmd->add_option("--report", o->report,
                  "Also write the HTML report of the run, with its warnings, into this file")
      ->type_name("FILE");
  cmd->add_option("--tilt-plane", o->tiltPlane,
                  "Transition analysis: span each part's board and body plane by its three chosen "
                  "nodes (the standard analysis) or by the area-weighted least-squares fit through "
                  "every board-face node of its closed footprint and every node of its body's "
                  "outer face")
      ->check(Quiet(CLI::IsMember({"three-node", "fit"})))
      ->type_name("three-node|fit")
      ->capture_default_str();
  cmd->add_option("--stress-measure", o->stressMeasure,
                  "Stress analysis: a part's figure in a mode is the highest stress of a body node "
                  "in its grown box (peak, the standard analysis) or the area-weighted mean stress "
                  "of the board-face nodes in its footprint (footprint-mean), which the mesh "
                  "hardly moves")
      ->check(Quiet(CLI::IsMember({"peak", "footprint-mean"})))
      ->type_name("peak|footprint-mean")
      ->capture_default_str();
  cmd->add_option(
         "--node-owner", o->nodeOwner,
         WithFileNames(
             "Which nodes are a part's body nodes in both analyses: those in its box, given "
             "to the first part in file order (box, the standard analysis), or those of its "
             "own body elements as DIR/{node_parts} lists them (mesh; tqs solve writes it)"))
      ->check(Quiet(CLI::IsMember({"box", "mesh"})))
      ->type_name("box|mesh")
      ->capture_default_str();
  // Kept so that --trace-file can require it: a trace path without a part to trace is refused
  // during parsing.
  auto* trace = cmd->add_option("--trace", o->tracePart,
                                "Trace the transition checks of this part (transition analysis)")
                    ->type_name("REFDES");
  cmd->add_option("--trace-file", o->traceFile,
                  WithFileNames("Where the trace goes (default DIR/{transition_trace})"))
      ->needs(trace)
      ->type_name("FILE");
  // The library's codes are listed beside the command's own because Run returns them unchanged as
  // the exit status.
  cmd->footer(ExitStatusFooter(
      {{kSuccess},
       {ETQS_Summary_Error},
       {ETQS_BBox_Error},
       {ETQS_Model_Error},
       {ETQS_Mode_File_Error,
        "a per-mode file cannot be read (too many open files, no memory, an I/O error)"},
       {ETQS_Results_Error,
        "{results} is missing or unreadable, or the parameters file unreadable"},
       {ETQS_Mode_Results_Error},
       {kUsageError},
       {kInternalError},
       {kCannotCreate, "an output was not written (the verdicts printed are complete)"},
       {kBusy}}));
  cmd->callback([o, cmd, &ctx] {
    // Each option that RunSettings looks up through SourceOf has to be in this list.
    // --solver-value and --params are absent because there a text that is not empty already shows
    // they were given.
    for (const char* option : {"--analysis", "--board-thickness", "--epsilon", "--sensitivity",
                               "--tilt-plane", "--stress-measure", "--node-owner"}) {
      // The count is known only after parsing, which is why this is done in the callback. It tells
      // a typed value from an equal default, which the bound fields cannot.
      if (cmd->count(option) != 0) o->given.insert(option);
    }
    ctx.status = Run(*o, ctx);
  });
}

}  // namespace tqs::cli
