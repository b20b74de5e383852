// Reading the board description from TOML: every key checked, every value range-checked, each
// finding named by its key and line.
#include "layout/board_description.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <tuple>

#include "layout/material_units.h"
#include "layout/near_pairs.h"
#include "layout/text_fields.h"
#include "text/diagnostics.h"

namespace tqs::layout {

namespace {

// Holes, supports and the outline keep this far apart, so that the mesh has room between them.
constexpr double kClearance = 0.1;

// The line comes from the parser's source position, which counts from 1, so findings can show it
// as it is.
long LineOf(const toml::node& n) { return static_cast<long>(n.source().begin.line); }

// One table of the file: its values by key, with the keys it may hold checked.
class Table {
 public:
  Table(const toml::table& table, std::string name, const std::string& path, Findings& findings)
      : table_(table), name_(std::move(name)), path_(path), findings_(findings) {}

  // The root table has an empty name, so its keys stand alone ("board"), while those of a nested
  // table are qualified ("board.thickness", "holes[2].x").
  std::string Key(std::string_view key) const {
    return name_.empty() ? std::string(key) : name_ + "." + std::string(key);
  }
  long Line() const { return LineOf(table_); }
  // A missing key has no line of its own, so the finding falls back to the line of the table that
  // should hold it.
  long LineOfKey(std::string_view key) const {
    const toml::node* n = table_.get(key);
    return n ? LineOf(*n) : Line();
  }
  // Asking for a key is what makes it known, whether or not it is there. Every key a table may
  // hold must therefore pass through here before CheckUnknownKeys runs, or a valid entry is
  // reported as unknown.
  const toml::node* Get(std::string_view key) {
    known_.insert(std::string(key));
    return table_.get(key);
  }
  void Error(std::string_view key, const std::string& message) {
    findings_.Error(path_, LineOfKey(key), Key(key) + ": " + message);
  }

  // A number; `check` tells whether it is possible and `expected` what would be.
  template <typename Check>
  std::optional<double> Number(std::string_view key, std::optional<double> fallback, Check check,
                               const char* expected) {
    // An absent key yields the fallback as given, without running `check` on it; without a
    // fallback it is an error. A key that is present but wrong yields nothing even when there is a
    // fallback, so a default never hides a mistake.
    const toml::node* n = Get(key);
    if (!n) {
      if (!fallback) Error(key, std::string("missing; ") + expected + " is needed");
      return fallback;
    }
    // An integer converts too, so thickness = 2 reads as 2.0. TOML can also write inf and nan, and
    // Any's check accepts whatever it is given, so finiteness is tested here for all callers.
    const auto v = n->value<double>();
    if (!v || !std::isfinite(*v) || !check(*v)) {
      Error(key, (v ? NumberText(*v) : std::string("this value")) + " is not " + expected);
      return std::nullopt;
    }
    return v;
  }
  std::optional<double> Any(std::string_view key) {
    return Number(
        key, std::nullopt, [](double) { return true; }, "a number");
  }
  std::optional<double> Positive(std::string_view key, std::optional<double> fallback = {}) {
    return Number(
        key, fallback, [](double v) { return v > 0.0; }, "a number greater than 0");
  }
  std::optional<std::string> String(std::string_view key, std::optional<std::string> fallback) {
    const toml::node* n = Get(key);
    if (!n) {
      if (!fallback) Error(key, "missing; a name is needed");
      return fallback;
    }
    // As in Number, a value of the wrong type gives nothing rather than the fallback.
    const auto v = n->value<std::string>();
    if (!v) Error(key, "is not a string");
    return v;
  }
  // Numbers in an array, as `count` values (0: any number of pairs).
  std::optional<std::vector<double>> Numbers(const toml::node& n, std::string_view key) {
    // The length is left to the callers, which test it before indexing: a rectangle needs four
    // values, a point two. An empty array gives an empty vector, not nullopt. The key is used only
    // for the error and is not marked as known here.
    std::vector<double> values;
    const toml::array* a = n.as_array();
    if (!a) {
      Error(key, "is not an array");
      return std::nullopt;
    }
    for (const toml::node& e : *a) {
      const auto v = e.value<double>();
      if (!v || !std::isfinite(*v)) {
        Error(key, "holds a value that is not a number");
        return std::nullopt;
      }
      values.push_back(*v);
    }
    return values;
  }
  // Reports every key the reader did not ask for.
  void CheckUnknownKeys(std::string_view holds) {
    // Must run after the last Get on this table. Subtables count as keys as well, so a misspelt
    // table name at the root is found in the same way.
    for (auto&& [key, value] : table_) {
      if (known_.count(std::string(key.str()))) continue;
      findings_.Error(path_, LineOf(value),
                      "unknown key '" + Key(key.str()) + "'; " + std::string(holds));
    }
  }

