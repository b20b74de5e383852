// Gathers what the board map shows from an analysis directory and writes the picture.
#include "boardmap/board_map.h"

#include <filesystem>
#include <unordered_map>
#include <utility>

#include "boardmap/board_features.h"
#include "boardmap/board_inputs.h"
#include "boardmap/collected_diagnostics.h"
#include "boardmap/map_verdicts.h"
#include "boardmap/svg_writer.h"
#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "tqsolver/host.h"
#include "tqsolver/summary_log.h"
#include "verdicts/status_recovery.h"

namespace tqs::cli {

namespace {

namespace fs = std::filesystem;

// Records the failure; false, for the caller to return.
bool Fail(MapOutcome& outcome, MapFailure failure, const std::string& file, std::string text) {
  outcome.failure = failure;
  outcome.messages.push_back({MapMessage::Kind::Error, file, 0, std::move(text)});
  return false;
}

void Note(MapOutcome& outcome, const std::string& file, std::string text) {
  outcome.messages.push_back({MapMessage::Kind::Note, file, 0, std::move(text)});
}

// The map must never take the place of one of its own inputs.
bool OverwritesAnInput(const MapSources& s) {
  for (const std::string* input :
       {&s.bboxFile, &s.simplifiedBBoxFile, &s.failedPartsFile, &s.summaryLog, &s.modelFile}) {
    if (SameFile(s.svgPath, *input)) return true;
  }
  return false;
}

void ReadBoardOutline(const MapSources& s, BoardPicture& picture) {
  if (auto board = ReadBoardLine(s.simplifiedBBoxFile)) {
    picture.board = board;
    picture.outlineSource = OutlineSource::BoardLine;
  } else if (auto extent = ReadNodeExtent(s.modelFile)) {
    picture.board = extent;
    picture.outlineSource = OutlineSource::MeshNodes;
  }
}

// The outline the model meshed, arcs and cut-outs included, is the truest board a map can draw;
// its box takes the place of the simplified file's board line or the mesh extent.
void UseModelOutline(BoardPicture& picture) {
  if (!picture.features || picture.features->outline.empty()) return;
  const std::vector<MapPoint>& outline = picture.features->outline;
  MapRect box{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
  for (const MapPoint& p : outline) Include(box, p);
  picture.board = box;
  picture.outlineSource = OutlineSource::BoardModel;
}

void ReadModes(const MapSources& s, BoardPicture& picture, MapOutcome& outcome) {
  const auto modes = TQS_ReadSummaryLog(s.summaryLog);
  if (!modes) {
    Note(outcome, s.summaryLog, "no summary log; the map cannot tell the number of modes");
  } else {
    picture.numModes = modes->numModes;
    picture.modeFrequencies = modes->frequencies;
    picture.methods = modes->methods;
  }
  // The title names the analysis of the run that wrote the verdicts; a different one asked for is
  // named beside it, never put in its place.
  const std::string recorded = modes ? modes->analysis : std::string();
  picture.analysis = recorded.empty() ? s.analysis : recorded;
  if (!recorded.empty() && !s.analysis.empty() && s.analysis != recorded) {
    picture.analysisAsked = s.analysis;
    Note(outcome, s.summaryLog,
         "the last run was a " + recorded + " analysis, not " + s.analysis +
             "; the map shows its verdicts and says so");
  }
}

// Which parts the last run examined, from what it wrote; a part it did not is drawn apart.
void ReadStatuses(const MapSources& s, BoardPicture& picture,
                  const std::vector<PartVerdict>& verdicts) {
  const RecoveredStatuses recovered = RecoverStatuses({s.bboxFile, s.summaryLog, s.dir}, verdicts);
  if (!recovered.statuses) {
    picture.statusesUnknown = recovered.file + ": " + recovered.why;
    return;
  }
  std::unordered_map<std::string, ETQS_PartStatus> first;
  for (const PartJudgement& p : recovered.statuses->parts) first.emplace(p.refdes, p.status);
  for (MapPart& part : picture.parts) {
    if (const auto found = first.find(part.refdes); found != first.end())
      part.status = found->second;
  }
}

bool ReadVerdicts(const MapSources& s, BoardPicture& picture, MapOutcome& outcome) {
  std::error_code ec;
  if (!fs::is_regular_file(s.failedPartsFile, ec)) {
    Note(outcome, s.failedPartsFile, "no failed-parts file; every part is drawn as none");
    return true;
  }
  auto read = ReadVerdictFile(s.failedPartsFile);
  if (!read) {
    return Fail(outcome, MapFailure::NoInput, s.failedPartsFile,
                "cannot read the failed-parts file");
  }
  const std::vector<PartVerdict> verdicts = std::move(*read);
  for (const PartVerdict& v : verdicts) {
    if (v.severity < 0 || v.severity > 3) {
      ReportWarning(s.failedPartsFile, 0,
                    "part " + v.refdes + " has severity " + std::to_string(v.severity) +
                        ", which is none of 0 to 3; it is drawn as none");
    }
  }
  picture.haveVerdicts = true;
  AttachVerdicts(picture, verdicts);
  ReadStatuses(s, picture, verdicts);
  for (const PartVerdict& v : picture.undrawn) {
    ReportWarning(s.failedPartsFile, 0,
                  "part " + v.refdes + " has a verdict but no outline in " + s.bboxFile +
                      "; it is listed under the map");
  }
  return true;
}

bool Gather(const MapSources& s, BoardPicture& picture, MapOutcome& outcome) {
  auto parts = ReadPartOutlines(s.bboxFile);
  if (!parts) {
    return Fail(outcome, MapFailure::NoInput, s.bboxFile, "cannot open the bounding-box file");
  }
  picture.parts = std::move(*parts);
  ReadBoardOutline(s, picture);
  ReadModes(s, picture, outcome);
  picture.features = ReadBoardFeatures(JoinPath(s.dir, files::kBoardGeometry));
  UseModelOutline(picture);
  return ReadVerdicts(s, picture, outcome);
}

bool Write(const MapSources& s, const BoardPicture& picture, MapOutcome& outcome) {
  if (OverwritesAnInput(s)) {
    return Fail(outcome, MapFailure::CannotWrite, s.svgPath,
                "the map would replace one of its input files");
  }
  if (const auto file = RunFileAt(s.svgPath, s.dir)) {
    return Fail(outcome, MapFailure::CannotWrite, s.svgPath,
                "the map would replace " + *file +
                    " of the analysis directory, which a run reads or writes; name another file");
  }
  tqs::AtomicOutputFile out;
  if (!out.Open(s.svgPath, tqs::AtomicOutputFile::Mode::Replace)) {
    return Fail(outcome, MapFailure::CannotWrite, s.svgPath,
                "cannot create the map file: " + out.Failure());
  }
  WriteBoardSvg(out, picture);
  if (!out.Close()) {
    return Fail(outcome, MapFailure::CannotWrite, s.svgPath,
                "cannot write the map file: " + out.Failure());
  }
  return true;
}

}  // namespace

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

std::optional<std::string> RunFileAt(const std::string& output, const std::string& dir) {
  std::error_code ec;
  const fs::path target = fs::weakly_canonical(output, ec);
  const fs::path home = fs::weakly_canonical(dir.empty() ? "." : dir, ec);
  const std::string name = target.filename().string();
  if (target.parent_path() == home && files::IsRunFileName(name)) return name;
  // A hard link, or a link from elsewhere, to one of the directory's files.
  for (fs::directory_iterator it(home, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (files::IsRunFileName(entry) && SameFile(output, it->path().string())) return entry;
  }
  return std::nullopt;
}

MapSources DefaultMapSources(const std::string& dir) {
  MapSources s;
  s.dir = dir;
  s.svgPath = JoinPath(dir, files::kDefaultMap);
  s.bboxFile = JoinPath(dir, files::kBBox);
  s.simplifiedBBoxFile = JoinPath(dir, files::kSimplifiedBBox);
  s.failedPartsFile = JoinPath(dir, files::kFailedParts);
  s.summaryLog = JoinPath(dir, files::kSummaryLog);
  s.modelFile = JoinPath(dir, files::kModel);
  return s;
}

MapOutcome ReadBoardPicture(const MapSources& sources, BoardPicture& picture) {
  MapOutcome outcome;
  const CollectedDiagnostics collecting(outcome);

  picture = BoardPicture{};
  picture.dir = sources.dir;
  Gather(sources, picture, outcome);
  return outcome;
}

MapOutcome DrawBoardMap(const MapSources& sources) {
  BoardPicture picture;
  MapOutcome outcome = ReadBoardPicture(sources, picture);
  // Without verdicts every part would look as if it had passed.
  if (outcome.ok() && !picture.haveVerdicts) {
    Fail(outcome, MapFailure::NoInput, sources.failedPartsFile,
         "no failed-parts file: no run has judged the parts yet; run tqs run " + sources.dir +
             " first");
  }
  if (outcome.ok() && Write(sources, picture, outcome)) {
    Note(outcome, sources.svgPath, "the board map is written");
  }
  return outcome;
}

MapOutcome WriteBoardMap(const std::string& dir, const std::string& analysis,
                         const std::string& svgPath) {
  MapSources sources = DefaultMapSources(dir);
  const TQS_ProcessSettings settings = TQS_GetProcessSettings();
  if (SameFile(settings.analysisDir, dir)) {
    sources.bboxFile = settings.bboxFile;
    sources.simplifiedBBoxFile = settings.simplifiedBBoxFile;
    sources.failedPartsFile = settings.failedPartsFile;
    sources.summaryLog = settings.summaryLog;
  }
  sources.analysis = analysis;
  sources.svgPath = svgPath;
  return DrawBoardMap(sources);
}

}  // namespace tqs::cli
