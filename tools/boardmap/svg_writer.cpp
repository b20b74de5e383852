// The SVG text of the board map.
#include "boardmap/svg_writer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <sstream>
#include <string_view>

#include "boardmap/severity_palette.h"
#include "boardmap/xml_text.h"
#include "verdicts/part_status.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// PlaceLabel tries these from the front, so they must stay in falling order for the largest
// fitting size to win.
constexpr double kLabelSizes[] = {12, 10, 8};
constexpr double kOutsideLabelSize = 10;
// The advance of a capital or a digit in the sans-serif faces the viewers pick, as a share of
// the font size: enough to keep a label inside the part it names.
constexpr double kCharWidth = 0.7;
// A wrapping limit in characters, not pixels; AppendWrapped lets a single longer item exceed it.
constexpr std::size_t kNoteWidth = 110;

// Canvas numbers to two decimals: enough for any screen, and a stable text.
double Px(double v) {
  // Rounding a tiny negative such as -0.001 gives negative zero, which a stream prints as "-0";
  // the comparison below turns it into plain 0.
  const double rounded = std::round(v * 100) / 100;
  return rounded == 0 ? 0.0 : rounded;
}

std::string SideName(int side) { return side == kBottomSide ? "bottom" : "top"; }

// Even-odd ray casting, so that a part given with its corners in either turning order, or
// crossed, answers as it is drawn.
bool Inside(const std::array<MapPoint, 4>& poly, MapPoint p) {
  bool inside = false;
  // j trails i by one corner and starts at the last, so the closing edge is tested too.
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const MapPoint& a = poly[i];
    const MapPoint& b = poly[j];
    // The first test passes only when the edge's ends lie on different sides of the point's
    // height. It therefore skips horizontal edges and keeps the division that follows from having
    // a zero divisor.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

// Where a part's designator goes, in canvas pixels. WriteSide centres the text on the anchor
// through the text-anchor of the labels group.
struct Label {
  MapPoint anchor;  // middle of the baseline
  double size = 0;
  // Selects the colours: an inside label takes the ink that suits the part's fill, an outside one
  // dark text with a white halo.
  bool inside = false;
};

// Works on the outline already mapped to the canvas. It tries to centre the label in the part at
// each size, and failing that puts it above the part, or below when there is no room above.
Label PlaceLabel(const std::array<MapPoint, 4>& poly, std::size_t chars, const MapRect& view,
                 double canvasWidth) {
  MapPoint centre;
  for (const MapPoint& p : poly) {
    centre.x += p.x / 4;
    centre.y += p.y / 4;
  }
  for (const double size : kLabelSizes) {
    // Half the estimated text box plus 2 pixels of air. Four characters at size 12 give 0.7 * 12 *
    // 4 / 2 + 2 = 18.8 across and 8 up and down, so the part must hold a box of 37.6 by 16.
    const double halfW = kCharWidth * size * static_cast<double>(chars) / 2 + 2;
    const double halfH = size / 2 + 2;
    const bool fits = Inside(poly, {centre.x - halfW, centre.y - halfH}) &&
                      Inside(poly, {centre.x + halfW, centre.y - halfH}) &&
                      Inside(poly, {centre.x + halfW, centre.y + halfH}) &&
                      Inside(poly, {centre.x - halfW, centre.y + halfH});
    // The baseline sits a little below the middle, so that capitals and digits look centred.
    if (fits) return {{centre.x, centre.y + 0.36 * size}, size, true};
  }
  double top = poly[0].y;
  double bottom = poly[0].y;
  for (const MapPoint& p : poly) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  // A long label beside a part near the edge still stays on the canvas.
  const double halfW = kCharWidth * kOutsideLabelSize * static_cast<double>(chars) / 2;
  // The outer max is applied last, so a label wider than the canvas keeps its start in sight and
  // runs off the right. Ten characters have halfW 35, which keeps x between 37 and 771 on a canvas
  // 808 wide.
  const double x = std::max(halfW + 2, std::min(centre.x, canvasWidth - halfW - 2));
  const double above = top - 4;
  // The text must stay below the view's top edge, or it would run into the heading. With the view
  // starting at 100, a part whose top is at 114 or lower on the canvas gets its label above.
  if (above - kOutsideLabelSize >= view.minY) return {{x, above}, kOutsideLabelSize, false};
  return {{x, bottom + 4 + kOutsideLabelSize}, kOutsideLabelSize, false};
}

// Yields text such as "3 modes (120 to 410 Hz)". The count and the frequencies are separate
// fields, so the range describes the frequencies held, whatever the count says.
std::string ModeCountText(const BoardPicture& picture) {
  if (!picture.numModes) return "number of modes not known (no summary log)";
  std::ostringstream text;
  text << *picture.numModes << (*picture.numModes == 1 ? " mode" : " modes");
  if (!picture.modeFrequencies.empty()) {
    const auto [low, high] =
        std::minmax_element(picture.modeFrequencies.begin(), picture.modeFrequencies.end());
    text << " (" << *low;
    // One frequency, or several equal ones, prints as a single value instead of a range.
    if (*high != *low) text << " to " << *high;
    text << " Hz)";
  }
  return text.str();
}

std::string Subtitle(const BoardPicture& picture) {
  std::string text =
      picture.analysis.empty() ? "analysis not known" : picture.analysis + " analysis";
  // Set only when the caller named another analysis than the run's, so the reader learns why the
  // map shows something else than was asked for.
  if (!picture.analysisAsked.empty()) {
    text += " (the run that wrote the verdicts; " + picture.analysisAsked + " was asked for)";
  }
  text += ", " + ModeCountText(picture);
  text += ", " + std::to_string(picture.parts.size()) +
          (picture.parts.size() == 1 ? " part" : " parts");
  switch (picture.outlineSource) {
    case OutlineSource::BoardModel:
      text += "; board outline from the board model";
      break;
    case OutlineSource::BoardLine:
      text += "; board outline from the simplified bounding-box file";
      break;
    case OutlineSource::MeshNodes:
      text += "; board outline from the extent of the mesh nodes";
      break;
    case OutlineSource::Parts:
      text += "; board outline not known, dashed frame around the parts";
      break;
  }
  return text;
}

// Tooltip, outline, label ink and legend count all ask this one question, which keeps them in
// agreement about a part.
bool Unexamined(const MapPart& part) { return !IsJudged(part.status); }

std::string Tooltip(const MapPart& part, bool haveVerdicts) {
  std::ostringstream text;
  text << part.refdes;
  if (!part.partNumber.empty()) text << " (" << part.partNumber << ")";
  text << ", " << SideName(part.side) << " side: ";
  // The missing file is tested before the status, so without verdicts the tooltip never gives a
  // reason for a part not being examined.
  if (!haveVerdicts) {
    text << "no verdict (no failed-parts file)";
    return text.str();
  }
  if (Unexamined(part)) {
    text << "not examined, " << StatusReason(part.status);
    return text.str();
  }
  text << SeverityName(part.severity);
  // An empty mode list means a pass at severity 0, but at a failing severity only that the modes
  // were not given; the two get different words.
  if (part.modes.empty()) text << (part.severity == 0 ? ", no failing mode" : ", no mode listed");
  for (const ModeVerdict& mode : part.modes) {
    // Each mode starts a new line inside the title element, which the caller escapes as a whole.
    text << "\nmode " << mode.sfid << ", " << mode.frequency
         << " Hz: " << SeverityName(mode.severity);
  }
  return text.str();
}

// `attributes` goes out as raw markup and must start with a space when not empty; only `text` is
// escaped, so data from the input files belongs there.
void WriteText(std::ostream& out, MapPoint at, double size, std::string_view attributes,
               std::string_view text) {
  out << "<text x=\"" << Px(at.x) << "\" y=\"" << Px(at.y) << "\" font-size=\"" << size << '"'
      << attributes << '>' << EscapeXml(text) << "</text>\n";
}

std::string Coordinates(double x, double y) {
  std::ostringstream text;
  text << '(' << x << ", " << y << ')';
  return text.str();
}

// Leaves the element open after the points, so that the caller can add fill and stroke and must
// close it. The points are canvas coordinates already.
void WritePolygon(std::ostream& out, const std::array<MapPoint, 4>& poly) {
  out << "<polygon points=\"";
  for (std::size_t i = 0; i < poly.size(); ++i) {
    out << (i == 0 ? "" : " ") << Px(poly[i].x) << ',' << Px(poly[i].y);
  }
  out << '"';
}

// The board outline, or else the box of all parts.
std::optional<MapRect> Frame(const BoardPicture& picture) {
  // The result is in model units. It is empty only when there is neither a board nor a part, and
  // WriteSide then draws no frame.
  if (picture.board) return picture.board;
  if (picture.parts.empty()) return std::nullopt;
  // The box starts at a real corner, because Include only widens and a zero box would take in the
  // origin.
  const MapPoint& first = picture.parts.front().corners[0];
  MapRect box{first.x, first.y, first.x, first.y};
  for (const MapPart& part : picture.parts) {
    for (const MapPoint& p : part.corners) Include(box, p);
  }
  return box;
}

std::string Millimetres(double v) { return NumberText(v) + " mm"; }

void WriteCircle(std::ostream& out, const MapLayout& layout, int side, MapPoint centre,
                 double diameter, std::string_view fill) {
  const MapPoint c = layout.ToCanvas(side, centre);
  // The radius comes from mapping a point on the rim, so it follows the layout's scale: a diameter
  // of 3 at 5 pixels per unit gives 7.5. In the mirrored bottom view that point lands left of the
  // centre, hence the abs below.
  const MapPoint edge = layout.ToCanvas(side, {centre.x + diameter / 2, centre.y});
  out << "<circle cx=\"" << Px(c.x) << "\" cy=\"" << Px(c.y) << "\" r=\""
      << Px(std::abs(edge.x - c.x)) << "\" fill=\"" << fill << "\" stroke=\"" << kSupportStroke
      << "\" stroke-width=\"1.5\"/>\n";
}

// The model's points of a polygon as the side's view puts them on the canvas: "x,y x,y ...".
void WriteCanvasPoints(std::ostream& out, const MapLayout& layout, int side,
                       const std::vector<MapPoint>& points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const MapPoint p = layout.ToCanvas(side, points[i]);
    out << (i == 0 ? "" : " ") << Px(p.x) << ',' << Px(p.y);
  }
}