 private:
  // The table, path and findings are held by reference and must outlive this object; the name is a
  // copy because callers pass temporaries.
  const toml::table& table_;
  std::string name_;
  const std::string& path_;
  Findings& findings_;
  std::set<std::string> known_;
};

// A polygon of the board file: corners [X, Y], and {through = [X, Y]} between two of them for a
// side that is an arc through that point. Empty, with the error reported, when malformed.
std::optional<Contour> ReadContour(Table& board, const toml::node& node, std::string_view key,
                                   const std::string& name) {
  const toml::array* points = node.as_array();
  if (!points) {
    board.Error(key, name + " is not an array of points [X, Y]");
    return std::nullopt;
  }
  // The corners and `through` grow in step: through[k] belongs to the side from corner k to the
  // next. For [0, 0], [10, 0], {through = [15, 5]}, [10, 10], [0, 10] there are four corners, and
  // through[1] holds (15, 5). An arc written last bends the closing side.
  Contour c;
  for (std::size_t i = 0; i < points->size(); ++i) {
    const toml::node& p = *points->get(i);
    if (const toml::table* arc = p.as_table()) {
      const toml::node* through = arc->get("through");
      const auto xy = through ? board.Numbers(*through, key) : std::nullopt;
      if (!through || arc->size() != 1 || !xy || xy->size() != 2) {
        // When the only fault is that Numbers could not read the point, it has already reported
        // that, so no second error is added.
        if (!through || arc->size() != 1 || xy) {
          board.Error(key, name + ": element " + std::to_string(i + 1) +
                               " is not a point [X, Y] or an arc {through = [X, Y]}");
        }
        return std::nullopt;
      }
      // The emptiness test comes first because back() needs an element. A slot already filled
      // means two arcs in a row with no corner between them.
      if (c.corners.empty() || c.through.back()) {
        board.Error(key, name + ": the arc of element " + std::to_string(i + 1) +
                             " does not follow a point [X, Y]");
        return std::nullopt;
      }
      c.through.back() = Point2{(*xy)[0], (*xy)[1]};
      continue;
    }
    const auto xy = board.Numbers(p, key);
    if (!xy) return std::nullopt;
    if (xy->size() != 2) {
      board.Error(key, name + ": point " + std::to_string(i + 1) + " is not [X, Y]");
      return std::nullopt;
    }
    c.corners.push_back({(*xy)[0], (*xy)[1]});
    c.through.push_back(std::nullopt);
  }
  // The test is made on the polygon rather than on the corners, so a contour with arcs is not
  // refused merely for having fewer than three corners. Points all on one line enclose no area and
  // fail the second condition.
  const Polygon polygon = Polygonise(c);
  if (polygon.size() < 3 || std::abs(SignedArea2(polygon)) < 1e-12) {
    board.Error(key, name + " needs at least three points [X, Y], or arcs, enclosing an area");
    return std::nullopt;
  }
  // Later code can rely on one orientation, whichever way round the file lists the points.
  return CounterClockwise(c);
}

void ReadOutline(Table& board, BoardDescription& d) {
  // Both keys are asked for before either is judged, so that CheckUnknownKeys accepts them
  // whichever one is used.
  const toml::node* rect = board.Get("rectangle");
  const toml::node* poly = board.Get("polygon");
  // True when both are given or neither is. With both, the error goes to the polygon's line; with
  // neither, it names rectangle and falls back to the line of [board].
  if (!rect == !poly) {
    board.Error(rect ? "polygon" : "rectangle",
                rect ? "give the outline once, as rectangle or as polygon"
                     : "missing; the outline is needed as rectangle = [X0, Y0, X1, Y1] or "
                       "polygon = [[X, Y], ...]");
    return;
  }
  if (rect) {
    const auto v = board.Numbers(*rect, "rectangle");
    if (!v) return;
    // The size is tested first so that the indexing after it stays in range. The strict
    // comparisons refuse a rectangle of zero width or height as well as swapped corners.
    if (v->size() != 4 || (*v)[2] <= (*v)[0] || (*v)[3] <= (*v)[1]) {
      board.Error("rectangle", "is not [X0, Y0, X1, Y1] with X1 > X0 and Y1 > Y0");
      return;
    }
    d.shape = Contour::Straight(Rectangle((*v)[0], (*v)[1], (*v)[2], (*v)[3]));
  } else {
    auto shape = ReadContour(board, *poly, "polygon", "the polygon");
    if (!shape) return;
    d.shape = std::move(*shape);
  }
  // Reached only when a shape was read. Each earlier return leaves the outline empty, which is how
  // ReadBoardDescription learns that it failed.
  d.outline = Polygonise(d.shape);
}

// The cut-outs: an array of polygons like the outline's, each inside the outline and clear of
// the outline and of each other.
void ReadCutouts(Table& board, BoardDescription& d) {
  const toml::node* node = board.Get("cutouts");
  if (!node) return;
  const toml::array* cutouts = node->as_array();
  if (!cutouts) {
    board.Error("cutouts", "is not an array of polygons");
    return;
  }
  // Positions in d.cutouts drift from the file's numbering once one is skipped. If the second of
  // three is refused, this holds 1 and 3, and index 1 is still reported as cut-out 3.
  std::vector<std::size_t> numbers;  // of each cut-out kept, from 1
  for (std::size_t i = 0; i < cutouts->size(); ++i) {
    const std::string name = "cut-out " + std::to_string(i + 1);
    auto c = ReadContour(board, *cutouts->get(i), "cutouts", name);
    if (!c) continue;
    // Taken before the contour is moved into d.cutouts below.
    Polygon polygon = Polygonise(*c);
    if (!LiesWithin(d.outline, polygon, kClearance)) {
      board.Error("cutouts", name + " does not lie inside the board outline, " +
                                 NumberText(kClearance) + " mm clear of it");
      continue;
    }
    d.cutouts.push_back(std::move(*c));
    d.cutoutOutlines.push_back(std::move(polygon));
    numbers.push_back(i + 1);
  }
  std::vector<const Polygon*> shapes;
  // These pointers go into d.cutoutOutlines, which must not grow while `shapes` is in use; that is
  // why the pairs are looked for after the loop that fills it.
  for (const Polygon& p : d.cutoutOutlines) shapes.push_back(&p);
  auto pairs = NearPairs(shapes, kClearance);
  // Each cut-out named with the earlier ones it meets, in the file's order.
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    return std::tie(a.second, a.first) < std::tie(b.second, b.first);
  });
  // NearPairs supplies the candidates and Gap decides. Here j is the pair's first index and i its
  // second, the one the message names first.
  for (const auto& [j, i] : pairs) {
    if (Gap(d.cutoutOutlines[j], d.cutoutOutlines[i]) < kClearance) {
      board.Error("cutouts", "cut-out " + std::to_string(numbers[i]) + " meets cut-out " +
                                 std::to_string(numbers[j]) + " or lies within " +
                                 NumberText(kClearance) + " mm of it");
    }
  }
}

