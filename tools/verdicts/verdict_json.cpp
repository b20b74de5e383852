// The verdicts as one JSON object, in the solver's list order, with the whole frequency table.
#include <nlohmann/json.hpp>
#include <ostream>

#include "verdicts/deciding_figures.h"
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

Json FigureObject(const TQS_ModeFigure& m) {
  return {{"sfid", m.sfid},   {"figure", m.figure},     {"band", m.band},
          {"limit", m.limit}, {"distance", m.distance}, {"node", m.node}};
}

// Per judged part: the deciding figure, the one nearest to a band limit, whether that one is
// close to a band, and every mode's figure.
Json FigureArray(const TQS_DecidingFigures& figures) {
  Json parts = Json::array();
  for (const TQS_PartFigures& p : figures.parts) {
    if (p.deciding < 0) continue;
    Json modes = Json::array();
    for (const TQS_ModeFigure& m : p.modes) modes.push_back(FigureObject(m));
    parts.push_back({{"refdes", p.refdes},
                     {"deciding", FigureObject(p.modes[static_cast<std::size_t>(p.deciding)])},
                     {"nearest", FigureObject(p.modes[static_cast<std::size_t>(p.nearest)])},
                     {"close_to_band", CloseToBand(p)},
                     {"modes", std::move(modes)}});
  }
  return {{"measure", figures.analysis == ETQS_TMA_Transition ? "tilt_degrees" : "share_of_peak"},
          {"limits", figures.limits},
          {"close_within", TQS_kCloseToBand},
          {"parts", std::move(parts)}};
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
  if (everyPart) {
    document["parts"] = verdicts.statuses ? StatusArray(*verdicts.statuses) : Json();
    document["figures"] = verdicts.figures ? FigureArray(*verdicts.figures) : Json();
  }
  document["frequencies"] = std::move(frequencies);
  // A designator read from a file need not be valid UTF-8; replacing bad bytes keeps the output
  // a valid document instead of failing the whole command.
  out << document.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace tqs::cli
