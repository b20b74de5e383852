// The HTML text of the run report.
#include "report/html_report.h"

#include <algorithm>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "boardmap/severity_palette.h"
#include "boardmap/svg_writer.h"
#include "boardmap/xml_text.h"
#include "report/convergence_section.h"
#include "report/life_section.h"
#include "report/mode_chart.h"
#include "report/mode_shapes.h"
#include "report/report_parts.h"
#include "report/report_style.h"
#include "text/analysis_files.h"
#include "verdicts/deciding_figures.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// Writes a whole run report as a single HTML page from a RunReport that is already filled in; it
// reads no file itself. WriteReportHtml at the end fixes the order of the sections: summary with
// map, part tables, life, modes, convergence, parameters, warnings and files. Functions ending in
// Text return plain text that the writer escapes, while RecordNote returns finished HTML that must
// not be escaped again. The optional members of the report decide which sections, columns and
// explanatory notes appear.
std::string Plural(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
}

const char* SideText(int side) {
  if (side == kBottomSide) return "bottom";
  if (side == kTopSide) return "top";
  return "";
}

// "state-failed", "state-not-failed", "state-no-verdict".
std::string StateClass(PartState state) {
  std::string name = std::string("state-") + StateName(state);
  // A space in a class attribute would split the name into two classes, so "not failed" has to
  // become "not-failed" for the style sheet to match it.
  for (char& c : name) {
    if (c == ' ') c = '-';
  }
  return name;
}

// "stress analysis, 3 modes, 6 parts: 2 failed (1 high, 1 low), 3 passed, 1 not examined".
std::string Overview(const RunReport& r) {
  std::string text = r.analysis.empty() ? "analysis not known" : r.analysis + " analysis";
  text += ", " + Plural(r.modes.size(), "mode", "modes");
  // Sorted by descending severity number, so the bracket after the failed count starts with the
  // highest one.
  std::map<int, int, std::greater<>> failed;
  std::map<PartState, std::size_t> counts;
  for (const ReportPart& p : r.parts) {
    ++counts[p.state];
    if (p.state == PartState::Failed) ++failed[p.severity];
  }
  text += ", " + Plural(r.parts.size(), "part", "parts") + ": " +
          std::to_string(counts[PartState::Failed]) + " failed";
  if (!failed.empty()) {
    text += " (";
    bool first = true;
    for (const auto& [severity, count] : failed) {
      text += (first ? "" : ", ") + std::to_string(count) + ' ' + SeverityName(severity);
      first = false;
    }
    text += ')';
  }
  // The failed count is written above even when it is 0; these states are named only when a part
  // is in them. Looking up a state no part has adds a zero entry to the map, which does no harm.
  for (const PartState state :
       {PartState::Passed, PartState::NotExamined, PartState::NotFailed, PartState::NoVerdict}) {
    if (counts[state] > 0) text += ", " + std::to_string(counts[state]) + ' ' + StateName(state);
  }
  return text;
}

// Leaves the html and body elements open; WriteReportHtml closes them after the last section. The
// charset line matters because later texts hold raw UTF-8 bytes, such as the multiplication sign
// in the board size.
void WriteHead(std::ostream& out, const RunReport& r) {
  out << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      << "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      << "<title>" << EscapeXml("Vibration report of " + r.dir) << "</title>\n<style>" << kReportCss
      << "</style>\n</head>\n<body>\n";
}

std::string Millimetres(double value) { return NumberText(value) + " mm"; }

// "board, 120 × 90 mm, 1.6 mm thick"; what the board line does not give is said to be missing.
std::string BoardText(const BoardSummary& b) {
  std::string text = b.name.empty() ? "name not given" : b.name;
  // Only the width is tested before both are read: ReadBoardSummary sets width and length together
  // from the same box. Code that fills one without the other would break this.
  text += b.width ? ", " + NumberText(*b.width) + " \xc3\x97 " + Millimetres(*b.length)
                  : ", size not given";
  text += b.thickness ? ", " + Millimetres(*b.thickness) + " thick" : ", thickness not given";
  return text;
}