// Whether the area lies on the board: inside the outline and clear of every cut-out.
bool OnBoard(const BoardDescription& d, const Polygon& area, double clearance) {
  // Reads the outline and the cut-outs from `d`, so both must be complete before a hole or support
  // is tested.
  if (!LiesWithin(d.outline, area, clearance)) return false;
  for (const Polygon& c : d.cutoutOutlines) {
    // With a clearance of 0, as supports use, a plain comparison would let through an area whose
    // gap to a cut-out is 0. The small floor refuses it.
    if (Gap(c, area) < std::max(clearance, 1e-9)) return false;
  }
  return true;
}

// Reads every material that is right into `d`; returns the names of all, right or not.
std::set<std::string> ReadMaterials(const toml::node* node, Table& top, BoardDescription& d,
                                    const std::string& path, Findings& findings) {
  // Names of faulty materials are included so that a board using one gets the error about its
  // values and not a second one saying that the material does not exist.
  std::set<std::string> names;
  if (!node || !node->is_table()) {
    top.Error("materials", "missing; a table [materials.NAME] per material is needed");
    return names;
  }
  for (auto&& [key, value] : *node->as_table()) {
    const std::string name(key.str());
    names.insert(name);
    if (!value.is_table()) {
      top.Error("materials", "'" + name + "' is not a table");
      continue;
    }
    Table m(*value.as_table(), "materials." + name, path, findings);
    auto e = m.Positive("modulus");
    // The upper bound is excluded because an isotropic material's bulk modulus, E / (3 (1 - 2ν)),
    // divides by zero at 0.5.
    const auto nu = m.Number(
        "poisson", std::nullopt, [](double v) { return v >= 0.0 && v < 0.5; },
        "a Poisson's ratio from 0 up to below 0.5");
    auto rho = m.Positive("density");
    // A number in the wrong unit meshes and solves, and gives modes far from the board's own.
    if (const auto wrong = e ? ImplausibleModulus(*e) : std::nullopt) {
      m.Error("modulus", *wrong);
      e.reset();
    }
    if (const auto wrong = rho ? ImplausibleDensity(*rho) : std::nullopt) {
      m.Error("density", *wrong);
      rho.reset();
    }
    m.CheckUnknownKeys("a material holds modulus (MPa), poisson and density (t/mm³)");
    // Stored only when all three values are good, so the map never holds a half-filled material.
    if (e && nu && rho) d.materials[name] = {*e, *nu, *rho};
  }
  return names;
}

