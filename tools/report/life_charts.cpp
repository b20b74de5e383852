// Log-log charts and the damage map, written as inline SVG.
#include "report/life_charts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <sstream>

#include "boardmap/xml_text.h"
#include "report/board_path.h"

namespace tqs::cli {

namespace {

// Draws two kinds of inline SVG: line charts on log-log axes, and a board map that fills each part
// by its damage. Both first find the extent of their data, return without output if there is
// nothing to span, then map data to picture coordinates with small lambdas that flip y. The damage
// colours come from one table, which the map's parts and its legend share, so that the two agree.
// Coordinates are mostly rounded to two decimals to keep the markup short.
constexpr double kWidth = 640;
constexpr double kHeight = 300;
constexpr double kLeft = 72;
constexpr double kRight = 16;
constexpr double kTop = 16;
constexpr double kBottom = 44;
// The map's scale: damage from 1e-6 to 1, one colour a decade, cool to hot.
constexpr int kDecades = 6;
// One entry more than there are decades, because the last colour stands for 1 and above. The order
// matters: DamageColour uses the decade as the index.
constexpr const char* kScale[kDecades + 1] = {"#2c7bb6", "#4a9cc4", "#8fc9c1", "#d7e89a",
                                              "#fdd26a", "#f58b44", "#d7191c"};

double Px(double v) { return std::round(v * 100) / 100; }

std::string Decade(int exponent) {
  std::ostringstream text;
  text << "1e" << exponent;
  return text.str();
}

}  // namespace

// Works in two passes over the points, one to fix the axes and one to draw, and both must skip the
// same points. Series share the axes, so they should be in comparable units.
void WriteLogLogChart(std::ostream& out, const std::string& cssClass,
                      const std::vector<ChartSeries>& series, const std::string& xTitle,
                      const std::string& yTitle) {
  // Inverted infinite bounds let the first usable point set all four.
  double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
  for (const ChartSeries& s : series) {
    for (const auto& [x, y] : s.points) {
      // Written as !(x > 0) so that NaN is rejected too; a logarithm needs a positive, finite
      // value.
      if (!(x > 0) || !(y > 0) || !std::isfinite(x) || !std::isfinite(y)) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  }
  // x1 is still minus infinity when no point was usable, and no axes can be derived.
  if (!(x1 > 0)) return;
  // Axes are widened to whole decades: x from 20 to 2000 gives exponents 1 to 4, that is 10 to
  // 10000. The max with dx0 + 1 keeps at least one decade, so a single value of 100 spans 2 to 3
  // and the division in px is never by zero.
  const int dx0 = static_cast<int>(std::floor(std::log10(x0)));
  const int dx1 = std::max(dx0 + 1, static_cast<int>(std::ceil(std::log10(x1))));
  const int dy0 = static_cast<int>(std::floor(std::log10(y0)));
  const int dy1 = std::max(dy0 + 1, static_cast<int>(std::ceil(std::log10(y1))));
  const double w = kWidth - kLeft - kRight;
  const double h = kHeight - kTop - kBottom;
  // With exponents 1 to 4 and a plot 552 wide, x = 100 lands at 72 + 1/3 * 552 = 256.
  const auto px = [&](double x) { return kLeft + (std::log10(x) - dx0) / (dx1 - dx0) * w; };
  // Subtracted from the plot's bottom edge because SVG y grows downwards.
  const auto py = [&](double y) { return kTop + h - (std::log10(y) - dy0) / (dy1 - dy0) * h; };
  out << "<svg class=\"" << cssClass << "\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 "
      << kWidth << ' ' << kHeight << "\" role=\"img\" style=\"width:100%;max-width:640px\">\n";
  out << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << w << "\" height=\"" << h
      << "\" fill=\"none\" stroke=\"#888\"/>\n";
  for (int d = dx0; d <= dx1; ++d) {
    const double x = Px(px(std::pow(10.0, d)));
    out << "<line class=\"grid\" x1=\"" << x << "\" y1=\"" << kTop << "\" x2=\"" << x << "\" y2=\""
        << kTop + h << "\" stroke=\"#ddd\"/><text x=\"" << x << "\" y=\"" << kTop + h + 16
        << "\" text-anchor=\"middle\" font-size=\"11\">" << Decade(d) << "</text>\n";
  }
  for (int d = dy0; d <= dy1; ++d) {
    const double y = Px(py(std::pow(10.0, d)));
    out << "<line class=\"grid\" x1=\"" << kLeft << "\" y1=\"" << y << "\" x2=\"" << kLeft + w
        << "\" y2=\"" << y << "\" stroke=\"#ddd\"/><text x=\"" << kLeft - 6 << "\" y=\"" << y + 4
        << "\" text-anchor=\"end\" font-size=\"11\">" << Decade(d) << "</text>\n";
  }
  out << "<text x=\"" << kLeft + w / 2 << "\" y=\"" << kHeight - 6
      << "\" text-anchor=\"middle\" font-size=\"12\">" << EscapeXml(xTitle) << "</text>\n"
      << "<text x=\"14\" y=\"" << kTop + h / 2 << "\" transform=\"rotate(-90 14 " << kTop + h / 2
      << ")\" text-anchor=\"middle\" font-size=\"12\">" << EscapeXml(yTitle) << "</text>\n";
  // Legend lines are right-aligned inside the frame, one 14-unit line per series, in the series'
  // colour.
  double legendY = kTop + 14;
  for (const ChartSeries& s : series) {
    out << "<polyline class=\"series\" data-series=\"" << EscapeXml(s.name)
        << "\" fill=\"none\" stroke=\"" << s.colour << "\" stroke-width=\"1.5\" points=\"";
    for (const auto& [x, y] : s.points) {
      // The same filter as in the first pass. A skipped point does not break the polyline: its
      // neighbours are joined by a straight line.
      if (!(x > 0) || !(y > 0) || !std::isfinite(x) || !std::isfinite(y)) continue;
      out << Px(px(x)) << ',' << Px(py(y)) << ' ';
    }
    out << "\"/>\n<text x=\"" << kLeft + w - 8 << "\" y=\"" << legendY
        << "\" text-anchor=\"end\" font-size=\"11\" fill=\"" << s.colour << "\">"
        << EscapeXml(s.name) << "</text>\n";
    legendY += 14;
  }
  out << "</svg>\n";
}

// Damage 0.003 gives -2.52 + 6 = 3.48, so step 3. The clamp sends smaller values to the first
// colour and larger ones, infinity included, to the last.
std::string DamageColour(double damage) {
  // Catches zero, negative values and NaN before the logarithm.
  if (!(damage > 0)) return kScale[0];
  const double decade = std::log10(damage) + kDecades;  // 0 at 1e-6, 6 at 1
  const int step = static_cast<int>(std::clamp(std::floor(decade), 0.0, double(kDecades)));
  return kScale[step];
}

// Joins two sources by designator: the picture gives the shape and side of a part, the life
// results give its damage. The viewBox is in model units, so line widths and font sizes are
// derived from the margin to look alike on small and large boards.
void WriteDamageMap(std::ostream& out, const BoardPicture& picture, const LifeResults& life) {
  // Points into `life`, which outlives the call. If a designator occurs twice, the later entry
  // wins.
  std::map<std::string, const LifePart*> byRefdes;
  for (const LifePart& p : life.parts) byRefdes[p.refdes] = &p;
  MapRect box{INFINITY, INFINITY, -INFINITY, -INFINITY};
  // Starting from the board and growing by the corners keeps a part that overhangs the edge in
  // view.
  if (picture.board) box = *picture.board;
  for (const MapPart& p : picture.parts) {
    for (const MapPoint& c : p.corners) {
      box = {std::min(box.minX, c.x), std::min(box.minY, c.y), std::max(box.maxX, c.x),
             std::max(box.maxY, c.y)};
    }
  }
  // Without a board or parts the box is still inverted; this also stops a box of zero width or
  // height.
  if (!(box.maxX > box.minX) || !(box.maxY > box.minY)) return;
  // For a box of 100 by 60 the margin is 4, the strip for the scale 22, and the picture 130 by 68.
  const double margin = 0.04 * std::max(box.maxX - box.minX, box.maxY - box.minY);
  const double scaleWidth = 0.22 * (box.maxX - box.minX);
  const double width = box.maxX - box.minX + 2 * margin + scaleWidth;
  const double height = box.maxY - box.minY + 2 * margin;
  // Model y points up; the picture's down: y' = maxY + margin − y.
  const auto sx = [&](double x) { return Px(x - box.minX + margin); };
  const auto sy = [&](double y) { return Px(box.maxY + margin - y); };
  out << "<svg class=\"damage-map\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 "
      << Px(width) << ' ' << Px(height)
      << "\" role=\"img\" style=\"width:100%;max-width:640px\">\n";
  // The board as the model meshed it, chamfers, cut-outs and holes included, when DIR holds the
  // model; else its box.
  const std::string outline = picture.features ? BoardPathData(
                                                     *picture.features,
                                                     [&](MapPoint p) {
                                                       return MapPoint{sx(p.x), sy(p.y)};
                                                     },
                                                     1.0)
                                               : std::string();
  if (!outline.empty()) {
    out << "<path class=\"board\" d=\"" << outline
        << "\" fill=\"#f4f1e8\" fill-rule=\"evenodd\" stroke=\"#555\" stroke-width=\""
        << Px(margin / 8) << "\"/>\n";
  } else if (picture.board) {
    out << "<rect class=\"board\" x=\"" << sx(box.minX) << "\" y=\"" << sy(box.maxY)
        << "\" width=\"" << Px(box.maxX - box.minX) << "\" height=\"" << Px(box.maxY - box.minY)
        << "\" fill=\"#f4f1e8\" stroke=\"#555\" stroke-width=\"" << Px(margin / 8) << "\"/>\n";
  }
  // Parts are drawn after the board so that they lie on top of it. One without a life result is
  // left out, though its corners did count towards the box.
  for (const MapPart& p : picture.parts) {
    const auto found = byRefdes.find(p.refdes);
    if (found == byRefdes.end()) continue;
    const double damage = found->second->damage;
    out << "<polygon class=\"life-part\" data-refdes=\"" << EscapeXml(p.refdes)
        << "\" data-damage=\"" << damage << "\" fill=\"" << DamageColour(damage)
        << "\" stroke=\"#333\" stroke-width=\"" << Px(margin / 12) << '"'
        << (p.side == kBottomSide ? " stroke-dasharray=\"1 0.6\" fill-opacity=\"0.7\"" : "")
        << " points=\"";
    for (const MapPoint& c : p.corners) out << sx(c.x) << ',' << sy(c.y) << ' ';
    out << "\"><title>" << EscapeXml(p.refdes) << ": damage " << damage << "</title></polygon>\n";
    // The label sits at the mean of the four corners, which is the centre of a rectangle even when
    // it is rotated.
    double cx = 0, cy = 0;
    for (const MapPoint& c : p.corners) cx += c.x / 4, cy += c.y / 4;
    out << "<text class=\"life-label\" x=\"" << sx(cx) << "\" y=\"" << sy(cy)
        << "\" text-anchor=\"middle\" dominant-baseline=\"middle\" font-size=\"" << Px(margin * 0.7)
        << "\">" << EscapeXml(p.refdes) << "</text>\n";
  }
  // The scale: one swatch a decade, the hottest at the top.
  const double x = sx(box.maxX) + margin;
  const double step = (height - 2 * margin) / (kDecades + 1);
  // Labels give the lower bound of a colour: swatch 3 reads 1e-3 and covers damage up to 1e-2.
  // Swatch 0 has no lower bound, so it is named by its upper one.
  for (int i = 0; i <= kDecades; ++i) {
    const double y = Px(margin + (kDecades - i) * step);
    out << "<rect class=\"scale\" x=\"" << Px(x) << "\" y=\"" << y << "\" width=\"" << Px(margin)
        << "\" height=\"" << Px(step) << "\" fill=\"" << kScale[i] << "\"/><text x=\""
        << Px(x + 1.3 * margin) << "\" y=\"" << Px(y + step * 0.65) << "\" font-size=\""
        << Px(std::min(step * 0.45, margin * 0.9)) << "\">"
        << (i == 0          ? "< 1e-5"
            : i == kDecades ? "≥ 1"
                            : Decade(i - kDecades))
        << "</text>\n";
  }
  out << "</svg>\n";
}

}  // namespace tqs::cli
