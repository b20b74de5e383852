// Gathering the run report from an analysis directory and writing it.
#include "report/run_report.h"

#include <chrono>
#include <filesystem>
#include <unordered_map>

#include "boardmap/map_verdicts.h"
#include "converge/convergence_file.h"
#include "report/analysis_records.h"
#include "report/board_summary.h"
#include "report/html_report.h"
#include "report/input_files.h"
#include "report/parameters_in_effect.h"
#include "report/report_parts.h"
#include "text/analysis_files.h"
#include "text/atomic_output_file.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "tqsolver/parameters.h"
#include "verdicts/part_status.h"

namespace tqs::cli {

namespace {

namespace fs = std::filesystem;

// A file named in the request wins over the directory's own. GatherRunReport asks once and uses
// the answer both for the parameter rows and for the list of inputs, so the two agree on the file.
std::string ParametersFileOf(const ReportRequest& r) {
  if (!r.parametersFile.empty()) return r.parametersFile;
  return TQS_DirectoryParametersFile(r.sources.dir);
}

// The run's own verdicts and part statuses in place of those read back from its files.
void UseRunVerdicts(BoardPicture& picture, const Verdicts& run) {
  // The verdicts read from the files are wiped before the run's are attached, so that a part the
  // run does not name cannot keep an old severity or old modes.
  for (MapPart& part : picture.parts) {
    part.severity = 0;
    part.modes.clear();
  }
  picture.undrawn.clear();
  picture.haveVerdicts = true;
  AttachVerdicts(picture, run.parts);
  // Without statuses from the run, the picture keeps the statuses it was read with and its note on
  // why they are unknown.
  if (!run.statuses) return;
  // The first status of a designator, as the verdicts go by their first record.
  std::unordered_map<std::string, ETQS_PartStatus> first;
  for (const auto& p : run.statuses->parts) first.emplace(p.refdes, p.status);
  // A part the run's list does not name keeps the status read from the files.
  for (MapPart& part : picture.parts) {
    if (const auto found = first.find(part.refdes); found != first.end()) {
      part.status = found->second;
    }
  }
  // An empty text here is what lets RankedReportParts tell Passed from NotExamined, so it is
  // cleared only once the run's statuses are in place.
  picture.statusesUnknown.clear();
}

// The table is indexed by mode number, so slot 0 is skipped: numSF = 3 gives modes 1 to 3 from
// sf[1] to sf[3]. A count of TQS_MaxModes or more is cut to TQS_MaxModes - 1 rows.
std::vector<ModeRow> ModesOf(const FrequencyTable& table) {
  std::vector<ModeRow> modes;
  for (int i = 1; i <= table.numSF && i < TQS_MaxModes; ++i) {
    modes.push_back({i, table.sf[static_cast<std::size_t>(i)]});
  }
  return modes;
}

// Here the frequencies count from 0, so mode 1 is at index 0. A count of 5 with 3 frequencies
// gives five rows, the last two without a frequency; an unknown count gives no rows.
std::vector<ModeRow> ModesOf(const BoardPicture& picture) {
  std::vector<ModeRow> modes;
  for (int i = 1; i <= picture.numModes.value_or(0) && i < TQS_MaxModes; ++i) {
    const auto at = static_cast<std::size_t>(i - 1);
    std::optional<double> frequency;
    if (at < picture.modeFrequencies.size()) frequency = picture.modeFrequencies[at];
    modes.push_back({i, frequency});
  }
  return modes;
}

// The report's name of a method setting of the summary log.
std::string MethodName(const std::string& setting) {
  if (setting == "tilt_plane") return "Tilt planes";
  if (setting == "node_owner") return "Node owner";
  if (setting == "stress_measure") return "Stress measure";
  return setting;
}

// Every level other than Error becomes a warning.
MapMessage MessageOf(const TQS_Diagnostic& d) {
  const auto kind =
      d.level == TQS_Diagnostic::Error ? MapMessage::Kind::Error : MapMessage::Kind::Warning;
  return {kind, d.file, d.line, d.message};
}

// After the fact the summary log tells the analysis and the method settings in which its run
// differed from the standard analysis; the other settings of the run are recorded nowhere in the
// directory.
std::vector<ParameterRow> SettingsAfterTheFact(const RunReport& report) {
  constexpr const char* kNotRecorded = "not recorded in the analysis directory";
  std::vector<ParameterRow> rows = {
      {"Analysis", "", report.analysis.empty() ? "not known" : report.analysis, "",
       report.analysis.empty() ? "no run summary log names it" : "run summary log"},
      {"Board thickness", "", kNotRecorded, "", ""},
      {"Solver epsilon", "", kNotRecorded, "", ""},
      {"Sensitivity", "", kNotRecorded, "", ""},
  };
  for (const auto& [setting, value] : report.picture.methods) {
    rows.push_back({MethodName(setting), "", value, "", "run summary log"});
  }
  // A finished run records every method in which it differs from the standard one, so one that
  // records none ran the standard methods.
  if (!report.analysis.empty() && report.picture.methods.empty()) {
    rows.push_back({"Methods", "", "standard", "", "the run summary log names no other"});
  }
  return rows;
}

// A directory without the file is normal and passes silently; a file that is there but cannot be
// read adds a warning. In both cases the participation stays empty and the report goes on.
void ReadParticipation(RunReport& report, MapOutcome& outcome) {
  const std::string path = JoinPath(report.dir, TQS_ModalParticipationFileName);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return;
  TQS_FileError error;
  report.participation = TQS_ReadModalParticipation(path, error);
  if (!report.participation) {
    outcome.messages.push_back({MapMessage::Kind::Warning, error.file, error.line,
                                error.message + "; the report shows no mass and no mode's share "
                                                "of it"});
  }
}

// Marks the outcome as failed but does not stop anything; the caller has to return.
void Fail(MapOutcome& outcome, const std::string& file, std::string text) {
  outcome.failure = MapFailure::CannotWrite;
  outcome.messages.push_back({MapMessage::Kind::Error, file, 0, std::move(text)});
}

// Looks through the results as well as the inputs, so both lists must have been filled by
// GatherRunReport before.
bool ReplacesAnInput(const std::string& target, const RunReport& report) {
  for (const auto* files : {&report.inputs, &report.results}) {
    for (const FileRow& f : *files) {
      if (SameFile(target, f.path)) return true;
    }
  }
  return false;
}

}  // namespace

// Leaves the parameters file and the run untouched, so the directory's own parameters file is used
// and the report is one made after the fact unless the caller sets them.
ReportRequest DefaultReportRequest(const std::string& dir) {
  ReportRequest request;
  request.sources = DefaultMapSources(dir);
  request.reportPath = JoinPath(dir, files::kDefaultReport);
  return request;
}

// The steps build on each other: the picture comes first, the run's verdicts replace those in it
// before the parts are ranked, and the modes are known before the inputs, records and shapes are
// read. Only a picture that cannot be read ends the gathering; the report then holds little more
// than that picture.
MapOutcome GatherRunReport(const ReportRequest& request, RunReport& report) {
  report = RunReport{};
  MapOutcome outcome = ReadBoardPicture(request.sources, report.picture);
  if (!outcome.ok()) return outcome;
  report.dir = request.sources.dir;
  report.analysis = report.picture.analysis;
  report.fromRun = request.run.has_value();
  report.board = ReadBoardSummary(request.sources.dir, request.sources.simplifiedBBoxFile,
                                  request.sources.modelFile);
  report.version = TQS_VERSION;
  report.written = UtcText(std::chrono::system_clock::now());
  if (request.run) {
    UseRunVerdicts(report.picture, request.run->verdicts);
    report.modes = ModesOf(request.run->verdicts.frequencies);
    for (const TQS_Diagnostic& d : request.run->diagnostics) {
      report.runMessages.push_back(MessageOf(d));
    }
    report.parameters = request.run->settings;
    // Figures that are not complete are left out altogether, not shown in part.
    if (const auto& figures = request.run->verdicts.figures; figures && figures->complete) {
      report.figures = figures;
    }
  } else {
    report.modes = ModesOf(report.picture);
    report.parameters = SettingsAfterTheFact(report);
  }
  const std::string parametersFile = ParametersFileOf(request);
  // These rows follow the settings already in the list, from the run or from SettingsAfterTheFact.
  for (ParameterRow& row : ReadParametersInEffect(parametersFile, outcome)) {
    report.parameters.push_back(std::move(row));
  }
  report.parts = RankedReportParts(report.picture);
  report.inputs = DescribeInputs(request.sources, parametersFile, report.analysis,
                                 static_cast<int>(report.modes.size()));
  report.results = DescribeResults(request.sources);
  {
    // The block limits the capture to the reading of the life results; what it collected joins the
    // messages of the other readers.
    DiagnosticCapture capture;
    report.life = ReadLifeResultsFile(JoinPath(report.dir, LifeResultsFileName()));
    for (const TQS_Diagnostic& d : capture.Take()) outcome.messages.push_back(MessageOf(d));
  }
  ReadParticipation(report, outcome);
  // Receives the report as filled so far, so the parts, modes and analysis must be set by now.
  report.analyses = ReadAnalysisRecords(request.sources, report, outcome.messages);
  if (report.picture.board) {
    std::vector<std::optional<double>> frequencies;
    // Both ModesOf functions number their rows from 1 without gaps, so frequencies[0] belongs to
    // mode 1.
    for (const ModeRow& m : report.modes) frequencies.push_back(m.frequency);
    report.shapes = ReadModeShapes(report.dir, request.sources.modelFile, *report.picture.board,
                                   report.board.thickness, frequencies, report.participation);
  }
  report.convergence =
      converge::ReadConvergenceFile(JoinPath(report.dir, converge::kConvergenceFile));
  // Copied last, to take in the messages of all the readers above. What WriteRunReport adds later
  // reaches its caller but not the page.
  report.readMessages = outcome.messages;
  return outcome;
}

// All refusals come before the output file is opened, so a refused request leaves whatever is at
// the report path as it was.
MapOutcome WriteRunReport(const ReportRequest& request) {
  RunReport report;
  MapOutcome outcome = GatherRunReport(request, report);
  if (!outcome.ok()) return outcome;
  // Without any analysis every part would look as if it had passed.
  if (!report.picture.haveVerdicts && !report.life) {
    // One of the two is enough: a directory with only a life result still gets a report, its parts
    // shown without a verdict.
    outcome.failure = MapFailure::NoInput;
    outcome.messages.push_back({MapMessage::Kind::Error, request.sources.failedPartsFile, 0,
                                "no failed-parts file and no life result: no analysis has run "
                                "yet; run tqs run " +
                                    request.sources.dir + " (or tqs life) first"});
    return outcome;
  }
  if (const auto file = RunFileAt(request.reportPath, request.sources.dir)) {
    Fail(outcome, request.reportPath,
         "the report would replace " + *file +
             " of the analysis directory, which a run reads or writes; name another file");
    return outcome;
  }
  // The check above goes by the names of a run's files in the directory; this one compares with
  // the files the report itself lists, wherever they are.
  if (ReplacesAnInput(request.reportPath, report)) {
    Fail(outcome, request.reportPath, "the report would replace one of the files it reads");
    return outcome;
  }
  AtomicOutputFile out;
  if (!out.Open(request.reportPath, AtomicOutputFile::Mode::Replace)) {
    Fail(outcome, request.reportPath, "cannot create the report file: " + out.Failure());
    return outcome;
  }
  WriteReportHtml(out, report);
  // Nothing is tested while the page is being written, so the result of Close decides whether the
  // report counts as written.
  if (!out.Close()) {
    Fail(outcome, request.reportPath, "cannot write the report file: " + out.Failure());
  } else {
    outcome.messages.push_back(
        {MapMessage::Kind::Note, request.reportPath, 0, "the report is written"});
  }
  return outcome;
}

}  // namespace tqs::cli