// Calls `read` with every table of the array of tables `key`, each named "key[n]".
template <typename Read>
void ForEachTable(const toml::node& node, Table& top, std::string_view key, const std::string& path,
                  Findings& findings, Read read) {
  const toml::array* tables = node.as_array();
  if (!tables) return top.Error(key, "is not an array of tables [[" + std::string(key) + "]]");
  // Names count from 1, as the findings show them: the second hole is "holes[2]" and its diameter
  // "holes[2].diameter". An element that is not a table is reported and skipped, and the rest are
  // still read.
  for (std::size_t i = 0; i < tables->size(); ++i) {
    const toml::table* t = tables->get(i)->as_table();
    const std::string name = std::string(key) + "[" + std::to_string(i + 1) + "]";
    if (!t) {
      top.Error(key, name + " is not a table");
      continue;
    }
    // The table lives for one turn of the loop, so `read` must not keep a reference to it.
    Table table(*t, name, path, findings);
    read(table);
  }
}

void ReadHoles(const toml::node* node, Table& top, BoardDescription& d, const std::string& path,
               Findings& findings) {
  // Holes are optional; a board without them is valid.
  if (!node) return;
  ForEachTable(*node, top, "holes", path, findings, [&](Table& h) {
    // All three values are read before any is judged, so one run reports every faulty key of the
    // hole.
    const auto x = h.Any("x");
    const auto y = h.Any("y");
    const auto dia = h.Positive("diameter");
    h.CheckUnknownKeys("a hole holds x, y and diameter");
    if (!x || !y || !dia) return;
    Hole hole{{*x, *y}, *dia};
    // Tested only against the outline and cut-outs. Distances between holes, parts and supports
    // are compared later, in CheckRegionGaps, once the parts are known.
    if (!d.outline.empty() && !OnBoard(d, CircleHull(hole.centre, *dia / 2), kClearance)) {
      h.Error("x", "the hole at (" + NumberText(*x) + ", " + NumberText(*y) + ") of diameter " +
                       NumberText(*dia) + " does not lie inside the board outline" +
                       (d.cutouts.empty() ? "" : ", clear of its cut-outs"));
    }
    // A hole in the wrong place is still kept after its error, so that rings, which name holes by
    // position, are checked against the hole they mean.
    d.holes.push_back(hole);
  });
}

// The faces a pad, point or ring holds: "bottom" (the default), "top" or "both".
void ReadFaces(Table& s, Support& support) {
  // A missing key means bottom. A value that is not a string was already reported, and the support
  // then keeps its default.
  const auto faces = s.String("faces", "bottom");
  if (!faces) return;
  if (*faces == "bottom") {
    support.faces = Support::Faces::Bottom;
  } else if (*faces == "top") {
    support.faces = Support::Faces::Top;
  } else if (*faces == "both") {
    support.faces = Support::Faces::Both;
  } else {
    s.Error("faces", "'" + *faces + "' is not bottom, top or both");
  }
}

