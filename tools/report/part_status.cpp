// The parts of the report with their statuses, ranked.
#include "report/part_status.h"

#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// A severity counts only when a failed-parts file was read. Without one a severity of 0 would look
// like a good result, so the part gets NoVerdict and a reason. With one, 2 gives Failed and 0
// gives NotFailed.
PartStatus StatusOf(const MapPart& part, bool haveVerdicts) {
  PartStatus s;
  s.refdes = part.refdes;
  s.partNumber = part.partNumber;
  s.side = part.side;
  s.severity = part.severity;
  s.modes = part.modes;
  if (!haveVerdicts) {
    s.state = PartState::NoVerdict;
    s.reason = "no failed-parts file";
  } else {
    s.state = part.severity != 0 ? PartState::Failed : PartState::NotFailed;
  }
  return s;
}

// For a verdict without a drawn part; it brings no part number or side, so both stay at their
// defaults.
PartStatus StatusOf(const PartVerdict& undrawn) {
  PartStatus s;
  s.refdes = undrawn.refdes;
  s.severity = undrawn.severity;
  s.modes = undrawn.modes;
  s.state = undrawn.severity != 0 ? PartState::Failed : PartState::NotFailed;
  s.reason = "the bounding-box file does not hold this part";
  return s;
}

PartVerdict VerdictOf(const PartStatus& s) { return {s.refdes, s.severity, s.modes}; }

}  // namespace

std::vector<PartStatus> RankedPartStatuses(const BoardPicture& picture) {
  std::vector<PartStatus> failed;
  std::vector<PartStatus> rest;
  for (const MapPart& part : picture.parts) {
    PartStatus s = StatusOf(part, picture.haveVerdicts);
    (s.state == PartState::Failed ? failed : rest).push_back(std::move(s));
  }
  for (const PartVerdict& v : picture.undrawn) {
    PartStatus s = StatusOf(v);
    (s.state == PartState::Failed ? failed : rest).push_back(std::move(s));
  }

  // RankOrder works on verdicts and answers with indices, so this list must keep the order of
  // `failed`: index 2 has to mean the same part in both. The verdicts are copies, which leaves
  // `failed` intact until its entries are moved out.
  std::vector<PartVerdict> verdicts;
  verdicts.reserve(failed.size());
  for (const PartStatus& s : failed) verdicts.push_back(VerdictOf(s));
  std::vector<PartStatus> ranked;
  ranked.reserve(failed.size() + rest.size());
  for (const std::size_t i : RankOrder(verdicts)) ranked.push_back(std::move(failed[i]));
  for (PartStatus& s : rest) ranked.push_back(std::move(s));
  return ranked;
}

const char* StateName(PartState state) {
  switch (state) {
    case PartState::Failed:
      return "failed";
    case PartState::NotFailed:
      return "not failed";
    case PartState::NoVerdict:
      return "no verdict";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

}  // namespace tqs::cli