// A closed outline of the board model: the board itself, or a cut-out through it.
void WriteOutline(std::ostream& out, const MapLayout& layout, int side,
                  const std::vector<MapPoint>& corners, std::string_view fill,
                  std::string_view cls) {
  out << "<polygon class=\"" << cls << "\" points=\"";
  WriteCanvasPoints(out, layout, side, corners);
  out << "\" fill=\"" << fill << "\" stroke=\"" << kBoardStroke << "\" stroke-width=\"2\"/>\n";
}

// The board model's supports, then its holes through them, under the parts: a part on a support
// stays in sight.
void WriteFeatures(std::ostream& out, const BoardPicture& picture, const MapLayout& layout,
                   int side) {
  // Everything below reads picture.features unchecked and relies on this test for it to be
  // present.
  if (!HasFeatures(picture)) return;
  out << "<g class=\"board-model\">\n";
  for (const BoardSupport& s : picture.features->supports) {
    out << "<g class=\"support\" data-support=\"" << EscapeXml(s.name) << "\">\n<title>";
    // Empty corners mark a ring, which is described by its hole and drawn as a circle; the same
    // test picks the shape below, so the two must change together.
    if (s.corners.empty()) {
      out << EscapeXml(s.name + ": clamped ring of " + Millimetres(s.diameter) + " round hole " +
                       std::to_string(s.hole));
    } else {
      out << EscapeXml(s.name + ": clamped pad");
    }
    out << "</title>\n";
    if (s.corners.empty()) {
      WriteCircle(out, layout, side, s.centre, s.diameter, kSupportFill);
    } else {
      out << "<polygon points=\"";
      WriteCanvasPoints(out, layout, side, s.corners);
      out << "\" fill=\"" << kSupportFill << "\" stroke=\"" << kSupportStroke
          << "\" stroke-width=\"1.5\"/>\n";
    }
    out << "</g>\n";
  }
  // Holes are numbered from 1 in the output, to match BoardSupport::hole, where 0 means no hole.
  for (std::size_t i = 0; i < picture.features->holes.size(); ++i) {
    const BoardHole& h = picture.features->holes[i];
    out << "<g class=\"hole\" data-hole=\"" << i + 1 << "\">\n<title>"
        << EscapeXml("hole " + std::to_string(i + 1) + ": " + Millimetres(h.diameter) + " at " +
                     Coordinates(h.centre.x, h.centre.y))
        << "</title>\n";
    WriteCircle(out, layout, side, h.centre, h.diameter, kHoleFill);
    out << "</g>\n";
  }
  out << "</g>\n";
}