void ReadSupports(const toml::node* node, Table& top, BoardDescription& d, const std::string& path,
                  Findings& findings) {
  // A missing node, one that is not an array and an empty array all end in the same error,
  // reported here before ForEachTable is reached.
  const toml::array* supports = node ? node->as_array() : nullptr;
  if (!supports || supports->empty()) {
    top.Error("supports",
              "missing; at least one [[supports]] table is needed, or the board floats");
    return;
  }
  ForEachTable(*node, top, "supports", path, findings, [&](Table& s) {
    Support support;
    // Kept so that RunModel can report a clash with a part or another region at this support's own
    // line.
    support.line = s.Line();
    // The type is read first because it decides which keys are allowed. With a missing or unknown
    // type the function returns before CheckUnknownKeys, which would otherwise flag every
    // remaining key.
    const auto kind = s.String("type", std::nullopt);
    if (!kind) return;
    // Unlike holes and rings, pads and points need no margin to the outline, hence the clearance
    // of 0; OnBoard still keeps them off the cut-outs.
    const auto inside = [&](const Polygon& area, std::string_view key) {
      if (!OnBoard(d, area, 0.0)) s.Error(key, "the support does not lie on the board");
    };
    if (*kind == "pad") {
      support.kind = Support::Kind::Pad;
      if (const toml::node* r = s.Get("rectangle")) {
        const auto v = s.Numbers(*r, "rectangle");
        // Only a readable array of the wrong shape gets the error below; when `v` is empty,
        // Numbers has already reported why.
        if (v && v->size() == 4 && (*v)[2] > (*v)[0] && (*v)[3] > (*v)[1]) {
          support.area = Rectangle((*v)[0], (*v)[1], (*v)[2], (*v)[3]);
          inside(support.area, "rectangle");
        } else if (v) {
          s.Error("rectangle", "is not [X0, Y0, X1, Y1] with X1 > X0 and Y1 > Y0");
        }
      } else {
        s.Error("rectangle", "missing; a pad needs rectangle = [X0, Y0, X1, Y1]");
      }
      ReadFaces(s, support);
      s.CheckUnknownKeys("a pad holds type, rectangle and faces");
    } else if (*kind == "point") {
      support.kind = Support::Kind::Point;
      const auto x = s.Any("x");
      const auto y = s.Any("y");
      const auto size = s.Positive("size", 1.0);
      ReadFaces(s, support);
      s.CheckUnknownKeys("a point support holds type, x, y, size and faces");
      if (x && y && size) {
        // The point becomes a square centred on it: x = 10, y = 5 and size = 1 give the corners
        // (9.5, 4.5) and (10.5, 5.5).
        support.area = Rectangle(*x - *size / 2, *y - *size / 2, *x + *size / 2, *y + *size / 2);
        inside(support.area, "x");
      }
    } else if (*kind == "ring") {
      support.kind = Support::Kind::Ring;
      // The upper bound is the number of holes read so far, so ReadHoles must run first. On a
      // board without holes no number passes.
      const auto hole = s.Number(
          "hole", std::nullopt,
          [&](double v) {
            return v >= 1 && v <= static_cast<double>(d.holes.size()) && v == std::floor(v);
          },
          "the number of one of the holes (1 for the first)");
      const auto dia = s.Positive("diameter");
      ReadFaces(s, support);
      s.CheckUnknownKeys("a ring holds type, hole, diameter and faces");
      if (hole && dia) {
        // The file counts from 1 and the vector from 0. The check above makes the number whole and
        // in range, so the cast is exact and the lookup below is valid.
        support.hole = static_cast<int>(*hole) - 1;
        support.diameter = *dia;
        const Hole& h = d.holes[static_cast<std::size_t>(support.hole)];
        // The ring is the face between the hole and this diameter, so equal diameters would leave
        // nothing to hold. A ring of 6 round a hole of 3.2 is 1.4 mm wide.
        if (*dia <= h.diameter) {
          s.Error("diameter", NumberText(*dia) + " is not greater than the hole's diameter " +
                                  NumberText(h.diameter));
        } else if (!OnBoard(d, CircleHull(h.centre, *dia / 2), kClearance)) {
          s.Error("diameter", "the ring of diameter " + NumberText(*dia) +
                                  " does not lie inside the board outline" +
                                  (d.cutouts.empty() ? "" : ", clear of its cut-outs"));
        }
      }
    } else if (*kind == "edge") {
      support.kind = Support::Kind::Edge;
      const auto n = static_cast<double>(d.shape.Sides());
      const auto edge = s.Number(
          "edge", std::nullopt, [&](double v) { return v >= 1 && v <= n && v == std::floor(v); },
          "the number of a side of the outline (1: from its first point to its second)");
      const auto hold = s.String("hold", "clamped");
      // Asking for the key makes it known, so the user gets this explanation in place of a bare
      // "unknown key".
      if (s.Get("faces")) {
        s.Error("faces",
                "an edge support holds its side of the outline through the board; faces "
                "is for a pad, a point or a ring");
      }
      s.CheckUnknownKeys("an edge support holds type, edge and hold");
      if (edge) support.edge = static_cast<int>(*edge) - 1;
      if (hold && *hold == "simple") {
        support.simple = true;
        if (edge) {
          const auto side = static_cast<std::size_t>(support.edge);
          const Point2& a = d.shape.corners[side];
          // The remainder closes the outline: with four sides, side 3 runs from corner 3 back to
          // corner 0.
          const Point2& b = d.shape.corners[(side + 1) % d.shape.Sides()];
          // The exact comparison means that a side even slightly off an axis counts as slanting
          // and is refused below. Past that check, alongX being false means that the side runs
          // along y.
          support.alongX = a.y == b.y;
          if (d.shape.through[side] || (a.x != b.x && a.y != b.y)) {
            s.Error("hold", "a simply supported edge is straight and runs along x or y; side " +
                                NumberText(*edge) + " of the outline does not");
          }
        }
      } else if (hold && *hold != "clamped") {
        s.Error("hold", "'" + *hold + "' is not clamped or simple");
      }
    } else {
      s.Error("type", "'" + *kind + "' is not pad, ring, edge or point");
      return;
    }
    // A support is added even after an error in its values, which does no harm because
    // ReadBoardDescription returns nothing once an error is found. It also keeps positions in step
    // with the file, as RunModel names supports by index.
    d.supports.push_back(std::move(support));
  });
}

