// The deciding figures of the run just made, and their table.
#include "verdicts/deciding_figures.h"

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "verdicts/printable_text.h"
#include "verdicts/text_columns.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// The buffer holds 63 characters and the terminator; snprintf cuts a longer number there instead
// of writing past the end.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// The index is not checked: a negative one would become a huge std::size_t, so callers test
// deciding or nearest for being at least 0 first.
const TQS_ModeFigure& At(const TQS_PartFigures& part, int index) {
  return part.modes[static_cast<std::size_t>(index)];
}

}  // namespace

std::optional<TQS_DecidingFigures> LastRunFigures() {
  TQS_DecidingFigures last = TQS_GetDecidingFigures();
  if (!last.complete) return std::nullopt;
  return last;
}

bool CloseToBand(const TQS_ModeFigure& figure) {
  return std::fabs(figure.distance) <= TQS_kCloseToBand;
}

bool CloseToBand(const TQS_PartFigures& part) {
  // The test for a negative index must come first, because At would otherwise index outside the
  // modes.
  return part.nearest >= 0 && CloseToBand(At(part, part.nearest));
}

std::string FigureText(ETQS_TMA analysis, double figure) {
  return analysis == ETQS_TMA_Transition ? Fixed(figure, 3) + " deg" : Fixed(figure, 4);
}

std::string DistanceText(double distance) {
  // Rounded first, so that a tiny negative distance does not read "-0.0 %".
  const double percent = std::round(distance * 1000.0) / 10.0;
  // A distance of -0.1236 becomes -123.6, rounds to -124 and prints as "-12.4 %". A distance of
  // -0.0004 rounds to negative zero, which compares equal to 0, so it takes the plus sign and
  // prints as "+0.0 %".
  return (percent >= 0 ? "+" : "") + Fixed(percent == 0 ? 0.0 : percent, 1) + " %";
}

std::string BandText(ETQS_TMA analysis, int band) {
  // Band 0 means no limit was reached in either analysis, so it is settled before the two wordings
  // part.
  if (band == 0) return "none";
  return analysis == ETQS_TMA_Transition ? "over" : std::to_string(band);
}

// The rows are gathered before anything is written, because the opening line already states how
// many parts are close to a band.
void WriteFigureTable(std::ostream& out, const TQS_DecidingFigures& figures) {
  const bool tilt = figures.analysis == ETQS_TMA_Transition;
  std::string limits;
  for (const double limit : figures.limits)
    limits += (limits.empty() ? "" : ", ") + NumberText(limit);
  std::size_t close = 0;
  std::vector<std::vector<std::string>> rows{
      {"Refdes", "Mode", "Figure", "Band", "Nearest limit", "Distance", "Close to a band"}};
  for (const TQS_PartFigures& part : figures.parts) {
    // A negative index marks a part without a deciding figure; it gets no row and does not enter
    // the count.
    if (part.deciding < 0) continue;
    const TQS_ModeFigure& d = At(part, part.deciding);
    std::string nearest;
    // The nearest mode can differ from the deciding one, so this last cell names its own mode and
    // distance, while the limit and distance columns belong to the deciding mode. It stays blank
    // for a part that is not close.
    if (CloseToBand(part)) {
      ++close;
      const TQS_ModeFigure& n = At(part, part.nearest);
      nearest = "mode " + std::to_string(n.sfid) + ", " + DistanceText(n.distance);
    }
    rows.push_back({PrintableText(part.refdes), std::to_string(d.sfid),
                    FigureText(figures.analysis, d.figure), BandText(figures.analysis, d.band),
                    NumberText(d.limit), DistanceText(d.distance), std::move(nearest)});
  }
  out << "Deciding figures, " << (tilt ? "transition" : "stress") << " analysis: "
      << (tilt ? "each part's largest tilt against the limit " + limits + " deg"
               : "each part's largest share of a mode's peak against the bands " + limits)
      << "; " << close << (close == 1 ? " part" : " parts") << " within "
      << NumberText(TQS_kCloseToBand * 100) << " % of a band\n";
  // The header row is always present, so a size of 1 means that no part was judged and the opening
  // line stands alone.
  if (rows.size() == 1) return;
  out << '\n';
  WriteColumns(out, rows,
               {Align::Left, Align::Right, Align::Right, Align::Left, Align::Right, Align::Right,
                Align::Left});
}

}  // namespace tqs::cli
