// Life tables: the worst parts first; a life or margin with no damage at all is "inf" in the
// table and CSV and null in JSON, which has no infinity.
#include "tqs/life_output.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "verdicts/text_columns.h"

namespace tqs::cli {

namespace {

using Json = nlohmann::ordered_json;

// Uses a fresh stream, so flags set on the output have no effect. The default format keeps six
// significant digits: 1234567 becomes "1.23457e+06".
std::string Text(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// NaN becomes null as well as infinity.
Json Number(double value) { return std::isfinite(value) ? Json(value) : Json(); }

// Seconds are shown as hours: x for 1800 s and z for 7200 s read "x for 0.5 h, z for 2 h".
std::string ExposureText(const LifeResults& r) {
  std::string text;
  for (const LifeExposure& e : r.exposures) {
    if (!text.empty()) text += ", ";
    text += std::string(1, e.axis) + " for " + Text(e.seconds / 3600.0) + " h";
  }
  return text;
}

void PrintTable(std::ostream& out, const LifeResults& r, bool everyPart) {
  std::size_t failing = 0;
  // Counts over all parts, not just the rows shown, so the headline is the same with and without
  // --all. A damage of exactly 1 counts as failing.
  for (const LifePart& p : r.parts) failing += p.damage >= 1.0 ? 1 : 0;
  out << "Life under " << r.profile << " (" << Text(r.profileGrms) << " grms), " << ExposureText(r)
      << ": " << failing << " of " << r.parts.size()
      << (r.parts.size() == 1 ? " part fails" : " parts fail") << " (damage of 1 or more)\n\n";
  // The first row is the heading. Each row has seven cells, in step with the seven alignments
  // given to WriteColumns; a new column needs a change in all three places.
  std::vector<std::vector<std::string>> rows = {
      {"Refdes", "Class", "Z3sigma (mm)", "Z_allow (mm)", "Damage", "Life (h)", "Margin"}};
  // Takes the front of the list without sorting, so the parts must arrive worst first. Of 35 parts
  // 20 are shown and the last line speaks of 15 more; with 20 or fewer that line is left out.
  const std::size_t shown = everyPart ? r.parts.size() : std::min(r.parts.size(), kLifeTableParts);
  for (std::size_t i = 0; i < shown; ++i) {
    const LifePart& p = r.parts[i];
    rows.push_back({p.refdes, p.packageClass.empty() ? "-" : p.packageClass, Text(p.z3SigmaMm),
                    Text(p.zAllowMm), Text(p.damage), Text(p.lifeHours), Text(p.margin)});
  }
  WriteColumns(out, rows,
               {Align::Left, Align::Left, Align::Right, Align::Right, Align::Right, Align::Right,
                Align::Right});
  if (shown < r.parts.size())
    out << "\n" << r.parts.size() - shown << " more parts; --all lists every part\n";
}

// The ordered JSON type keeps the keys in the order written here, so moving an entry changes the
// output.
void PrintJson(std::ostream& out, const LifeResults& r, bool everyPart) {
  Json exposures = Json::array();
  for (const LifeExposure& e : r.exposures)
    exposures.push_back({{"axis", std::string(1, e.axis)}, {"seconds", e.seconds}});
  Json modes = Json::array();
  for (const LifeMode& m : r.modes)
    modes.push_back({{"mode", m.mode}, {"frequency_hz", m.frequencyHz}, {"zeta", m.zeta}});
  Json parts = Json::array();
  // Cut as in the table; "parts_total" below still gives the full number, so a reader can tell
  // that the list is shortened.
  const std::size_t shown = everyPart ? r.parts.size() : std::min(r.parts.size(), kLifeTableParts);
  for (std::size_t i = 0; i < shown; ++i) {
    const LifePart& p = r.parts[i];
    Json axes = Json::array();
    for (const LifeAxisResult& a : p.axes)
      axes.push_back({{"axis", std::string(1, a.axis)},
                      {"seconds", a.seconds},
                      {"sigma_mm", a.sigmaMm},
                      {"up_crossing_hz", a.upCrossingHz},
                      {"strain_rms", a.strainRms},
                      {"damage", a.damage}});
    // An unknown package class is null here, "-" in the table and an empty field in the CSV. Only
    // the three values passed through Number are given as null when they are not finite.
    parts.push_back({{"refdes", p.refdes},
                     {"package_class", p.packageClass.empty() ? Json() : Json(p.packageClass)},
                     {"steinberg_c", p.steinbergC},
                     {"board_edge_mm", p.boardEdgeMm},
                     {"length_mm", p.lengthMm},
                     {"nodes", p.nodes},
                     {"nearest_nodes", p.nearestNodes},
                     {"z3sigma_mm", p.z3SigmaMm},
                     {"z_allow_mm", p.zAllowMm},
                     {"cycles_to_failure", Number(p.cyclesToFailure)},
                     {"damage", p.damage},
                     {"life_hours", Number(p.lifeHours)},
                     {"margin", Number(p.margin)},
                     {"axes", std::move(axes)}});
  }
  // The braces make an object only because each entry is a pair that starts with a string; one
  // entry of another shape would turn the whole into an array.
  const Json json = {
      {"profile", r.profile},          {"grms", r.profileGrms},         {"units", r.units},
      {"thickness_mm", r.thicknessMm}, {"exposures", exposures},        {"modes", modes},
      {"warnings", r.warnings},        {"parts_total", r.parts.size()}, {"parts", parts}};
  out << json.dump(2) << '\n';
}

// Writes one line per part with no limit. The numbers go straight to the stream, so an infinite
// life appears as "inf" and the precision is the stream's own.
void PrintCsv(std::ostream& out, const LifeResults& r) {
  out << "refdes,package_class,z3sigma_mm,z_allow_mm,cycles_to_failure,damage,life_hours,margin\n";
  for (const LifePart& p : r.parts)
    out << p.refdes << ',' << p.packageClass << ',' << p.z3SigmaMm << ',' << p.zAllowMm << ','
        << p.cyclesToFailure << ',' << p.damage << ',' << p.lifeHours << ',' << p.margin << '\n';
}

}  // namespace

// The everyPart choice has no effect on CSV, which is complete in either case.
void PrintLife(std::ostream& out, const LifeResults& results, LifeFormat format, bool everyPart) {
  switch (format) {
    case LifeFormat::Table:
      PrintTable(out, results, everyPart);
      break;
    case LifeFormat::Json:
      PrintJson(out, results, everyPart);
      break;
    case LifeFormat::Csv:
      PrintCsv(out, results);
      break;
  }
}

}  // namespace tqs::cli