std::string MeshText(const BoardSummary& b) {
  std::string text = b.nodes ? Plural(static_cast<std::size_t>(*b.nodes), "node", "nodes")
                             : std::string("nodes not known");
  // The element type needs no test of its own, since ReadBoardSummary sets it from the same mesh
  // blocks as the count.
  if (b.elements) {
    text += ", " + Plural(static_cast<std::size_t>(*b.elements), "element", "elements") + " (" +
            b.elementType + ")";
  } else {
    text += "; elements and element type not recorded in the analysis directory";
  }
  return text;
}

// The settings of the run other than the analysis and the parameters file, as the run recorded
// them; after the fact only those the directory records.
std::string MethodText(const RunReport& r) {
  constexpr std::string_view kNotRecorded = "not recorded in the analysis directory";
  std::string text;
  for (const ParameterRow& p : r.parameters) {
    // Skips rows that carry a parameter key or belong to one analysis, the two rows named here,
    // and rows without a recorded value. The parameters table further down still lists all of
    // them.
    if (!p.key.empty() || !p.analysis.empty() || p.name == "Analysis" ||
        p.name == "Parameters file" || p.value == kNotRecorded) {
      continue;
    }
    text += (text.empty() ? "" : "; ") + p.name + " " + p.value;
    if (!p.source.empty()) text += " (" + p.source + ")";
  }
  // A report written straight after the calculation ends here. Otherwise a closing remark names
  // the settings that the directory does not keep and the command that would list them.
  if (r.fromRun) return text.empty() ? std::string(kNotRecorded) : text;
  return text + (text.empty() ? "" : "; ") + "the board thickness, epsilon and sensitivity are " +
         std::string(kNotRecorded) + ": tqs run DIR --report FILE writes a report that lists them";
}

// "2 failed, 3 passed, 1 not examined", and the other states only when a part is in them.
std::string CountsText(const RunReport& r) {
  std::map<PartState, std::size_t> counts;
  for (const ReportPart& p : r.parts) ++counts[p.state];
  std::string text;
  for (const PartState state : {PartState::Failed, PartState::Passed, PartState::NotExamined,
                                PartState::NotFailed, PartState::NoVerdict}) {
    // Failed, passed and not examined are written even at 0, so that "0 failed" is stated
    // outright; the other two states appear only with a count.
    const bool always =
        state == PartState::Failed || state == PartState::Passed || state == PartState::NotExamined;
    if (!always && counts[state] == 0) continue;
    text += (text.empty() ? "" : ", ") + std::to_string(counts[state]) + ' ' + StateName(state);
  }
  return text;
}

// Diameters in increasing order: "3.2 mm", "3.2 and 4 mm", "2.5, 3.2 and 4 mm".
std::string DiametersText(std::vector<double> diameters) {
  // Sorting must come first, because std::unique removes only neighbouring duplicates: 4, 3.2, 3.2
  // becomes 3.2, 4 and reads "3.2 and 4 mm". An empty list would give a bare unit, so callers pass
  // at least one diameter.
  std::sort(diameters.begin(), diameters.end());
  diameters.erase(std::unique(diameters.begin(), diameters.end()), diameters.end());
  std::string text;
  for (std::size_t i = 0; i < diameters.size(); ++i) {
    if (i > 0) text += i + 1 == diameters.size() ? " and " : ", ";
    text += NumberText(diameters[i]);
  }
  return text + " mm";
}