// SVG paints later elements over earlier ones, so the order here is the stacking: frame or
// outline, cut-outs, supports, holes, parts, then labels.
void WriteSide(std::ostream& out, const BoardPicture& picture, const MapLayout& layout, int side) {
  const MapRect view = layout.View(side);
  out << "<g class=\"side\" data-side=\"" << SideName(side) << "\">\n";
  WriteText(out, {layout.ColumnLeft(side), MapLayout::kHeadingBaseline}, 14,
            " font-weight=\"bold\"",
            side == kBottomSide ? "Bottom side, seen from below (mirrored left to right)"
                                : "Top side, seen from above");
  if (const std::optional<MapRect> frame = Frame(picture)) {
    // The upper and lower frame corners in model terms. Flipping y makes a.y the smaller canvas
    // value, so the height needs no abs, while x may run either way and takes min and abs.
    const MapPoint a = layout.ToCanvas(side, {frame->minX, frame->maxY});
    const MapPoint b = layout.ToCanvas(side, {frame->maxX, frame->minY});
    // Whoever sets BoardModel as the source must also fill in the features, since the outline is
    // read from them here. The frame, and so the outline, is drawn only if the picture has a board
    // box or parts.
    if (picture.outlineSource == OutlineSource::BoardModel) {
      WriteOutline(out, layout, side, picture.features->outline, kBoardFill, "board");
      for (const std::vector<MapPoint>& cutout : picture.features->cutouts) {
        WriteOutline(out, layout, side, cutout, kHoleFill, "cutout");
      }
    } else {
      out << "<rect class=\"board\" x=\"" << Px(std::min(a.x, b.x)) << "\" y=\"" << Px(a.y)
          << "\" width=\"" << Px(std::abs(b.x - a.x)) << "\" height=\"" << Px(b.y - a.y);
      if (picture.board) {
        out << "\" fill=\"" << kBoardFill << "\" stroke=\"" << kBoardStroke
            << "\" stroke-width=\"2\"/>\n";
      } else {
        // Not the board, only where its parts are: a frame that both views share.
        out << "\" fill=\"none\" stroke=\"" << kBoardStroke
            << "\" stroke-width=\"1\" stroke-dasharray=\"6 4\"/>\n";
      }
    }
    // The coordinates of the two lower corners show which way x runs in each view.
    const MapPoint left = layout.ToCanvas(side, {frame->minX, frame->minY});
    const MapPoint right = layout.ToCanvas(side, {frame->maxX, frame->minY});
    const std::string_view corner = " fill=\"#555555\" text-anchor=\"";
    const bool mirrored = side == kBottomSide;
    // In the bottom view the minX corner lies on the right, so its text ends there instead of
    // starting; the other corner is the reverse. Both texts thus grow inward along the frame.
    WriteText(out, {left.x, left.y + 13}, 10,
              std::string(corner) + (mirrored ? "end\"" : "start\""),
              Coordinates(frame->minX, frame->minY));
    WriteText(out, {right.x, right.y + 13}, 10,
              std::string(corner) + (mirrored ? "start\"" : "end\""),
              Coordinates(frame->maxX, frame->minY));
  }
  WriteFeatures(out, picture, layout, side);

  std::vector<const MapPart*> parts;
  for (const MapPart& part : picture.parts) {
    // Only kBottomSide selects the bottom view; a part with any other side value appears in the
    // top view, so each part is drawn exactly once. SideName follows the same rule.
    if ((part.side == kBottomSide) == (side == kBottomSide)) parts.push_back(&part);
  }
  // The more severe a part, the later it is drawn, so that an overlap never hides a failure.
  std::stable_sort(parts.begin(), parts.end(),
                   [](const MapPart* a, const MapPart* b) { return a->severity < b->severity; });

  // outlines[i] belongs to parts[i] in the sorted order; the label pass relies on this pairing.
  std::vector<std::array<MapPoint, 4>> outlines;
  for (const MapPart* part : parts) {
    std::array<MapPoint, 4> poly;
    for (std::size_t i = 0; i < poly.size(); ++i) poly[i] = layout.ToCanvas(side, part->corners[i]);
    outlines.push_back(poly);
    const SeverityStyle& style = StyleOf(part->severity);
    // data-severity holds the raw number, even one that StyleOf draws as "none", and is written
    // for parts not examined too.
    out << "<g class=\"part\" data-refdes=\"" << EscapeXml(part->refdes) << "\" data-severity=\""
        << part->severity << '"';
    if (Unexamined(*part))
      out << " data-status=\"not_examined\" data-reason=\"" << StatusReasonKey(part->status) << '"';
    out << ">\n<title>" << EscapeXml(Tooltip(*part, picture.haveVerdicts)) << "</title>\n";
    WritePolygon(out, poly);
    // The status outranks the severity here: a part not examined gets the white, dashed look
    // whatever verdict it carries.
    if (Unexamined(*part)) {
      out << " fill=\"" << kUnexaminedFill << "\" stroke=\"" << kPartStroke << '"'
          << kUnexaminedOutline << " stroke-linejoin=\"round\"/>\n</g>\n";
    } else {
      out << " fill=\"" << style.fill << "\" stroke=\"" << kPartStroke
          << "\" stroke-width=\"1\" stroke-linejoin=\"round\"/>\n</g>\n";
    }
  }
  // Labels go over every outline, and let the pointer through to the part's tooltip.
  out << "<g class=\"labels\" pointer-events=\"none\" text-anchor=\"middle\">\n";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // size() counts bytes, which equals the characters of an ASCII designator; a UTF-8 one with
    // longer characters is given more room than it needs.
    const Label label = PlaceLabel(outlines[i], parts[i]->refdes.size(), view, layout.Width());
    if (label.inside) {
      // Black is fixed for parts not examined because their fill is white; the ink of their
      // severity may be white as well, as it is for "high".
      const std::string_view inkColour =
          Unexamined(*parts[i]) ? "#000000" : StyleOf(parts[i]->severity).ink;
      const std::string ink = " fill=\"" + std::string(inkColour) + '"';
      WriteText(out, label.anchor, label.size, ink, parts[i]->refdes);
    } else {
      // paint-order puts the white stroke beneath the fill, so the halo keeps the text readable
      // over neighbouring outlines without thinning its letters.
      WriteText(out, label.anchor, label.size,
                " fill=\"#222222\" stroke=\"#ffffff\" stroke-width=\"3\" paint-order=\"stroke\"",
                parts[i]->refdes);
    }
  }
  out << "</g>\n</g>\n";
}

