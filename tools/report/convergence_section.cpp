// The mesh-convergence section of the report, from DIR/mesh_convergence.json.
#include "report/convergence_section.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "boardmap/xml_text.h"
#include "verdicts/deciding_figures.h"
#include "verdicts/part_status.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// Writes one HTML section with two tables from a finished mesh comparison: the modes of the coarse
// mesh against their fine partners, then the parts with their verdict and deciding figure on
// either mesh. The small helpers turn values into plain text, and Cell escapes that text and wraps
// it, so a helper must not return markup. Nothing is judged here; the flags for sensitive parts
// arrive already set.
std::string Verdict(const converge::PartSide& side) {
  return IsJudged(side.status) ? SeverityName(side.severity) : std::string(StatusName(side.status));
}

// A negative deciding index means that no mode decided the part, and the cell stays empty; the
// test must come before the index is cast to an unsigned type.
std::string Figure(ETQS_TMA analysis, const converge::PartSide& side) {
  const TQS_PartFigures& f = side.figures;
  if (f.deciding < 0) return "";
  const TQS_ModeFigure& d = f.modes[static_cast<std::size_t>(f.deciding)];
  return FigureText(analysis, d.figure) + " (mode " + std::to_string(d.sfid) + ", " +
         DistanceText(d.distance) + ")";
}

// Fixed to four decimals so that the column lines up: 0.98 is written as 0.9800.
std::string Mac(double mac) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", mac);
  return text;
}

void Cell(std::ostream& out, const std::string& text, bool number = false) {
  out << (number ? "<td class=\"number\">" : "<td>") << EscapeXml(text) << "</td>";
}

}  // namespace

void WriteConvergenceSection(std::ostream& out, const converge::Convergence& c) {
  // Counted before any output because the opening sentence quotes the number ahead of the table.
  std::size_t sensitive = 0;
  for (const converge::PartComparison& p : c.parts) sensitive += p.meshSensitive ? 1 : 0;
  std::string methods;
  for (const auto& [setting, value] : c.methods) methods += ", " + setting + " " + value;
  out << "<section class=\"convergence\">\n<h2>Mesh convergence</h2>\n<p>"
      << EscapeXml("The last tqs converge compared this mesh (" + std::to_string(c.coarseNodes) +
                   " nodes) with " + c.fineDir + " (" + std::to_string(c.fineNodes) +
                   " nodes, every element size divided by " + NumberText(c.factor) + "), " +
                   AnalysisName(c.analysis) + " analysis" + methods + ". " +
                   std::to_string(sensitive) + " of " + std::to_string(c.parts.size()) +
                   " parts are mesh-sensitive: the verdict changes, or a figure lies within " +
                   NumberText(TQS_kCloseToBand * 100) + " % of a band on either mesh.")
      << "</p>\n<table class=\"modes\">\n<thead><tr><th>Mode</th><th>Frequency (Hz)</th>"
         "<th>Fine mode</th><th>Fine frequency (Hz)</th><th>Change</th><th>MAC</th></tr>"
         "</thead>\n<tbody>\n";
  for (const converge::ModeComparison& m : c.modes) {
    // A fine mode number of 0 or less marks a coarse mode without a partner. Its row says "none"
    // and leaves the other three cells empty, so that it still fills all six columns.
    const bool paired = m.fineMode > 0;
    out << "<tr>";
    Cell(out, std::to_string(m.coarseMode), true);
    Cell(out, NumberText(m.coarseFrequency), true);
    Cell(out, paired ? std::to_string(m.fineMode) : "none", true);
    Cell(out, paired ? NumberText(m.fineFrequency) : "", true);
    Cell(out, paired ? DistanceText(m.change) : "", true);
    Cell(out, paired ? Mac(m.mac) : "", true);
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n<table class=\"convergence-parts\">\n<thead><tr><th>Refdes</th>"
         "<th>Verdict</th><th>Deciding figure</th><th>Fine verdict</th>"
         "<th>Fine deciding figure</th><th>Mesh-sensitive</th></tr></thead>\n<tbody>\n";
  for (const converge::PartComparison& p : c.parts) {
    out << (p.meshSensitive ? "<tr class=\"mesh-sensitive\">" : "<tr>");
    Cell(out, p.refdes);
    Cell(out, Verdict(p.coarse));
    Cell(out, Figure(c.analysis, p.coarse));
    Cell(out, Verdict(p.fine));
    Cell(out, Figure(c.analysis, p.fine));
    // A changed verdict is named first, so a part that also lies close to a band is given only the
    // stronger reason.
    Cell(out, p.verdictChanges ? "yes: the verdict changes"
              : p.closeToBand  ? "yes: close to a band"
                               : "no");
    out << "</tr>\n";
  }
  out << "</tbody>\n</table>\n</section>\n";
}

}  // namespace tqs::cli
