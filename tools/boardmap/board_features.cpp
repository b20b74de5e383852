// Reading the holes and supports of a board model back from its gmsh geometry. tqs model names
// each before its curves with a comment (text/geometry_names.h), so the reader follows those names
// and takes the circle or polygon of the curve loop that comes after each; everything else is
// passed over. The outline and the cut-outs are read the same way, their arcs drawn as chords.
#include "boardmap/board_features.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string_view>
#include <utility>

#include "text/geometry_names.h"
#include "text/line_reader.h"
#include "text/text_scanner.h"

namespace tqs::cli {

namespace {

namespace names = geometry_names;

// The geometry's entities that the names refer to.
struct Geometry {
  std::map<int, MapPoint> points;
  // A line's two points, or a circle arc's start, centre and end.
  std::map<int, std::vector<int>> curves;
  std::map<int, bool> circles;
  // The comment before each curve loop, and the loop's curves (negative: reversed).
  std::vector<std::pair<std::string, std::vector<int>>> namedLoops;
};

// "Name(12) = {a, b, c...};": the id and the numbers in braces, for the entity `name`.
bool Entity(std::string_view line, std::string_view name, int& id, std::vector<double>& values) {
  if (!line.starts_with(name) || line.size() <= name.size() || line[name.size()] != '(') {
    return false;
  }
  TextScanner in(line.substr(name.size() + 1));
  const auto number = in.Int();
  if (!number || in.Char() != ')' || in.Char() != '=' || in.Char() != '{') return false;
  values.clear();
  while (true) {
    const auto value = in.Double();
    if (!value || !std::isfinite(*value)) return false;
    values.push_back(*value);
    const auto next = in.Char();
    if (next == '}') break;
    if (next != ',') return false;
  }
  id = *number;
  return true;
}

std::vector<int> Ids(const std::vector<double>& values) {
  std::vector<int> ids;
  for (const double v : values) ids.push_back(static_cast<int>(v));
  return ids;
}

Geometry ReadGeometry(LineReader& reader) {
  Geometry g;
  std::string comment;
  std::string_view line;
  std::vector<double> values;
  int id = 0;
  while (reader.Next(line) == LineReader::Status::Line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.starts_with(names::kCommentPrefix)) {
      comment = std::string(line.substr(names::kCommentPrefix.size()));
    } else if (Entity(line, "Point", id, values) && values.size() >= 2) {
      g.points[id] = {values[0], values[1]};
    } else if (Entity(line, "Line", id, values) && values.size() == 2) {
      g.curves[id] = Ids(values);
      g.circles[id] = false;
    } else if (Entity(line, "Circle", id, values) && values.size() == 3) {
      g.curves[id] = Ids(values);
      g.circles[id] = true;
    } else if (Entity(line, "Curve Loop", id, values)) {
      g.namedLoops.emplace_back(comment, Ids(values));
    }
  }
  return g;
}

// The circle whose arcs make up `loop`: its centre and diameter.
std::optional<std::pair<MapPoint, double>> CircleOf(const Geometry& g,
                                                    const std::vector<int>& loop) {
  if (loop.empty()) return std::nullopt;
  const int curve = std::abs(loop.front());
  const auto arc = g.curves.find(curve);
  if (arc == g.curves.end() || !g.circles.at(curve)) return std::nullopt;
  const auto start = g.points.find(arc->second[0]);
  const auto centre = g.points.find(arc->second[1]);
  if (start == g.points.end() || centre == g.points.end()) return std::nullopt;
  const double r =
      std::hypot(start->second.x - centre->second.x, start->second.y - centre->second.y);
  if (!(r > 0)) return std::nullopt;
  // To the micrometre: the geometry's points carry six digits, and a diameter of 3.2 mm should
  // read as one, not as 3.1999999999999993.
  return std::pair(centre->second, std::round(2 * r * 1e3) / 1e3);
}

// The corners of a loop of straight lines, each line's first point in the loop's direction.
std::vector<MapPoint> PolygonOf(const Geometry& g, const std::vector<int>& loop) {
  std::vector<MapPoint> corners;
  for (const int signedCurve : loop) {
    const int curve = std::abs(signedCurve);
    const auto line = g.curves.find(curve);
    if (line == g.curves.end() || g.circles.at(curve)) return {};
    const auto first = g.points.find(line->second[signedCurve > 0 ? 0 : 1]);
    if (first == g.points.end()) return {};
    corners.push_back(first->second);
  }
  return corners.size() >= 3 ? corners : std::vector<MapPoint>{};
}

// A loop of lines and circle arcs as a polygon: each curve's first point in the loop's direction,
// and along an arc (never half a turn, as tqs model writes them) a point every few degrees.
std::vector<MapPoint> ContourOf(const Geometry& g, const std::vector<int>& loop) {
  constexpr double kChordAngle = 0.1;  // radians, about six degrees
  std::vector<MapPoint> corners;
  for (const int signedCurve : loop) {
    const int curve = std::abs(signedCurve);
    const auto ends = g.curves.find(curve);
    if (ends == g.curves.end()) return {};
    std::vector<MapPoint> points;
    for (const int id : ends->second) {
      const auto point = g.points.find(id);
      if (point == g.points.end()) return {};
      points.push_back(point->second);
    }
    if (signedCurve < 0) std::reverse(points.begin(), points.end());
    corners.push_back(points.front());
    if (!g.circles.at(curve)) continue;
    const MapPoint c = points[1];
    const double r = std::hypot(points[0].x - c.x, points[0].y - c.y);
    const double from = std::atan2(points[0].y - c.y, points[0].x - c.x);
    double sweep = std::atan2(points[2].y - c.y, points[2].x - c.x) - from;
    // The shorter way round: an arc of the model never spans half a turn.
    if (sweep > std::numbers::pi) sweep -= 2 * std::numbers::pi;
    if (sweep < -std::numbers::pi) sweep += 2 * std::numbers::pi;
    const int chords = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / kChordAngle)));
    for (int i = 1; i < chords; ++i) {
      const double a = from + sweep * i / chords;
      corners.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
  }
  return corners.size() >= 3 ? corners : std::vector<MapPoint>{};
}

}  // namespace