std::string PartCount(int count) {
  return std::to_string(count) + (count == 1 ? " part" : " parts");
}

// Needs picture.features to be set; WriteLegend calls it only after HasFeatures has said so. The
// counts in brackets may be zero for one of the two kinds.
void WriteFeatureLegend(std::ostream& out, const BoardPicture& picture, const MapLayout& layout) {
  const std::size_t supports = picture.features->supports.size();
  const std::size_t holes = picture.features->holes.size();
  const MapRect support = layout.FeatureSwatch(0);
  const MapRect hole = layout.FeatureSwatch(1);
  out << "<rect x=\"" << Px(support.minX) << "\" y=\"" << Px(support.minY) << "\" width=\""
      << MapLayout::kSwatch << "\" height=\"" << MapLayout::kSwatch << "\" fill=\"" << kSupportFill
      << "\" stroke=\"" << kSupportStroke << "\" stroke-width=\"1.5\"/>\n";
  // The baseline sits 4 pixels above the swatch's lower edge, which lines the text up with the
  // square; the other legend entries use the same offsets.
  WriteText(out, {support.maxX + 6, support.maxY - 4}, 13, "",
            "support, clamped (" + std::to_string(supports) + ")");
  out << "<circle cx=\"" << Px((hole.minX + hole.maxX) / 2) << "\" cy=\""
      << Px((hole.minY + hole.maxY) / 2) << "\" r=\"" << MapLayout::kSwatch / 2 << "\" fill=\""
      << kHoleFill << "\" stroke=\"" << kSupportStroke << "\" stroke-width=\"1.5\"/>\n";
  WriteText(out, {hole.maxX + 6, hole.maxY - 4}, 13, "", "hole (" + std::to_string(holes) + ")");
}

