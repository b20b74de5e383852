// The verdicts as one JSON object, in the solver's list order, with the whole frequency table.
#include <nlohmann/json.hpp>
#include <ostream>

#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

using Json = nlohmann::ordered_json;

// Every part in file order; "reason" is null for a part that was judged.
Json StatusArray(const PartStatusList& statuses) {
  Json parts = Json::array();
  for (const PartJudgement& p : statuses.parts) {
    const std::string_view reason = StatusReasonKey(p.status);
    parts.push_back({{"refdes", p.refdes},
                     {"status", StatusKey(p.status)},
                     {"severity", p.severity},
                     {"reason", reason.empty() ? Json() : Json(reason)}});
  }
  return parts;
}

}  // namespace

void WriteJson(std::ostream& out, const Verdicts& verdicts, bool everyPart) {
  Json failed = Json::array();
  for (const PartVerdict& p : verdicts.parts) {
    Json modes = Json::array();
    for (const ModeVerdict& m : p.modes) {
      modes.push_back({{"sfid", m.sfid}, {"frequency", m.frequency}, {"severity", m.severity}});
    }
    failed.push_back({{"refdes", p.refdes}, {"severity", p.severity}, {"modes", std::move(modes)}});
  }
  const FrequencyTable& f = verdicts.frequencies;
  Json frequencies = {{"NumSF", f.numSF},   {"SF", f.sf},
                      {"Factor", f.factor}, {"ScaleFactor", f.scaleFactor},
                      {"NOF", f.nof},       {"NOFID", f.nofid}};
  Json document = {{"rc", verdicts.rc}};
  if (!verdicts.methods.empty()) {
    Json methods = Json::object();
    for (const auto& [setting, value] : verdicts.methods) methods[setting] = value;
    document["method"] = std::move(methods);
  }
  if (everyPart)
    document["analysis"] = verdicts.statuses ? Json(verdicts.statuses->analysis) : Json();
  document["failed"] = std::move(failed);
  if (everyPart) document["parts"] = verdicts.statuses ? StatusArray(*verdicts.statuses) : Json();
  document["frequencies"] = std::move(frequencies);
  // A designator read from a file need not be valid UTF-8; replacing bad bytes keeps the output
  // a valid document instead of failing the whole command.
  out << document.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace tqs::cli
