// Every part's status as tqs shows it: failed with its severity, passed, or not examined with
// the reason, as the run just made left them (status_recovery.h finds them for an earlier run).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tqsolver/host.h"

namespace tqs::cli {

struct PartJudgement {
  std::string refdes;
  ETQS_PartStatus status = ETQS_Part_Passed;
  int severity = 0;  // 1 to 3 for a failed part, else 0
};

// The statuses of one run, one per part line of the bounding-box file, in file order.
struct PartStatusList {
  std::string analysis;  // "stress" or "transition": the analysis of the run that judged them
  std::vector<PartJudgement> parts;
};

// False for the statuses that say why a part was not judged.
bool IsJudged(ETQS_PartStatus status);
// "failed", "passed" or "not examined".
std::string_view StatusName(ETQS_PartStatus status);
// The same for machines: "failed", "passed" or "not_examined".
std::string_view StatusKey(ETQS_PartStatus status);
// Why a part was not judged, in words ("below the height limit Solver_CHL", "grading off", "no
// nodes", "too few vertices"); empty for a judged part.
std::string_view StatusReason(ETQS_PartStatus status);
// The reason as a word for machines ("below_height_limit", "grading_off", "no_nodes",
// "too_few_vertices"); empty for a judged part.
std::string_view StatusReasonKey(ETQS_PartStatus status);

// "stress" or "transition".
std::string AnalysisName(ETQS_TMA analysis);

// The statuses TQS_GetPartStatuses holds after a complete calculation; empty otherwise.
std::optional<PartStatusList> LastRunStatuses();

}  // namespace tqs::cli