void WriteLegend(std::ostream& out, const BoardPicture& picture, const MapLayout& layout) {
  std::array<int, 4> counts{};
  int unexamined = 0;
  for (const MapPart& part : picture.parts) {
    // Parts not examined are counted apart, so they do not swell the "none" entry.
    if (Unexamined(part)) {
      ++unexamined;
    } else if (part.severity >= 0 && part.severity < 4) {
      ++counts[static_cast<std::size_t>(part.severity)];
    }
  }
  out << "<g class=\"legend\">\n";
  WriteText(out, {MapLayout::kMargin, layout.Swatch(0).maxY - 4}, 13, " font-weight=\"bold\"",
            "Severity");
  for (int s = 0; s < 4; ++s) {
    const MapRect box = layout.Swatch(s);
    const SeverityStyle& style = kSeverityStyles[static_cast<std::size_t>(s)];
    out << "<rect x=\"" << Px(box.minX) << "\" y=\"" << Px(box.minY) << "\" width=\""
        << MapLayout::kSwatch << "\" height=\"" << MapLayout::kSwatch << "\" fill=\"" << style.fill
        << "\" stroke=\"" << kPartStroke << "\" stroke-width=\"1\"/>\n";
    const int count = counts[static_cast<std::size_t>(s)];
    WriteText(out, {box.maxX + 6, box.maxY - 4}, 13, "",
              std::string(style.name) + " (" + PartCount(count) + ")");
  }
  const MapRect box = layout.UnexaminedSwatch();
  out << "<rect x=\"" << Px(box.minX) << "\" y=\"" << Px(box.minY) << "\" width=\""
      << MapLayout::kSwatch << "\" height=\"" << MapLayout::kSwatch << "\" fill=\""
      << kUnexaminedFill << "\" stroke=\"" << kPartStroke << '"' << kUnexaminedOutline << "/>\n";
  WriteText(out, {box.maxX + 6, box.maxY - 4}, 13, "",
            "not examined by the run (" + PartCount(unexamined) + "; the tooltip says why)");
  // MapLayout adds its third legend row on this same test; if the two differed, the features would
  // overlap the notes or leave a gap.
  if (HasFeatures(picture)) WriteFeatureLegend(out, picture, layout);
  out << "</g>\n";
}

