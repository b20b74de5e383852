// Recovering an earlier run's part statuses from its summary log and its part data log.
#include "verdicts/status_recovery.h"

#include <string_view>
#include <unordered_map>
#include <utility>

#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "text/line_reader.h"
#include "text/text_scanner.h"
#include "tqsolver/summary_log.h"

namespace tqs::cli {

namespace {

constexpr std::string_view kRefdesField = "Refdes: ";
// The designator field of the library: longer words were cut to this.
constexpr std::size_t kRefdesLength = 49;

// What a part's block of a part data log tells.
struct PartBlock {
  std::string refdes;
  std::string iths;       // stress: the grading flag as written
  bool stressed = false;  // stress: a mode row, so some node carried a stress
  int boardVertices = 0;  // transition: filled result slots 0-2
  int bodyVertices = 0;   // transition: filled result slots 3-5
};

// Whether the reader ended on a failure rather than at the end of its file: a file read in part
// would give some parts' statuses for all of them. A missing file is reported by the caller.
bool ReadFailed(const LineReader& reader, const std::string& path) {
  if (!reader.Failed() || reader.Missing()) return false;
  ReportWarning(path, reader.LineNumber(),
                "cannot be read: " + reader.Failure() + "; the parts' statuses are not known");
  return true;
}

// The designators of the bounding-box file's part lines, in order, as the library reads them.
std::optional<std::vector<std::string>> ReadRefdes(const std::string& path) {
  LineReader reader;
  if (!reader.Open(path)) {
    static_cast<void>(ReadFailed(reader, path));
    return std::nullopt;
  }
  std::vector<std::string> refdes;
  std::string_view line;
  while (reader.Next(line) == LineReader::Status::Line) {
    if (line.empty() || line.front() == '#') continue;
    TextScanner in(line);
    refdes.emplace_back(in.Word().value_or("").substr(0, kRefdesLength));
  }
  if (ReadFailed(reader, path)) return std::nullopt;
  return refdes;
}

// A result-vertex line of the transition part data log, "i: [id, (x, y, z)]  Status: …": the
// slot and whether a node fills it (node id 0 is an empty slot).
std::optional<std::pair<int, bool>> VertexSlot(std::string_view line) {
  TextScanner in(line);
  const auto slot = in.Int();
  if (!slot || *slot < 0 || *slot > 5 || in.Char() != ':' || in.Char() != '[') return std::nullopt;
  const auto id = in.Int();
  if (!id) return std::nullopt;
  return std::pair(*slot, *id != 0);
}

std::optional<std::vector<PartBlock>> ReadPartBlocks(const std::string& path) {
  LineReader reader;
  if (!reader.Open(path)) {
    static_cast<void>(ReadFailed(reader, path));
    return std::nullopt;
  }
  std::vector<PartBlock> blocks;
  bool inModeRows = false;
  std::string_view line;
  while (reader.Next(line) == LineReader::Status::Line) {
    if (line.starts_with("FPartNum: ")) {
      const auto at = line.rfind(kRefdesField);
      blocks.push_back({});
      if (at != std::string_view::npos)
        blocks.back().refdes = line.substr(at + kRefdesField.size());
      inModeRows = false;
      continue;
    }
    if (blocks.empty()) continue;
    PartBlock& block = blocks.back();
    if (line.starts_with("mITHS: ")) {
      block.iths = line.substr(7);
    } else if (line.starts_with("-----  ------")) {
      inModeRows = true;
    } else if (inModeRows) {
      if (line.empty()) {
        inModeRows = false;
      } else {
        block.stressed = true;
      }
    } else if (const auto slot = VertexSlot(line)) {
      if (slot->second) ++(slot->first < 3 ? block.boardVertices : block.bodyVertices);
    }
  }
  if (ReadFailed(reader, path)) return std::nullopt;
  return blocks;
}

ETQS_PartStatus StressStatus(const PartBlock& block) {
  // The analysis grades only the flags 1 and 0 (the log writes them as "1" and "0").
  if (block.iths != "1" && block.iths != "0") return ETQS_Part_Grading_Off;
  return block.stressed ? ETQS_Part_Passed : ETQS_Part_No_Nodes;
}

ETQS_PartStatus TransitionStatus(const PartBlock& block) {
  if (block.boardVertices == 0 && block.bodyVertices == 0) return ETQS_Part_No_Nodes;
  if (block.boardVertices < 3 || block.bodyVertices < 3) return ETQS_Part_Too_Few_Vertices;
  return ETQS_Part_Passed;
}

RecoveredStatuses Missing(std::string file, std::string why) {
  RecoveredStatuses r;
  r.file = std::move(file);
  r.why = std::move(why);
  return r;
}

}  // namespace

StatusSources DefaultStatusSources(const std::string& dir) {
  return {JoinPath(dir, files::kBBox), JoinPath(dir, files::kSummaryLog), dir};
}

RecoveredStatuses RecoverStatuses(const StatusSources& sources,
                                  const std::vector<PartVerdict>& failed) {
  std::string analysis = sources.analysis;
  if (analysis.empty()) {
    const auto summary = TQS_ReadSummaryLog(sources.summaryLog);
    if (!summary || summary->analysis.empty()) {
      return Missing(sources.summaryLog,
                     "no complete run is recorded; the parts' statuses are unknown");
    }
    analysis = summary->analysis;
  }
  const bool stress = analysis == "stress";
  const std::string logPath =
      JoinPath(sources.partDataDir, stress ? files::kStressPartData : files::kTransitionPartData);
  const auto blocks = ReadPartBlocks(logPath);
  if (!blocks) {
    return Missing(logPath, "no part data log of the last run; the parts' statuses are unknown");
  }
  const auto refdes = ReadRefdes(sources.bboxFile);
  if (!refdes) {
    return Missing(sources.bboxFile,
                   "cannot open the bounding-box file; the parts' statuses are unknown");
  }

  // The queries answer for a designator from its first record; so does this.
  std::unordered_map<std::string, int> severity;
  for (const PartVerdict& v : failed) severity.emplace(v.refdes, v.severity);

  PartStatusList list;
  list.analysis = analysis;
  std::size_t next = 0;
  for (const std::string& name : *refdes) {
    PartJudgement part{name, ETQS_Part_Below_Height_Limit, 0};
    // The blocks follow the file's order; the stress analysis writes none for a part too short.
    const bool hasBlock = next < blocks->size() && (*blocks)[next].refdes == name;
    if (!hasBlock && !stress) {
      return Missing(logPath, "the part data log does not match " + sources.bboxFile +
                                  "; the parts' statuses are unknown");
    }
    if (hasBlock) {
      const PartBlock& block = (*blocks)[next++];
      part.status = stress ? StressStatus(block) : TransitionStatus(block);
      if (const auto found = severity.find(name); found != severity.end() && found->second != 0) {
        part.status = ETQS_Part_Failed;
        part.severity = found->second;
      }
    }
    list.parts.push_back(std::move(part));
  }
  RecoveredStatuses r;
  r.statuses = std::move(list);
  return r;
}

}  // namespace tqs::cli