// "4 supports (4 rings round holes), 4 holes of 3.2 mm": the deck's count of supports, and of
// the geometry what kind each is; a support the geometry does not draw (along an edge of the
// outline) is counted apart.
std::string SupportsText(int supports, const std::optional<BoardFeatures>& features) {
  // With 5 supports in the deck, and 4 rings of 8 mm and 4 holes of 3.2 mm in the geometry, the
  // result is "5 supports (4 rings of 8 mm round holes, 1 other, not drawn (along the outline)), 4
  // holes of 3.2 mm".
  std::string text = Plural(static_cast<std::size_t>(supports), "support", "supports");
  if (!features) return text + ", holes not known (no board geometry)";
  std::size_t rings = 0, pads = 0;
  std::vector<double> ringDiameters, holeDiameters;
  for (const BoardSupport& s : features->supports) {
    // A support without corner points is a ring and has a diameter; one with corners is a pad,
    // which is only counted.
    if (s.corners.empty()) {
      ++rings;
      ringDiameters.push_back(s.diameter);
    } else {
      ++pads;
    }
  }
  std::vector<std::string> kinds;
  if (rings > 0) {
    kinds.push_back(Plural(rings, "ring", "rings") + " of " + DiametersText(ringDiameters) +
                    " round " + (rings == 1 ? "a hole" : "holes"));
  }
  if (pads > 0) kinds.push_back(Plural(pads, "pad", "pads"));
  const auto drawn = static_cast<int>(rings + pads);
  // The difference is taken only when the deck counts more supports than the geometry draws, so
  // the later cast to an unsigned type never sees a negative number.
  if (supports > drawn) {
    kinds.push_back(Plural(static_cast<std::size_t>(supports - drawn), "other", "others") +
                    ", not drawn (along the outline)");
  }
  if (!kinds.empty()) {
    text += " (";
    for (std::size_t i = 0; i < kinds.size(); ++i) text += (i == 0 ? "" : ", ") + kinds[i];
    text += ')';
  }
  for (const BoardHole& h : features->holes) holeDiameters.push_back(h.diameter);
  text += ", " + Plural(features->holes.size(), "hole", "holes");
  if (!holeDiameters.empty()) text += " of " + DiametersText(holeDiameters);
  return text;
}

// The mass of the model that the base motion moves: board and parts, less the mass of the nodes
// the supports hold, which the modal participation file totals for its effective masses.
std::string MassText(const RunReport& r) {
  if (!r.participation) {
    return "not recorded: the analysis directory holds no modal participation data (" +
           std::string(files::kModalParticipation) + ", which tqs solve writes)";
  }
  std::ostringstream grams;
  // Four significant digits, not four decimals. The factor 1e6 takes the total mass from tonnes to
  // grams: 0.0001234 is written as 123.4 g.
  grams.precision(4);
  grams << r.participation->totalMass * 1e6;
  return grams.str() +
         " g, the board with its parts as the model holds them, less what the supports hold: the "
         "mass the base motion moves (total_mass in " +
         std::string(files::kModalParticipation) + ")";
}

// Returns the first record of that analysis, or null when there is none. The pointer refers into
// r.analyses, so it holds only while the report lives and that vector is left unchanged.
const AnalysisRecord* RecordOf(const RunReport& r, std::string_view analysis) {
  for (const AnalysisRecord& a : r.analyses) {
    if (a.analysis == analysis) return &a;
  }
  return nullptr;
}

// "transition, the last run (written 2026-12-25 20:40:49 UTC); stress, an earlier run (...,
// stale)": every analysis the directory records.
std::string AnalysesText(const RunReport& r) {
  std::string text;
  for (const AnalysisRecord& a : r.analyses) {
    text += (text.empty() ? "" : "; ") + a.analysis;
    // Life results are not told apart as last or earlier run, so their entry goes straight to the
    // time in brackets.
    if (a.analysis != "life") text += a.lastRun ? ", the last run" : ", an earlier run";
    text +=
        " (" + (a.written.empty() ? std::string("written when not known") : "written " + a.written);
    if (!a.stale.empty()) text += ", stale";
    if (!a.incomplete.empty()) text += ", incomplete";
    text += ')';
  }
  return text.empty() ? std::string("none recorded in the analysis directory") : text;
}

// The name and the class are written as they are, and only the value is escaped. Pass literals for
// the first two, and plain text without markup for the value.
void WriteFact(std::ostream& out, std::string_view name, const std::string& value,
               std::string_view cls = "") {
  out << "<tr><th scope=\"row\">" << name << "</th><td";
  if (!cls.empty()) out << " class=\"" << cls << "\"";
  out << ">" << EscapeXml(value) << "</td></tr>\n";
}

