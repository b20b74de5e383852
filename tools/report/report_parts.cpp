// The parts of the report with their statuses, ranked.
#include "report/report_parts.h"

#include "verdicts/part_status.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// The order of the tests matters. A missing failed-parts file comes first, as no severity means
// anything then; a failure comes next, whatever the part's status says; unknown statuses come
// before the status is looked at. So severity 0 with a text in statusesUnknown gives NotFailed
// even if part.status would count as judged.
ReportPart StatusOf(const MapPart& part, const BoardPicture& picture) {
  ReportPart s;
  s.refdes = part.refdes;
  s.partNumber = part.partNumber;
  s.side = part.side;
  s.severity = part.severity;
  s.modes = part.modes;
  if (!picture.haveVerdicts) {
    s.state = PartState::NoVerdict;
    s.reason = "no failed-parts file";
  } else if (part.severity != 0) {
    s.state = PartState::Failed;
  } else if (!picture.statusesUnknown.empty()) {
    s.state = PartState::NotFailed;
  } else if (IsJudged(part.status)) {
    s.state = PartState::Passed;
  } else {
    s.state = PartState::NotExamined;
    s.reason = std::string(StatusReason(part.status));
  }
  return s;
}

// No status is at hand for an undrawn part, so severity 0 gives NotFailed here and not Passed.
ReportPart StatusOf(const PartVerdict& undrawn) {
  ReportPart s;
  s.refdes = undrawn.refdes;
  s.severity = undrawn.severity;
  s.modes = undrawn.modes;
  s.state = undrawn.severity != 0 ? PartState::Failed : PartState::NotFailed;
  s.reason = "the bounding-box file does not hold this part";
  return s;
}

PartVerdict VerdictOf(const ReportPart& s) { return {s.refdes, s.severity, s.modes}; }

}  // namespace

std::vector<ReportPart> RankedReportParts(const BoardPicture& picture) {
  std::vector<ReportPart> failed;
  std::vector<ReportPart> rest;
  for (const MapPart& part : picture.parts) {
    ReportPart s = StatusOf(part, picture);
    (s.state == PartState::Failed ? failed : rest).push_back(std::move(s));
  }
  for (const PartVerdict& v : picture.undrawn) {
    ReportPart s = StatusOf(v);
    (s.state == PartState::Failed ? failed : rest).push_back(std::move(s));
  }

  // Built in the order of `failed`, because the indices RankOrder returns for this list are used
  // on `failed` below.
  std::vector<PartVerdict> verdicts;
  verdicts.reserve(failed.size());
  for (const ReportPart& s : failed) verdicts.push_back(VerdictOf(s));
  std::vector<ReportPart> ranked;
  ranked.reserve(failed.size() + rest.size());
  for (const std::size_t i : RankOrder(verdicts)) ranked.push_back(std::move(failed[i]));
  // The others are not sorted: drawn parts keep the picture's order, and undrawn verdicts that are
  // no failure follow them.
  for (ReportPart& s : rest) ranked.push_back(std::move(s));
  return ranked;
}

const char* StateName(PartState state) {
  switch (state) {
    case PartState::Failed:
      return "failed";
    case PartState::Passed:
      return "passed";
    case PartState::NotExamined:
      return "not examined";
    case PartState::NotFailed:
      return "not failed";
    case PartState::NoVerdict:
      return "no verdict";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

}  // namespace tqs::cli
