// The names of the part statuses, and the statuses of the run just made.
#include "verdicts/part_status.h"

#include <string>

#include "tqsolver/parameters.h"

namespace tqs::cli {

namespace {

// The parameters file's key of the height limit, as the table of parameters spells it.
std::string_view HeightLimitKey() {
  // The key is looked up by its member name, so the reason text follows the parameter table when a
  // key is respelled there. Without such an entry the view is empty.
  for (const TQS_Parameter& p : TQS_kParameters) {
    if (p.member == "CHL") return p.key;
  }
  return {};
}

}  // namespace

bool IsJudged(ETQS_PartStatus status) {
  return status == ETQS_Part_Failed || status == ETQS_Part_Passed;
}

std::string_view StatusName(ETQS_PartStatus status) {
  switch (status) {
    case ETQS_Part_Failed:
      return "failed";
    case ETQS_Part_Passed:
      return "passed";
    // Every status other than failed and passed lands here; StatusReason tells these apart.
    default:
      return "not examined";
  }
}

std::string_view StatusKey(ETQS_PartStatus status) {
  // Only the unjudged name contains a blank, so it alone needs a spelling of its own for machines.
  return IsJudged(status) ? StatusName(status) : "not_examined";
}

std::string_view StatusReason(ETQS_PartStatus status) {
  switch (status) {
    case ETQS_Part_Below_Height_Limit: {
      // The function returns a view, so the joined text must outlive the call. The static string
      // is built on the first call and kept; a plain local would leave the view dangling.
      static const std::string reason = "below the height limit " + std::string(HeightLimitKey());
      return reason;
    }
    case ETQS_Part_Grading_Off:
      return "grading off in the simplified bounding-box file";
    case ETQS_Part_No_Nodes:
      return "no mesh node to judge it by";
    case ETQS_Part_Too_Few_Vertices:
      return "fewer than three board or body vertices";
    // An empty view means there is no reason to give: the status table shows a blank cell and the
    // JSON output writes null.
    default:
      return {};
  }
}

std::string_view StatusReasonKey(ETQS_PartStatus status) {
  switch (status) {
    case ETQS_Part_Below_Height_Limit:
      return "below_height_limit";
    case ETQS_Part_Grading_Off:
      return "grading_off";
    case ETQS_Part_No_Nodes:
      return "no_nodes";
    case ETQS_Part_Too_Few_Vertices:
      return "too_few_vertices";
    default:
      return {};
  }
}

std::string AnalysisName(ETQS_TMA analysis) {
  return analysis == ETQS_TMA_Transition ? "transition" : "stress";
}

std::optional<PartStatusList> LastRunStatuses() {
  const TQS_PartStatuses last = TQS_GetPartStatuses();
  // An incomplete set is refused as a whole, so a caller never takes a partial list for the result
  // of a run.
  if (!last.complete) return std::nullopt;
  PartStatusList list;
  list.analysis = AnalysisName(last.analysis);
  list.parts.reserve(last.parts.size());
  // The parts are copied in the library's order, which the table and the JSON output keep.
  for (const TQS_PartJudgement& p : last.parts)
    list.parts.push_back({p.refdes, p.status, p.severity});
  return list;
}

}  // namespace tqs::cli