void WriteFacts(std::ostream& out, const RunReport& r) {
  const BoardSummary& b = r.board;
  constexpr std::string_view kNoModel =
      "not recorded: the analysis directory holds no board model written by tqs model";
  out << "<table class=\"summary\">\n<tbody>\n";
  WriteFact(out, "Board", BoardText(b));
  WriteFact(out, "Material", b.material.empty() ? std::string(kNoModel) : b.material);
  // The support count is optional, so a deck that states 0 supports is still described as such,
  // and only an absent count gives the "not recorded" text.
  WriteFact(out, "Supports and holes",
            b.supports ? SupportsText(*b.supports, r.picture.features) : std::string(kNoModel));
  WriteFact(out, "Mass", MassText(r));
  WriteFact(out, "Mesh", MeshText(b));
  WriteFact(out, "Analysis",
            (r.analysis.empty() ? std::string("not known") : r.analysis) + ", " +
                Plural(r.modes.size(), "mode", "modes"));
  WriteFact(out, "Method settings", MethodText(r));
  WriteFact(out, "Analyses", AnalysesText(r));
  WriteFact(out, "Parts", CountsText(r), "counts");
  WriteFact(out, "Written by", "tqs " + r.version + ", " + r.written);
  out << "</tbody>\n</table>\n";
}

// The first page: what was analysed, how, the outcome and the map.
void WriteSummary(std::ostream& out, const RunReport& r) {
  out << "<section class=\"summary\">\n<header>\n<h1>Vibration report</h1>\n<p class=\"dir\">"
      << EscapeXml(r.dir) << "</p>\n<p class=\"overview\">" << EscapeXml(Overview(r))
      << "</p>\n<p class=\"note\">"
      << (r.fromRun ? "Written by tqs run right after the calculation."
                    : "Written by tqs report from the files the last run left in the analysis "
                      "directory.")
      << "</p>\n</header>\n";
  WriteFacts(out, r);
  out << "<section class=\"map\">\n<h2>Board map</h2>\n<figure>\n";
  WriteBoardSvgElement(out, r.picture);
  out << "</figure>\n</section>\n</section>\n";
}

// Writes a colour swatch followed by the severity's name, so that the meaning does not rest on
// colour alone. The colour comes from StyleOf, the name from SeverityName.
void WriteSeverity(std::ostream& out, int severity) {
  out << "<span class=\"swatch\" style=\"background:" << StyleOf(severity).fill << "\"></span>"
      << EscapeXml(SeverityName(severity));
}

// The figure against its nearest band limit: "mode 3: 0.9912 ≥ 0.99 (band 1, +0.1 %)",
// "mode 5: 0.9356 < 0.95 (-1.5 %)", "mode 1: 1.234 deg > 1 (over, +23.4 %)". A share at a limit
// is in its band; a tilt must exceed its limit.
std::string FigureLine(ETQS_TMA analysis, const TQS_ModeFigure& m) {
  const bool tilt = analysis == ETQS_TMA_Transition;
  // The two analyses treat the limit itself differently. A share with distance 0 has reached its
  // band and gets the "at least" sign, while a tilt goes by its band number, so one exactly at the
  // limit with band 0 gets the "at most" sign.
  const bool atOrOver = tilt ? m.band > 0 : m.distance >= 0;
  const char* relation = tilt       ? (atOrOver ? " > " : " \xe2\x89\xa4 ")
                         : atOrOver ? " \xe2\x89\xa5 "
                                    : " < ";
  std::string text = "mode " + std::to_string(m.sfid) + ": " + FigureText(analysis, m.figure) +
                     relation + NumberText(m.limit) + " (";
  // Band 0 means that no band was reached, and only the distance is written. The band is
  // independent of the sign for a share: one that is in a band but nearest to the next limit above
  // it shows "<" together with its band.
  if (m.band > 0) text += (tilt ? std::string("over") : "band " + std::to_string(m.band)) + ", ";
  return text + DistanceText(m.distance) + ")";
}