// Joins `items` after `lead` into lines of about kNoteWidth characters.
void AppendWrapped(std::vector<std::string>& lines, std::string lead,
                   const std::vector<std::string>& items) {
  // Lines break between items, never within one. A line of 100 characters still takes an item of
  // 9, comma included, as that makes 110 with the space; an item of 10 starts a new line, indented
  // by two spaces.
  std::string line = std::move(lead);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string item = items[i] + (i + 1 < items.size() ? "," : "");
    // An empty line takes its item whatever the length, so an empty lead never produces a blank
    // first line.
    if (line.size() + 1 + item.size() > kNoteWidth && !line.empty()) {
      lines.push_back(line);
      line = "  " + item;
    } else {
      line += (line.empty() ? "" : " ") + item;
    }
  }
  lines.push_back(line);
}

}  // namespace

// Each entry is one line of text under the legend. The number of lines sets the canvas height, so
// the layout must be built from the same picture that is drawn.
std::vector<std::string> MapNotes(const BoardPicture& picture) {
  std::vector<std::string> lines;
  if (!picture.haveVerdicts) {
    lines.push_back("No failed-parts file: no verdicts, every part is drawn as none.");
  }
  // Without a failed-parts file the note above already covers every part, so the unknown statuses
  // are not mentioned as well.
  if (picture.haveVerdicts && !picture.statusesUnknown.empty()) {
    lines.push_back("Part statuses: " + picture.statusesUnknown +
                    "; every part is drawn by its verdict.");
  }
  if (!picture.undrawn.empty()) {
    std::vector<std::string> items;
    for (const PartVerdict& v : picture.undrawn) {
      items.push_back(v.refdes + " (" + SeverityName(v.severity) + ")");
    }
    AppendWrapped(lines, "Verdicts of parts the bounding-box file does not draw:", items);
  }
  return lines;
}

