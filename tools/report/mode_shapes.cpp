// Reading the mode shapes onto a grid of cells and drawing them.
#include "report/mode_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ostream>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "boardmap/xml_text.h"
#include "report/board_path.h"
#include "text/analysis_files.h"
#include "text/files.h"
#include "tqsolver/mode_shapes.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// Ten levels from the largest displacement one way to the largest the other, blue to red through
// white: the sign of a mode shape is arbitrary, only where the board moves which way matters.
constexpr std::array<std::string_view, 10> kLevels = {"#2166ac", "#4393c3", "#92c5de", "#d1e5f0",
                                                      "#f7f7f7", "#f7f7f7", "#fddbc7", "#f4a582",
                                                      "#d6604d", "#b2182b"};
// The longer side of a picture, px.
constexpr double kPictureSide = 220;
// A node of the board lies within this of its faces (mm).
constexpr double kFaceTolerance = 1e-6;

int LevelOf(double v) { return std::clamp(static_cast<int>(std::floor((v + 1) / 2 * 10)), 0, 9); }

struct Grid {
  int columns = 1;
  int rows = 1;
  // The cell of every board node, by id.
  std::unordered_map<int, int> cellOf;
};

// The number of distinct places in plan of `nodes`, to a micrometre.
std::size_t PlacesInPlan(const std::vector<const TQS_NodePosition*>& nodes) {
  std::vector<std::pair<long long, long long>> places;
  places.reserve(nodes.size());
  for (const TQS_NodePosition* n : nodes) {
    places.emplace_back(std::llround(n->x * 1e3), std::llround(n->y * 1e3));
  }
  std::sort(places.begin(), places.end());
  return static_cast<std::size_t>(std::unique(places.begin(), places.end()) - places.begin());
}

Grid GridOver(const MapRect& box, const std::vector<TQS_NodePosition>& nodes,
              std::optional<double> thickness) {
  std::vector<const TQS_NodePosition*> board;
  for (const TQS_NodePosition& n : nodes) {
    const bool inSlab =
        !thickness || (n.z <= kFaceTolerance && n.z >= -*thickness - kFaceTolerance);
    if (inSlab && n.x >= box.minX && n.x <= box.maxX && n.y >= box.minY && n.y <= box.maxY) {
      board.push_back(&n);
    }
  }
  const double w = box.maxX - box.minX, h = box.maxY - box.minY;
  const double aspect = std::max(w, h) / std::max(std::min(w, h), 1e-9);
  // Three places to a cell on average at least, so that few cells of a coarse mesh are empty: the
  // layers of a mesh extruded through the board repeat the same places.
  const double fit = std::sqrt(static_cast<double>(PlacesInPlan(board)) * aspect / 3);
  const int longer = std::clamp(static_cast<int>(fit), 4, kMaxShapeColumns);
  const int shorter = std::max(1, static_cast<int>(std::lround(longer / aspect)));
  Grid g;
  g.columns = w >= h ? longer : shorter;
  g.rows = w >= h ? shorter : longer;
  for (const TQS_NodePosition* n : board) {
    const int c = std::min(g.columns - 1, static_cast<int>((n->x - box.minX) / w * g.columns));
    const int r = std::min(g.rows - 1, static_cast<int>((n->y - box.minY) / h * g.rows));
    g.cellOf.emplace(n->id, r * g.columns + c);
  }
  return g;
}

// A cell between nodes of a coarse mesh takes the mean of the neighbouring cells that hold nodes,
// so that the picture has no holes the board has not; only cells with nodes are averaged.
void FillEmptyCells(ModeShape& s) {
  const std::vector<std::optional<double>> measured = s.cells;
  for (int r = 0; r < s.rows; ++r) {
    for (int c = 0; c < s.columns; ++c) {
      auto& cell = s.cells[static_cast<std::size_t>(r * s.columns + c)];
      if (cell) continue;
      double sum = 0;
      int count = 0;
      for (int nr = std::max(0, r - 1); nr <= std::min(s.rows - 1, r + 1); ++nr) {
        for (int nc = std::max(0, c - 1); nc <= std::min(s.columns - 1, c + 1); ++nc) {
          if (const auto& v = measured[static_cast<std::size_t>(nr * s.columns + nc)]; v) {
            sum += *v;
            ++count;
          }
        }
      }
      if (count > 0) cell = sum / count;
    }
  }
}

