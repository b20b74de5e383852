// The life section: the load and exposure, the warnings, the board coloured by damage, the input
// and response PSDs and the transmissibility at the worst part, and the ranked life table.
#include "report/life_section.h"

#include <ostream>
#include <sstream>
#include <string>

#include "boardmap/xml_text.h"
#include "report/life_charts.h"

namespace tqs::cli {

namespace {

// Writes the life results as an HTML section, in reading order: summary, warnings, damage map,
// spectra of the worst part, table. Numbers in the text and the table go through one formatter
// with the stream's default six significant digits, while the pictures are left to the chart
// functions. Nothing is recalculated or sorted here apart from the count of failing parts and the
// hours of exposure. A damage of 1 or more counts as failing in both the summary and the table.
std::string Text(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// Joins the exposures with commas, converting seconds to hours: 7200 s on x and 1800 s on y read
// "x for 2 h, y for 0.5 h". No exposures give an empty text.
std::string Exposures(const LifeResults& life) {
  std::string text;
  for (const LifeExposure& e : life.exposures) {
    if (!text.empty()) text += ", ";
    text += std::string(1, e.axis) + " for " + Text(e.seconds / 3600.0) + " h";
  }
  return text;
}

// The rank is the position in `life.parts`, so the parts must already be ordered by damage.
void WriteTable(std::ostream& out, const LifeResults& life) {
  out << "<table class=\"life\">\n<thead><tr><th>Rank</th><th>Refdes</th><th>Class</th>"
         "<th>c</th><th>Z<sub>3σ</sub> (mm)</th><th>Z<sub>allow</sub> (mm)</th>"
         "<th>Cycles to failure</th><th>Damage</th><th>Life (h)</th><th>Margin</th></tr></thead>\n"
         "<tbody>\n";
  int rank = 0;
  for (const LifePart& p : life.parts) {
    // The same threshold as the count in WriteLifeSection; change both together. The swatch in the
    // row uses the map's colours.
    out << "<tr class=\"life-row" << (p.damage >= 1.0 ? " fails" : "") << "\" data-refdes=\""
        << EscapeXml(p.refdes) << "\"><td class=\"number\">" << ++rank
        << "</td><td class=\"refdes\">" << EscapeXml(p.refdes) << "</td><td>"
        << EscapeXml(p.packageClass.empty() ? "none (c = 1 assumed)" : p.packageClass)
        << "</td><td class=\"number\">" << Text(p.steinbergC) << "</td><td class=\"number\">"
        << Text(p.z3SigmaMm) << "</td><td class=\"number\">" << Text(p.zAllowMm)
        << "</td><td class=\"number\">" << Text(p.cyclesToFailure) << "</td><td class=\"number\">"
        << "<span class=\"swatch\" style=\"background:" << DamageColour(p.damage) << "\"></span>"
        << Text(p.damage) << "</td><td class=\"number\">" << Text(p.lifeHours)
        << "</td><td class=\"number\">" << Text(p.margin) << "</td></tr>\n";
  }
  out << "</tbody>\n</table>\n";
}

}  // namespace

// `note` is written as it stands because it is already HTML, so its caller must have escaped any
// plain text in it.
void WriteLifeSection(std::ostream& out, const LifeResults& life, const BoardPicture& picture,
                      std::string_view note) {
  std::size_t failing = 0;
  for (const LifePart& p : life.parts) failing += p.damage >= 1.0 ? 1 : 0;
  out << "<section class=\"life\">\n<h2>Life under random vibration</h2>\n"
      << note << "<p class=\"overview\">"
      << EscapeXml("Profile " + life.profile + " (" + Text(life.profileGrms) + " grms), " +
                   Exposures(life) + ": " + std::to_string(failing) + " of " +
                   std::to_string(life.parts.size()) + " parts fail (damage of 1 or more).")
      << "</p>\n<p class=\"note\">Steinberg's allowable 3σ displacement and the three-band Miner "
         "damage of the board's displacement under each part relative to its supports, by modal "
         "superposition (tqs life; the README describes the method and its limits).</p>\n";
  if (!life.warnings.empty()) {
    out << "<ul class=\"messages\">\n";
    for (const std::string& w : life.warnings)
      out << "<li class=\"warning\">warning: " << EscapeXml(w) << "</li>\n";
    out << "</ul>\n";
  }
  out << "<h3>Damage on the board (log scale)</h3>\n<figure>\n";
  WriteDamageMap(out, picture, life);
  out << "</figure>\n";
  // The heading and charts depend on the spectrum, so without one the section goes straight from
  // the map to the table.
  if (!life.worstSpectrum.empty()) {
    // The three series share their frequencies but not their units, so each gets a chart and a y
    // axis of its own. Names stay unescaped here, since the chart escapes them when writing;
    // escaping twice would show entities as text.
    ChartSeries input{"input PSD (g²/Hz)", "#4a6fa5", {}};
    ChartSeries response{"response PSD at " + life.worstPart + " (mm²/Hz)", "#d7191c", {}};
    ChartSeries transmissibility{"transmissibility at " + life.worstPart, "#2a9d5c", {}};
    for (const LifeSpectrumPoint& s : life.worstSpectrum) {
      input.points.push_back({s.frequencyHz, s.inputG2PerHz});
      response.points.push_back({s.frequencyHz, s.responseMm2PerHz});
      transmissibility.points.push_back({s.frequencyHz, s.transmissibility});
    }
    out << "<h3>The worst part, " << EscapeXml(life.worstPart) << ", in " << life.worstAxis
        << "</h3>\n<figure>\n";
    WriteLogLogChart(out, "psd-chart input-psd", {input}, "frequency (Hz)", "g²/Hz");
    WriteLogLogChart(out, "psd-chart response-psd", {response}, "frequency (Hz)", "mm²/Hz");
    WriteLogLogChart(out, "psd-chart transmissibility", {transmissibility}, "frequency (Hz)",
                     "absolute / base acceleration");
    out << "</figure>\n";
  }
  out << "<h3>Parts ranked by damage</h3>\n";
  // With no parts this still writes the header row.
  WriteTable(out, life);
  out << "</section>\n";
}

}  // namespace tqs::cli