// Builds the layout just as WriteBoardSvgElement does, note count included, so a caller gets the
// positions that the SVG text uses.
MapLayout LayoutOf(const BoardPicture& picture) {
  return MapLayout(picture, static_cast<int>(MapNotes(picture).size()));
}

// Adds the XML declaration for a file that stands alone; WriteBoardSvgElement leaves it out,
// because a declaration may appear only at the very start of a document.
void WriteBoardSvg(std::ostream& out, const BoardPicture& picture) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  WriteBoardSvgElement(out, picture);
}

void WriteBoardSvgElement(std::ostream& out, const BoardPicture& picture) {
  // The notes are gathered before the layout, because their number decides how tall the canvas is.
  const std::vector<std::string> notes = MapNotes(picture);
  const MapLayout layout(picture, static_cast<int>(notes.size()));
  const double w = Px(layout.Width());
  const double h = Px(layout.Height());
  // The viewBox repeats the rounded width and height, so one layout unit is one pixel until a page
  // scales the picture.
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
      << "\" viewBox=\"0 0 " << w << ' ' << h
      << "\" font-family=\"DejaVu Sans, Verdana, Arial, sans-serif\">\n"
      << "<title>" << EscapeXml("Board map of " + picture.dir) << "</title>\n"
      << "<rect width=\"" << w << "\" height=\"" << h << "\" fill=\"" << kPageFill << "\"/>\n";
  WriteText(out, {MapLayout::kMargin, MapLayout::kTitleBaseline}, 18, " font-weight=\"bold\"",
            "Board map of " + picture.dir);
  WriteText(out, {MapLayout::kMargin, MapLayout::kSubtitleBaseline}, 13, "", Subtitle(picture));
  WriteSide(out, picture, layout, kTopSide);
  WriteSide(out, picture, layout, kBottomSide);
  WriteLegend(out, picture, layout);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    WriteText(out, {MapLayout::kMargin, layout.NotesBaseline(static_cast<int>(i))}, 13, "",
              notes[i]);
  }
  out << "</svg>\n";
}

}  // namespace tqs::cli