std::optional<double> MassShare(const std::optional<TQS_ModalParticipation>& participation,
                                int mode) {
  if (!participation || participation->totalMass <= 0) return std::nullopt;
  const auto at = static_cast<std::size_t>(mode - 1);
  if (at >= participation->modes.size() || participation->modes[at].mode != mode) {
    return std::nullopt;
  }
  return participation->modes[at].effectiveMass[2] / participation->totalMass;
}

std::string Percent(double share) {
  const double rounded = std::round(share * 1000) / 10;
  return NumberText(rounded == 0 ? 0.0 : rounded) + " %";
}

std::string Px(double v) { return NumberText(std::round(v * 100) / 100); }

void WriteShape(std::ostream& out, const MapRect& box, const ModeShape& s,
                const BoardFeatures* features) {
  const double w = box.maxX - box.minX, h = box.maxY - box.minY;
  const double scale = kPictureSide / std::max(w, h);
  const double width = std::round(w * scale), height = std::round(h * scale);
  const double cw = width / s.columns, ch = height / s.rows;
  const std::string board =
      features == nullptr
          ? std::string()
          : BoardPathData(
                *features,
                [&](MapPoint p) {
                  return MapPoint{(p.x - box.minX) * scale, height - (p.y - box.minY) * scale};
                },
                scale);
  const std::string clip = "mode-shape-board-" + std::to_string(s.mode);
  out << "<figure class=\"shape\">\n<svg xmlns=\"http://www.w3.org/2000/svg\" ";
  if (board.empty()) {
    out << "width=\"" << width << "\" height=\"" << height << "\" viewBox=\"0 0 " << width << ' '
        << height << "\" shape-rendering=\"crispEdges\">\n";
  } else {
    // A pixel of margin holds the outline's stroke whole; the cells are clipped to the board.
    out << "width=\"" << width + 2 << "\" height=\"" << height + 2 << "\" viewBox=\"-1 -1 "
        << width + 2 << ' ' << height + 2
        << "\" shape-rendering=\"crispEdges\">\n<defs><clipPath id=\"" << clip
        << "\"><path clip-rule=\"evenodd\" d=\"" << board
        << "\"/></clipPath></defs>\n<g clip-path=\"url(#" << clip << ")\">\n";
  }
  for (int r = 0; r < s.rows; ++r) {
    // Cells of one level side by side make one rectangle; y runs down on the canvas.
    const double y = height - (r + 1) * ch;
    for (int c = 0; c < s.columns;) {
      const auto& v = s.cells[static_cast<std::size_t>(r * s.columns + c)];
      int end = c + 1;
      while (end < s.columns) {
        const auto& next = s.cells[static_cast<std::size_t>(r * s.columns + end)];
        if (next.has_value() != v.has_value() || (v && LevelOf(*next) != LevelOf(*v))) break;
        ++end;
      }
      if (v) {
        out << "<rect x=\"" << Px(c * cw) << "\" y=\"" << Px(y) << "\" width=\""
            << Px((end - c) * cw) << "\" height=\"" << Px(ch) << "\" fill=\""
            << kLevels[static_cast<std::size_t>(LevelOf(*v))] << "\"/>\n";
      }
      c = end;
    }
  }
  if (board.empty()) {
    // The box's stroke inside the picture, whole on every side.
    out << "<rect x=\"0.5\" y=\"0.5\" width=\"" << width - 1 << "\" height=\"" << height - 1
        << "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"1\"/>\n";
  } else {
    out << "</g>\n<path d=\"" << board
        << "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"1\" shape-rendering=\"auto\"/>\n";
  }
  out << "</svg>\n<figcaption>Mode " << s.mode;
  if (s.frequency) out << ", " << NumberText(*s.frequency) << " Hz";
  if (s.massShare) out << ", " << Percent(*s.massShare) << " of the moving mass";
  out << "</figcaption>\n</figure>\n";
}

}  // namespace