std::optional<BoardFeatures> ReadBoardFeatures(const std::string& geometryPath) {
  LineReader reader;
  if (!reader.Open(geometryPath)) return std::nullopt;
  const Geometry g = ReadGeometry(reader);
  BoardFeatures features;
  for (const auto& [comment, loop] : g.namedLoops) {
    // A part is named "part <designator>", so no designator is read as a support.
    const auto name = names::ReadLoopName(comment);
    if (!name) continue;
    using Kind = names::LoopName::Kind;
    switch (name->kind) {
      case Kind::Outline:
        features.outline = ContourOf(g, loop);
        break;
      case Kind::Part:
        break;
      case Kind::Cutout:
        if (auto corners = ContourOf(g, loop); !corners.empty()) {
          features.cutouts.push_back(std::move(corners));
        }
        break;
      case Kind::Hole:
        if (const auto circle = CircleOf(g, loop)) {
          features.holes.push_back({circle->first, circle->second});
        }
        break;
      case Kind::Support:
      case Kind::RingSupport: {
        BoardSupport s;
        s.name = names::SupportName(static_cast<std::size_t>(name->number - 1));
        if (name->kind == Kind::Support) {
          s.corners = PolygonOf(g, loop);
          if (s.corners.empty()) continue;
        } else {
          const auto circle = CircleOf(g, loop);
          if (!circle) continue;
          s.hole = name->hole;
          s.centre = circle->first;
          s.diameter = circle->second;
        }
        features.supports.push_back(std::move(s));
        break;
      }
    }
  }
  return features;
}

}  // namespace tqs::cli
