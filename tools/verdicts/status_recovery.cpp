// Recovering an earlier run's part statuses from its summary log and its part data log.
#include "verdicts/status_recovery.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "text/analysis_files.h"
#include "text/files.h"
#include "tqsolver/board_files.h"
#include "tqsolver/part_data_log.h"
#include "tqsolver/summary_log.h"

namespace tqs::cli {

namespace {

// The grading flag is tested before the modes, so an ungraded part reports that reason even when
// its block has no mode rows.
ETQS_PartStatus StressStatus(const TQS_PartDataBlock& block) {
  // The analysis grades only the flags 1 and 0 (the log writes them as "1" and "0").
  if (block.gradingFlag != "1" && block.gradingFlag != "0") return ETQS_Part_Grading_Off;
  // A mode row, so some node carried a stress.
  return block.modes.empty() ? ETQS_Part_No_Nodes : ETQS_Part_Passed;
}

// Entries 0 to 2 of resultNodes belong to the board and 3 to 5 to the body, with id 0 for a vertex
// not found; the list must hold at least six entries. For 12, 15, 18, 40, 0, 41 the counts are 3
// and 2, so the part has too few vertices.
ETQS_PartStatus TransitionStatus(const TQS_PartDataBlock& block) {
  const auto found = [&](std::size_t first) {
    return std::count_if(block.resultNodes.begin() + static_cast<std::ptrdiff_t>(first),
                         block.resultNodes.begin() + static_cast<std::ptrdiff_t>(first + 3),
                         [](int id) { return id != 0; });
  };
  const auto board = found(0);
  const auto body = found(3);
  // This case also meets the next condition, so it has to be tested first to keep its own reason.
  if (board == 0 && body == 0) return ETQS_Part_No_Nodes;
  if (board < 3 || body < 3) return ETQS_Part_Too_Few_Vertices;
  return ETQS_Part_Passed;
}

// The statuses stay empty here, which is what marks the result as a failure; file and why explain
// it.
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
  // An analysis named by the caller skips the summary log altogether, so that file need not exist
  // then.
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
  const std::string logPath = JoinPath(sources.partDataDir, TQS_PartDataLogName(analysis));
  const auto blocks = TQS_ReadPartDataLog(logPath);
  if (!blocks) {
    return Missing(logPath, "no part data log of the last run; the parts' statuses are unknown");
  }
  TQS_FileError error;
  const auto parts = TQS_ReadPartOutlines(sources.bboxFile, &error);
  if (!parts) return Missing(sources.bboxFile, error.message + "; the parts' statuses are unknown");

  // The queries answer for a designator from its first record; so does this.
  std::unordered_map<std::string, int> severity;
  // emplace leaves an existing entry alone: a designator listed with severity 2 and later with 3
  // keeps 2.
  for (const PartVerdict& v : failed) severity.emplace(v.refdes, v.severity);

  PartStatusList list;
  list.analysis = analysis;
  // This index moves on only when a block is matched. With outlines A, B, C and blocks A, C, part
  // A takes block 0, B meets C's block and stays below the height limit, and C takes block 1.
  // Matching by position also lets repeated designators each take their own block.
  std::size_t next = 0;
  for (const TQS_PartOutline& outline : *parts) {
    const std::string& name = outline.refdes;
    PartJudgement part{name, ETQS_Part_Below_Height_Limit, 0};
    // The blocks follow the file's order; the stress analysis writes none for a part too short.
    const bool hasBlock = next < blocks->size() && (*blocks)[next].refdes == name;
    // Only the stress analysis may lack a block for a part. In a transition log a gap means that
    // log and bounding-box file do not belong together, so no statuses are returned rather than
    // wrong ones.
    if (!hasBlock && !stress) {
      return Missing(logPath, "the part data log does not match " + sources.bboxFile +
                                  "; the parts' statuses are unknown");
    }
    if (hasBlock) {
      const TQS_PartDataBlock& block = (*blocks)[next++];
      part.status = stress ? StressStatus(block) : TransitionStatus(block);
      // A recorded failure overrides the status derived from the block, but only for a part that
      // has one; severity 0 does not count as a failure.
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