// Every mode's figure of a part, the deciding one in bold.
void WriteFigures(std::ostream& out, const TQS_DecidingFigures& figures,
                  const TQS_PartFigures* part) {
  out << "<td>";
  // A part without figures still gets its cell, left empty, so that the row keeps as many columns
  // as the heading.
  if (part != nullptr && !part->modes.empty()) {
    out << "<ul class=\"figures\">";
    for (std::size_t i = 0; i < part->modes.size(); ++i) {
      // Two unbreakable halves, so that the column is no wider than the longer of them.
      const std::string line = FigureLine(figures.analysis, part->modes[i]);
      // FigureLine ends with a bracketed remark, so the last " (" is where to cut: "mode 5: 0.9356
      // < 0.95" and "(-1.5 %)". The space at the cut is skipped and written again between the two
      // spans, where the line may break.
      const std::size_t cut = line.rfind(" (");
      // The index is compared as a signed number because deciding can be negative when no mode
      // decided; then no line is set in bold.
      out << (static_cast<int>(i) == part->deciding ? "<li class=\"deciding\">" : "<li>")
          << "<span>" << EscapeXml(line.substr(0, cut)) << "</span> <span>"
          << EscapeXml(line.substr(cut + 1)) << "</span></li>";
    }
    out << "</ul>";
  }
  out << "</td>";
}

std::string LimitsText(const TQS_DecidingFigures& figures) {
  std::string text;
  for (const double limit : figures.limits) text += (text.empty() ? "" : ", ") + NumberText(limit);
  return text;
}

// Where a record comes from, and plainly when it is stale or incomplete.
std::string RecordNote(const AnalysisRecord* a) {
  // No record gives an empty note, so callers can pass the result of RecordOf without a test. The
  // texts are escaped here because WriteParts puts the note into the page unchanged.
  if (a == nullptr) return {};
  std::string note = "<p class=\"note\">From " + EscapeXml(a->source);
  if (!a->written.empty()) note += ", written " + EscapeXml(a->written);
  note += ".</p>\n";
  if (!a->stale.empty()) {
    note +=
        "<p class=\"stale\">Stale: " + EscapeXml(a->stale) +
        "; these results may not be those of the board as it is now. Run the analysis again.</p>\n";
  }
  if (!a->incomplete.empty()) {
    note += "<p class=\"incomplete\">Incomplete: " + EscapeXml(a->incomplete) + ".</p>\n";
  }
  return note;
}

