// Reading the holes and supports of a board model back from its gmsh geometry. tqs model names
// each before its curves with a comment ("// hole 2", "// SUPPORT_1: the ring round hole 2",
// "// SUPPORT_3" for a pad or point support), so the reader follows those names and takes the
// circle or polygon of the curve loop that comes after each; everything else is passed over.
#include "boardmap/board_features.h"

#include <cmath>
#include <map>
#include <string_view>
#include <utility>

#include "text/line_reader.h"
#include "text/model_groups.h"
#include "text/text_scanner.h"

namespace tqs::cli {

namespace {

// A part is named "// part <designator>", so no designator is read as a support.
constexpr std::string_view kSupportPrefix = groups::kSupportPrefix;
constexpr std::string_view kRingRound = ": the ring round hole ";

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
    if (line.starts_with("// ")) {
      comment = std::string(line.substr(3));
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

// The number right after `prefix` at the start of `text`.
std::optional<int> NumberAfter(std::string_view text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return std::nullopt;
  text.remove_prefix(prefix.size());
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > 6) return std::nullopt;
  return ParseWholeInt(text.substr(0, digits));
}

}  // namespace

std::optional<BoardFeatures> ReadBoardFeatures(const std::string& geometryPath) {
  LineReader reader;
  if (!reader.Open(geometryPath)) return std::nullopt;
  const Geometry g = ReadGeometry(reader);
  BoardFeatures features;
  for (const auto& [name, loop] : g.namedLoops) {
    const std::string_view text = name;
    if (const auto hole = NumberAfter(text, "hole ")) {
      if (text != "hole " + std::to_string(*hole)) continue;
      if (const auto circle = CircleOf(g, loop)) {
        features.holes.push_back({circle->first, circle->second});
      }
      continue;
    }
    const auto support = NumberAfter(text, kSupportPrefix);
    if (!support) continue;
    BoardSupport s;
    s.name = std::string(kSupportPrefix) + std::to_string(*support);
    const std::string_view rest = text.substr(s.name.size());
    if (rest.empty()) {
      s.corners = PolygonOf(g, loop);
      if (s.corners.empty()) continue;
    } else {
      const auto hole = NumberAfter(rest, kRingRound);
      const auto circle = CircleOf(g, loop);
      if (!hole || rest != std::string(kRingRound) + std::to_string(*hole) || !circle) continue;
      s.hole = *hole;
      s.centre = circle->first;
      s.diameter = circle->second;
    }
    features.supports.push_back(std::move(s));
  }
  return features;
}

}  // namespace tqs::cli