// The element sizes and type, and where the mesh is refined. Needs the thickness read.
void ReadMesh(Table& mesh, BoardDescription& d) {
  // The current default is passed as the fallback, so an absent key leaves the value as it was.
  if (const auto v = mesh.Positive("size", d.meshSize)) d.meshSize = *v;
  if (const auto v = mesh.Positive("part_size", d.partMeshSize)) d.partMeshSize = *v;
  if (const auto v = mesh.String("element", d.element)) {
    if (IsKnownElement(*v)) {
      d.element = *v;
    } else {
      mesh.Error("element", "'" + *v + "' is not C3D8I or C3D20R");
    }
  }
  const auto layers = [&](std::string_view key, std::optional<double> fallback) {
    // The text for `expected` is a temporary that lives until the end of this full expression,
    // which covers the call. Storing its c_str() in a variable first would leave a dangling
    // pointer.
    return mesh.Number(
        key, fallback, [](double v) { return v >= 1 && v <= kMaxLayers && v == std::floor(v); },
        ("a whole number of element layers from 1 to " + std::to_string(kMaxLayers)).c_str());
  };
  MeshRefinement& r = d.refinement;
  if (const auto v = layers("board_layers", r.boardLayers)) r.boardLayers = static_cast<int>(*v);
  // Presence is tested first because this setting has no default number: without a fallback, an
  // absent key would be reported as missing. Leaving it out keeps partLayers empty, and near_size
  // is handled in the same way.
  if (mesh.Get("part_layers")) {
    if (const auto v = layers("part_layers", std::nullopt)) r.partLayers = static_cast<int>(*v);
  }
  if (mesh.Get("near_size")) {
    r.nearSize = mesh.Positive("near_size");
    // Compares with the size read above, so that key must come first. With the default of 4, a
    // near_size of 1.5 is accepted and one of 4 is refused.
    if (r.nearSize && *r.nearSize >= d.meshSize) {
      mesh.Error("near_size", NumberText(*r.nearSize) + " is not smaller than the size " +
                                  NumberText(d.meshSize) +
                                  " away from the parts; it would refine nothing");
    }
  }
  // The disturbance of a bonded body's edge fades over a few board thicknesses.
  const double reach = 3.0 * (d.thickness > 0 ? d.thickness : 1.0);
  if (mesh.Get("near_distance")) {
    if (const auto v = mesh.Positive("near_distance")) r.nearDistance = *v;
    if (!r.nearSize) {
      mesh.Error("near_distance", "there is no near_size for it to hold");
    }
  } else {
    // A board 1.6 mm thick gives 4.8 mm. If the thickness could not be read, a thickness of 1
    // stands in, so the reach is 3 mm and the remaining checks can go on.
    r.nearDistance = reach;
  }
  mesh.CheckUnknownKeys(
      "the mesh holds size, part_size, element, board_layers, part_layers, near_size and "
      "near_distance");
}

}  // namespace