// A table of every part of one analysis's run under `heading`, `note` (HTML) below it.
void WriteParts(std::ostream& out, std::string_view heading, const std::string& note,
                const std::vector<ReportPart>& parts, const BoardPicture& picture,
                const std::optional<TQS_DecidingFigures>& figures) {
  out << "<section class=\"parts\">\n<h2>" << EscapeXml(heading) << "</h2>\n" << note;
  // This early return has to close the section itself, as the closing tag at the end is not
  // reached.
  if (parts.empty()) {
    out << "<p>The bounding-box file holds no part.</p>\n</section>\n";
    return;
  }
  if (picture.haveVerdicts && !picture.statusesUnknown.empty()) {
    out << "<p class=\"note\">A part that passed cannot be told from one the analysis did not "
           "examine: "
        << EscapeXml(picture.statusesUnknown) << ".</p>\n";
  }
  // The first entry of a designator, as the verdicts go by their first record.
  std::map<std::string, const TQS_PartFigures*> figuresOf;
  // The map points into the figures the caller passed and is used only within this call. Because
  // emplace does not overwrite, a later entry with the same designator is ignored.
  if (figures) {
    const bool tilt = figures->analysis == ETQS_TMA_Transition;
    out << "<p class=\"note\">Figure per mode: "
        << (tilt
                ? "the part's tilt against the board in each mode, against the limit " +
                      LimitsText(*figures) + " deg"
                : "the part's share of each mode's peak, against the bands " + LimitsText(*figures))
        << "; each against its nearest limit, the deciding one in bold.</p>\n";
    for (const TQS_PartFigures& p : figures->parts) figuresOf.emplace(p.refdes, &p);
  } else if (picture.haveVerdicts) {
    out << "<p class=\"note\">The figures that decided the parts (each mode's share of the peak, "
           "or tilt) are known only right after a calculation: <code>tqs run DIR --report "
           "FILE</code> lists them.</p>\n";
  }
  out << "<table class=\"parts\">\n<thead><tr><th>Rank</th><th>Refdes</th><th>Part number</th>"
         "<th>Side</th><th>Status</th><th>Severity</th><th>Failing modes</th>"
      << (figures ? "<th>Figure per mode</th>" : "") << "</tr></thead>\n<tbody>\n";
  // Ranks are handed out in the order the parts arrive, so the caller must have put the failed
  // ones in ranking order. Parts in other states get an empty cell and use up no number: failed,
  // failed, passed gives 1, 2 and blank.
  int rank = 0;
  for (const ReportPart& p : parts) {
    out << "<tr class=\"part-row " << StateClass(p.state) << "\" data-refdes=\""
        << EscapeXml(p.refdes) << "\">";
    out << "<td class=\"number\">";
    if (p.state == PartState::Failed) out << ++rank;
    out << "</td><td class=\"refdes\">" << EscapeXml(p.refdes) << "</td><td>"
        << EscapeXml(p.partNumber) << "</td><td>" << SideText(p.side) << "</td><td class=\"state\">"
        << StateName(p.state);
    if (!p.reason.empty()) out << "<br><span class=\"note\">" << EscapeXml(p.reason) << "</span>";
    out << "</td><td>";
    // A part without a verdict has no severity to show, and a swatch would suggest one; its cell
    // stays empty.
    if (p.state != PartState::NoVerdict) WriteSeverity(out, p.severity);
    out << "</td><td>";
    if (!p.modes.empty()) {
      out << "<ul class=\"modes\">";
      for (const ModeVerdict& m : p.modes) {
        out << "<li>mode " << m.sfid << ", " << NumberText(m.frequency) << " Hz: ";
        WriteSeverity(out, m.severity);
        out << "</li>";
      }
      out << "</ul>";
    }
    out << "</td>";
    // Must follow the same condition as the heading's figure column, or the rows and the heading
    // would differ in length. A designator not found among the figures passes null and gets an
    // empty cell.
    if (figures) {
      const auto found = figuresOf.find(p.refdes);
      WriteFigures(out, *figures, found == figuresOf.end() ? nullptr : found->second);
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n</section>\n";
}

void WriteModes(std::ostream& out, const RunReport& r) {
  out << "<section class=\"modes\">\n<h2>Modes</h2>\n";
  // Without modes there is nothing to chart, so the section ends here, and mode shapes are not
  // drawn either, even if the report holds them.
  if (r.modes.empty()) {
    out << "<p>No mode table: the run summary log holds none.</p>\n</section>\n";
    return;
  }
  out << "<figure>\n";
  WriteModeChart(out, r.modes);
  out << "</figure>\n<table class=\"modes\">\n<thead><tr><th>Mode</th><th>Frequency (Hz)</th>"
         "</tr></thead>\n<tbody>\n";
  for (const ModeRow& m : r.modes) {
    out << "<tr><td class=\"number\">" << m.number << "</td><td class=\"number\">"
        << (m.frequency ? NumberText(*m.frequency) : "not known") << "</td></tr>\n";
  }
  out << "</tbody>\n</table>\n";
  // The shapes are optional and get the board's features, which may be absent as well.
  if (r.shapes) WriteModeShapes(out, *r.shapes, r.picture.features);
  out << "</section>\n";
}

// Lists the rows in the order the report holds them, unfiltered, including those without a
// recorded value that the method settings in the summary pass over.
void WriteParameters(std::ostream& out, const RunReport& r) {
  out << "<section class=\"parameters\">\n<h2>Parameters in effect</h2>\n"
      << "<table class=\"parameters\">\n<thead><tr><th>Parameter</th><th>Key</th><th>Value</th>"
         "<th>Analysis</th><th>Source</th></tr></thead>\n<tbody>\n";
  for (const ParameterRow& p : r.parameters) {
    out << "<tr><td>" << EscapeXml(p.name) << "</td><td>" << EscapeXml(p.key) << "</td><td>"
        << EscapeXml(p.value) << "</td><td>" << EscapeXml(p.analysis) << "</td><td>"
        << EscapeXml(p.source) << "</td></tr>\n";
  }
  out << "</tbody>\n</table>\n</section>\n";
}

// The word serves both as the CSS class of the list item and as its visible label, so changing it
// here also affects the styling.
const char* KindName(MapMessage::Kind kind) {
  switch (kind) {
    case MapMessage::Kind::Note:
      return "note";
    case MapMessage::Kind::Warning:
      return "warning";
    case MapMessage::Kind::Error:
      return "error";
  }
  // Reached only for a value outside the enumeration. The switch has no default, so compilers can
  // warn when a new kind is added without a name.
  return "";
}

void WriteMessages(std::ostream& out, const std::vector<MapMessage>& messages) {
  if (messages.empty()) {
    out << "<p>None.</p>\n";
    return;
  }
  out << "<ul class=\"messages\">\n";
  for (const MapMessage& m : messages) {
    std::string place = m.file;
    if (m.line != 0) place += ':' + std::to_string(m.line);
    out << "<li class=\"" << KindName(m.kind) << "\">" << KindName(m.kind)
        << ": <span class=\"dir\">" << EscapeXml(place) << "</span>: " << EscapeXml(m.text)
        << "</li>\n";
  }
  out << "</ul>\n";
}

void WriteWarnings(std::ostream& out, const RunReport& r) {
  out << "<section class=\"warnings\">\n<h2>Warnings</h2>\n<h3>Of the run</h3>\n";
  // An empty list from a run means that it gave no warnings and is written as "None.". A report
  // made later cannot know that, so it says so instead of showing an empty list.
  if (r.fromRun) {
    WriteMessages(out, r.runMessages);
  } else {
    out << "<p class=\"note\">Not known: the run's warnings are printed by tqs run and not kept "
           "in the analysis directory. Run <code>tqs run DIR --report FILE</code> for a report "
           "that lists them.</p>\n";
  }
  out << "<h3>Found while reading the results for this report</h3>\n";
  WriteMessages(out, r.readMessages);
  out << "</section>\n";
}

void WriteFiles(std::ostream& out, std::string_view heading, const std::vector<FileRow>& files) {
  out << "<h3>" << heading << "</h3>\n<table class=\"files\">\n<thead><tr><th>File</th>"
      << "<th>Role</th><th>Size (bytes)</th><th>Modified</th></tr></thead>\n<tbody>\n";
  for (const FileRow& f : files) {
    out << "<tr><td class=\"path\">" << EscapeXml(f.path) << "</td><td>" << EscapeXml(f.role)
        << "</td>";
    // Size and time are written only for a file that is present. The "missing" cell spans both
    // columns to keep the row complete.
    if (f.present) {
      out << "<td class=\"number\">" << f.size << "</td><td class=\"time\">" << f.modified
          << "</td>";
    } else {
      out << "<td class=\"missing\" colspan=\"2\">missing</td>";
    }
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n";
}

}  // namespace

void WriteReportHtml(std::ostream& out, const RunReport& report) {
  WriteHead(out, report);
  WriteSummary(out, report);
  // Null when the directory records nothing for the report's analysis; the heading is then plain
  // "Parts" and the note below it is empty.
  const AnalysisRecord* last = RecordOf(report, report.analysis);
  WriteParts(out,
             last == nullptr ? std::string("Parts")
                             : "Parts: " + report.analysis + " analysis, the last run",
             RecordNote(last), report.parts, report.picture, report.figures);
  for (const AnalysisRecord& a : report.analyses) {
    // The last run already has its table above, and life results get a section of their own below,
    // so both are passed over here.
    if (a.lastRun || a.analysis == "life") continue;
    // The figures in the report belong to the last run alone, so an earlier run is written without
    // them and its table has no figure column.
    WriteParts(out, "Parts: " + a.analysis + " analysis, an earlier run", RecordNote(&a), a.parts,
               report.picture, std::nullopt);
  }
  if (report.life) {
    // The life record supplies only the note on source, age and completeness; the results
    // themselves come from report.life, so the section is written even if no such record is found.
    WriteLifeSection(out, *report.life, report.picture, RecordNote(RecordOf(report, "life")));
  }
  WriteModes(out, report);
  if (report.convergence) WriteConvergenceSection(out, *report.convergence);
  WriteParameters(out, report);
  WriteWarnings(out, report);
  out << "<section class=\"files\">\n<h2>Files</h2>\n";
  WriteFiles(out, "Inputs", report.inputs);
  WriteFiles(out, "Results", report.results);
  out << "</section>\n</body>\n</html>\n";
}

}  // namespace tqs::cli