std::optional<ModeShapes> ReadModeShapes(
    const std::string& dir, const std::string& modelFile, const MapRect& box,
    std::optional<double> thickness, const std::vector<std::optional<double>>& frequencies,
    const std::optional<TQS_ModalParticipation>& participation) {
  if (!(box.maxX > box.minX && box.maxY > box.minY)) return std::nullopt;
  const auto nodes = TQS_ReadMeshNodes(modelFile);
  if (!nodes) return std::nullopt;
  const Grid grid = GridOver(box, *nodes, thickness);
  ModeShapes shapes;
  shapes.box = box;
  const auto cellCount = static_cast<std::size_t>(grid.columns * grid.rows);
  for (std::size_t i = 0; i < frequencies.size(); ++i) {
    const int mode = static_cast<int>(i) + 1;
    const std::string file = files::DisplacementMarkerFileName(mode);
    const auto displacements = TQS_ReadModeShape(JoinPath(dir, file));
    if (!displacements) {
      shapes.missing.push_back(file + " cannot be read: mode " + std::to_string(mode) +
                               " has no picture");
      continue;
    }
    std::vector<double> sum(cellCount, 0.0);
    std::vector<int> count(cellCount, 0);
    for (const TQS_NodeDisplacement& d : *displacements) {
      const auto cell = grid.cellOf.find(d.id);
      if (cell == grid.cellOf.end() || !std::isfinite(d.dz)) continue;
      sum[static_cast<std::size_t>(cell->second)] += d.dz;
      ++count[static_cast<std::size_t>(cell->second)];
    }
    ModeShape s{mode, frequencies[i], MassShare(participation, mode), grid.columns, grid.rows, {}};
    double peak = 0;
    for (std::size_t c = 0; c < cellCount; ++c) {
      if (count[c] > 0) peak = std::max(peak, std::abs(sum[c] / count[c]));
    }
    s.cells.resize(cellCount);
    for (std::size_t c = 0; c < cellCount; ++c) {
      if (count[c] > 0) s.cells[c] = peak > 0 ? sum[c] / count[c] / peak : 0.0;
    }
    FillEmptyCells(s);
    shapes.modes.push_back(std::move(s));
  }
  if (shapes.modes.empty() && !shapes.missing.empty()) {
    shapes.missing = {"the analysis directory holds no readable displacement file (" +
                      files::DisplacementMarkerFileName(1) + " and on): no mode shapes"};
  }
  return shapes;
}

void WriteModeShapes(std::ostream& out, const ModeShapes& shapes,
                     const std::optional<BoardFeatures>& features) {
  const BoardFeatures* board = features && features->outline.size() >= 3 ? &*features : nullptr;
  if (shapes.modes.empty() && shapes.missing.empty()) return;
  out << "<h3>Mode shapes</h3>\n<p class=\"note\">The board's displacement normal to its face in "
         "each mode, the mean of its nodes in each cell, from the largest one way (blue) to the "
         "largest the other (red); white: the board barely moves. A cell without a node takes the "
         "mean of its neighbours. The moving mass is the mode's effective mass normal to the board "
         "as a share of "
         "the mass the base motion moves.</p>\n<div class=\"shapes\">\n";
  for (const ModeShape& s : shapes.modes) WriteShape(out, shapes.box, s, board);
  out << "</div>\n";
  for (const std::string& m : shapes.missing) {
    out << "<p class=\"note\">" << EscapeXml(m) << ".</p>\n";
  }
}

}  // namespace tqs::cli