bool IsKnownElement(const std::string& element) {
  return element == "C3D8I" || element == "C3D20R";
}

std::optional<BoardDescription> ReadBoardDescription(const std::string& path, Findings& findings) {
  // The caller's list may already hold findings, so only those added from here on decide the
  // result.
  const std::size_t before = findings.Items().size();
  toml::table root;
  // The parser throws for a syntax error and also for a file it cannot open; both become a finding
  // on this path.
  try {
    root = toml::parse_file(path);
  } catch (const toml::parse_error& e) {
    findings.Error(path, static_cast<long>(e.source().begin.line), std::string(e.description()));
    return std::nullopt;
  }
  BoardDescription d;
  d.path = path;
  Table top(root, "", path, findings);
  const toml::node* boardNode = top.Get("board");
  if (!boardNode || !boardNode->is_table()) {
    findings.Error(path, 0, "board: missing; a [board] table is needed");
    return std::nullopt;
  }
  // The order from here on matters: outline, cut-outs, holes, supports, each checked against the
  // ones before it, and the thickness ahead of the mesh.
  Table board(*boardNode->as_table(), "board", path, findings);
  ReadOutline(board, d);
  // Nothing can be placed without an outline, so reading stops here rather than reporting every
  // hole and support as off the board.
  if (d.outline.empty()) return std::nullopt;
  ReadCutouts(board, d);
  if (const auto t = board.Positive("thickness")) d.thickness = *t;
  if (const auto m = board.String("material", std::nullopt)) d.material = *m;
  board.CheckUnknownKeys("the board holds rectangle or polygon, cutouts, thickness and material");

  const std::set<std::string> materials =
      ReadMaterials(top.Get("materials"), top, d, path, findings);
  // Tests presence again so that a board without a material key gets only the "missing" error from
  // String, and not a second one about an empty name.
  if (board.Get("material") != nullptr && !materials.count(d.material)) {
    board.Error("material", "'" + d.material + "' is not one of the [materials]");
  }
  ReadHoles(top.Get("holes"), top, d, path, findings);
  ReadSupports(top.Get("supports"), top, d, path, findings);

  // The mesh and analysis tables are optional; without them the defaults in BoardDescription
  // stand.
  if (const toml::node* n = top.Get("mesh")) {
    if (!n->is_table()) {
      top.Error("mesh", "is not a table");
    } else {
      Table mesh(*n->as_table(), "mesh", path, findings);
      ReadMesh(mesh, d);
    }
  }
  if (const toml::node* n = top.Get("analysis")) {
    if (!n->is_table()) {
      top.Error("analysis", "is not a table");
    } else {
      Table analysis(*n->as_table(), "analysis", path, findings);
      const auto modes = analysis.Number(
          "modes", 6.0, [](double v) { return v >= 1 && v <= 149 && v == std::floor(v); },
          "a whole number of modes from 1 to 149");
      if (modes) d.modes = static_cast<int>(*modes);
      analysis.CheckUnknownKeys("the analysis holds modes");
    }
  }
  // Comes last because each top.Get above adds to the known names.
  top.CheckUnknownKeys(
      "the file holds the tables board, materials, holes, supports, mesh and "
      "analysis");
  // Only errors withhold the result; a finding of another kind lets the description through.
  for (std::size_t i = before; i < findings.Items().size(); ++i) {
    if (findings.Items()[i].kind == Finding::Kind::Error) return std::nullopt;
  }
  return d;
}

}  // namespace tqs::layout
