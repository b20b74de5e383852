// Reading what the analysis directory keeps of each analysis's last finished run.
#include "report/analysis_records.h"

#include <chrono>
#include <filesystem>

#include "boardmap/map_verdicts.h"
#include "report/input_files.h"
#include "report/report_parts.h"
#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "tqsolver/life.h"
#include "tqsolver/part_data_log.h"
#include "tqsolver/summary_log.h"
#include "verdicts/status_recovery.h"

namespace tqs::cli {

namespace {

namespace fs = std::filesystem;
using Time = fs::file_time_type;

// ReadAnalysisRecords gives at most one record each for stress, transition and life, in that
// order. The analysis that `report` is about is only marked as the last run; the other of the
// first two is rebuilt by EarlierRun from its section of the summary log and its part data log.
// Date then stamps each record and compares it with the newest model file, which ModelTime finds.
// File times come from WriteTime, which is empty for a missing or unreadable file; such a record
// carries neither a date nor a stale note.
std::optional<Time> WriteTime(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return std::nullopt;
  const Time time = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  return time;
}

// The file clock's epoch differs between platforms, so the time is converted to the system clock
// before it is written out.
std::string Utc(Time time) { return UtcText(std::chrono::file_clock::to_sys(time)); }

// The newest of the model's files a run reads: the results file, the model file, both
// bounding-box files and the mode files, with the name of the newest.
std::optional<std::pair<Time, std::string>> ModelTime(const MapSources& s) {
  std::optional<std::pair<Time, std::string>> newest;
  const auto consider = [&](const std::string& path) {
    // Missing files are passed over. Of files with equal times, the first one considered gives the
    // name.
    if (const auto t = WriteTime(path); t && (!newest || *t > newest->first)) {
      newest = {*t, fs::path(path).filename().string()};
    }
  };
  for (const std::string& path :
       {JoinPath(s.dir, files::kResults), s.modelFile, s.bboxFile, s.simplifiedBBoxFile}) {
    consider(path);
  }
  std::error_code ec;
  // The error_code forms keep a missing or unreadable folder from throwing; an error ends the
  // scan, and the newest file found so far stands.
  for (fs::directory_iterator it(s.dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (TQS_IsModeFileName(it->path().filename().string())) consider(it->path().string());
  }
  return newest;
}

// Stale when the record was written before the newest file of the model it judged.
void Date(AnalysisRecord& record, std::optional<Time> written,
          const std::optional<std::pair<Time, std::string>>& model) {
  if (!written) return;
  record.written = Utc(*written);
  // Equal times do not count as stale. A record of 12:00 with a model file of 12:05 is stale, and
  // the note names that file.
  if (model && *written < model->first) {
    record.stale =
        "older than the model: " + model->second + " was written after it, at " + Utc(model->first);
  }
}

// An earlier run of `analysis`, from its summary log section and its part data log.
AnalysisRecord EarlierRun(const MapSources& s, const RunReport& report,
                          const TQS_SummaryRun& section, std::vector<MapMessage>& messages) {
  AnalysisRecord record;
  record.analysis = section.analysis;
  record.numModes = section.numModes;
  record.methods = section.methods;
  const std::string partData = JoinPath(s.dir, TQS_PartDataLogName(section.analysis));
  record.source = "the last finished " + section.analysis + " run in the run summary log, and " +
                  fs::path(partData).filename().string();
  // A copy, because the report's picture belongs to another analysis. The parts stay, but their
  // severities, modes and statuses are reset, so that no result of that run shows up in this
  // record.
  BoardPicture picture = report.picture;
  for (MapPart& part : picture.parts) {
    part.severity = 0;
    part.modes.clear();
    part.status = ETQS_Part_Passed;
  }
  picture.undrawn.clear();
  picture.statusesUnknown.clear();
  // Read by the failed-parts file's reader, as the run wrote them into its section.
  std::vector<PartVerdict> verdicts;
  {
    // Collects what the reader reports, so that it reaches the caller as messages; each becomes a
    // warning, whatever its severity was. The block ends the capture before the statuses are
    // recovered.
    DiagnosticCapture capture;
    verdicts = ReadVerdictText(section.partRecords, s.summaryLog);
    for (const TQS_Diagnostic& d : capture.Take()) {
      messages.push_back({MapMessage::Kind::Warning, d.file, d.line, d.message});
    }
  }
  picture.haveVerdicts = true;
  AttachVerdicts(picture, verdicts);
  StatusSources statuses{s.bboxFile, s.summaryLog, s.dir, section.analysis};
  const RecoveredStatuses recovered = RecoverStatuses(statuses, verdicts);
  if (recovered.statuses) {
    // The first judgement with the part's refdes counts; a part without one keeps the status it
    // had.
    for (MapPart& part : picture.parts) {
      for (const PartJudgement& p : recovered.statuses->parts) {
        if (p.refdes == part.refdes) {
          part.status = p.status;
          break;
        }
      }
    }
  } else {
    // The record is kept even so: the verdicts of the summary log still stand, and only the parts'
    // statuses are marked unknown.
    picture.statusesUnknown = recovered.file + ": " + recovered.why;
    record.incomplete = "its part data log does not tell which parts it examined";
  }
  record.parts = RankedReportParts(picture);
  // Dated by the part data log, which is named for this analysis; the summary log holds the
  // sections of other runs too, so its time may be that of a later one.
  Date(record, WriteTime(partData), ModelTime(s));
  return record;
}

}  // namespace

std::vector<AnalysisRecord> ReadAnalysisRecords(const MapSources& sources, const RunReport& report,
                                                std::vector<MapMessage>& messages) {
  std::vector<AnalysisRecord> records;
  const auto model = ModelTime(sources);
  const auto sections = TQS_ReadSummaryLogRuns(sources.summaryLog);
  for (const char* analysis : {"stress", "transition"}) {
    // Without a readable summary log neither analysis gets a record, but the life below still can.
    if (!sections) break;
    const TQS_SummaryRun* last = nullptr;
    for (const TQS_SummaryRun& section : *sections) {
      // No break here: later sections overwrite earlier ones, so the last run of this analysis in
      // the log is taken.
      if (section.analysis == analysis) last = &section;
    }
    if (last == nullptr) continue;
    if (analysis != report.analysis) {
      records.push_back(EarlierRun(sources, report, *last, messages));
      continue;
    }
    AnalysisRecord record;
    record.analysis = analysis;
    record.lastRun = true;
    record.numModes = last->numModes;
    record.methods = last->methods;
    record.source = "the failed-parts file and the last finished run in the run summary log";
    if (!report.picture.haveVerdicts) record.incomplete = "there is no failed-parts file";
    // An empty analysis name marks a run that did not finish. back() is valid because `last`
    // points into the same list. This reason replaces the one about the failed-parts file when
    // both apply.
    if (sections->back().analysis.empty()) {
      record.incomplete =
          "the last run in the summary log did not finish; this is the last one that did";
    }
    Date(record, WriteTime(sources.failedPartsFile), model);
    records.push_back(std::move(record));
  }
  // The life record does not depend on the summary log, and its number of modes and methods stay
  // at their defaults.
  if (report.life) {
    AnalysisRecord record;
    record.analysis = "life";
    const std::string file = JoinPath(sources.dir, LifeResultsFileName());
    record.source = LifeResultsFileName();
    Date(record, WriteTime(file), model);
    // The life takes the modal data too.
    const auto participation = WriteTime(JoinPath(sources.dir, TQS_ModalParticipationFileName));
    // Looked at only when the model has not already made the record stale, so that the first
    // reason is kept. Both times must exist before they are compared.
    if (record.stale.empty() && participation && WriteTime(file) &&
        *WriteTime(file) < *participation) {
      record.stale = "older than the model: " + std::string(TQS_ModalParticipationFileName) +
                     " was written after it, at " + Utc(*participation);
    }
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace tqs::cli
