// Reading a KiCad board file's s-expressions into the board's outline, holes and footprints.
#include "layout/kicad_board.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <sstream>

#include "layout/sexpr.h"
#include "layout/text_fields.h"

namespace tqs::layout {

namespace {

// Turns the s-expression tree of a KiCad board into a KicadBoard, reporting problems to a Findings
// object as it goes. The text is parsed into a tree, and a BoardReader checks the format version,
// then reads the thickness, stackup and origin before it walks the top-level items. Edge shapes
// from the board and from its footprints gather in one Shapes object in page coordinates, and are
// chained into the outline after the walk. Hole and footprint centres are converted to the model's
// frame as each footprint is read, so the origin must be known by then. Many errors do not stop
// the reading at once, but a board is returned only if none was recorded.
constexpr std::string_view kEdgeCuts = "Edge.Cuts";

// A point of the board file, from a list such as (start X Y).
std::optional<Point2> PointOf(const SExpr* e) {
  // Accepts null so that the result of Child can be passed straight in. Item 0 is the list's head
  // word, so the coordinates are items 1 and 2; anything after them, such as a rotation, is
  // ignored.
  if (!e) return std::nullopt;
  const auto x = e->Number(1), y = e->Number(2);
  if (!x || !y) return std::nullopt;
  return Point2{*x, *y};
}

std::string_view LayerOf(const SExpr& e) {
  const SExpr* layer = e.Child("layer");
  if (!layer) return {};
  return layer->Atom(1).value_or(std::string_view());
}

// A footprint's frame: its origin and rotation on the page (y down).
struct Frame {
  Point2 origin;
  // The defaults make an identity frame, which Read uses for shapes drawn directly on the page.
  double c = 1.0, s = 0.0;
  // Turns the point, then shifts it. With y pointing down, a positive angle turns
  // counter-clockwise as seen on the page: for c = 0 and s = 1 the point (1, 0) lands at
  // (origin.x, origin.y − 1), above the origin.
  Point2 operator()(Point2 q) const {
    return {origin.x + c * q.x + s * q.y, origin.y - s * q.x + c * q.y};
  }
};

Frame FrameOf(Point2 origin, double degrees) {
  const Turn t = TurnOf(degrees);
  return {origin, t.c, t.s};
}

// The graphic shapes of a list ("gr_" at the top, "fp_" in a footprint) on one layer, as outline
// pieces or closed shapes in the page's frame.
class Shapes {
 public:
  // Both arguments are kept as references and must outlive this object.
  Shapes(const std::string& path, Findings& findings) : path_(path), findings_(findings) {}

  // Returns false when the shape is malformed (reported).
  bool Add(const SExpr& e, std::string_view kind, const Frame& frame, const std::string& owner) {
    const std::string what = std::string(e.Head()) + owner;
    const auto bad = [&](const char* needs) {
      findings_.Error(path_, e.line, "the " + what + " has no " + needs);
      return false;
    };
    if (kind == "line") {
      const auto a = PointOf(e.Child("start")), b = PointOf(e.Child("end"));
      if (!a || !b) return bad("(start X Y) and (end X Y)");
      pieces.push_back({frame(*a), frame(*b), std::nullopt, what, e.line});
    } else if (kind == "arc") {
      const auto a = PointOf(e.Child("start")), m = PointOf(e.Child("mid")),
                 b = PointOf(e.Child("end"));
      if (!a || !m || !b) return bad("(start X Y), (mid X Y) and (end X Y)");
      pieces.push_back({frame(*a), frame(*b), frame(*m), what, e.line});
    } else if (kind == "circle") {
      const auto c = PointOf(e.Child("center")), r = PointOf(e.Child("end"));
      if (!c || !r) return bad("(center X Y) and (end X Y)");
      // The end point lies on the circle. The radius is measured before the frame is applied,
      // which is sound because turning and shifting keep lengths. The negated test also rejects a
      // NaN.
      const double radius = std::hypot(r->x - c->x, r->y - c->y);
      if (!(radius > 0.0)) return bad("radius");
      closed.push_back({Contour::Circle(frame(*c), radius), what, e.line});
    } else if (kind == "rect") {
      const auto a = PointOf(e.Child("start")), b = PointOf(e.Child("end"));
      if (!a || !b) return bad("(start X Y) and (end X Y)");
      // The four corners are formed in the shape's own axes and then turned one by one. Turning
      // only the two given corners and squaring them up on the page would distort the rectangle of
      // a rotated footprint.
      closed.push_back(
          {Contour::Straight({frame(*a), frame({b->x, a->y}), frame(*b), frame({a->x, b->y})}),
           what, e.line});
    } else if (kind == "poly") {
      const SExpr* pts = e.Child("pts");
      if (!pts) return bad("(pts ...)");
      // corners and through grow in step: through[i] is the point that the edge leaving corners[i]
      // passes through, or empty for a straight edge. One arc followed by one xy gives three
      // corners and through = {mid, empty, empty}.
      Contour contour;
      for (const SExpr& p : pts->items) {
        if (p.Head() == "xy") {
          const auto q = PointOf(&p);
          if (!q) return bad("point (xy X Y) that is two numbers");
          contour.corners.push_back(frame(*q));
          contour.through.push_back(std::nullopt);
        } else if (p.Head() == "arc") {
          const auto a = PointOf(p.Child("start")), m = PointOf(p.Child("mid")),
                     b = PointOf(p.Child("end"));
          if (!a || !m || !b) return bad("arc (start X Y) (mid X Y) (end X Y) in its points");
          contour.corners.push_back(frame(*a));
          contour.through.push_back(frame(*m));
          contour.corners.push_back(frame(*b));
          contour.through.push_back(std::nullopt);
        }
      }
      // Two corners are enough when an arc is present, since an arc and its chord already enclose
      // an area.
      if (contour.corners.size() < 3 && !contour.HasArcs()) return bad("three points");
      closed.push_back({std::move(contour), what, e.line});
    }
    return true;
  }

  std::vector<OutlinePiece> pieces;
  std::vector<ClosedPiece> closed;

 private:
  const std::string& path_;
  Findings& findings_;
};

// The shape kind of a graphic item ("gr_arc" → "arc"), empty for other items.
std::string_view ShapeKind(std::string_view head, std::string_view prefix) {
  // The rest of the word must match a kind in full, so "gr_line" gives "line" while "gr_text"
  // gives nothing and is skipped by the callers.
  if (!head.starts_with(prefix)) return {};
  const std::string_view kind = head.substr(prefix.size());
  for (std::string_view k : {"line", "arc", "circle", "rect", "poly"}) {
    if (kind == k) return kind;
  }
  return {};
}

// The points of a courtyard shape in the footprint's own frame.
void CourtyardPoints(const SExpr& e, std::string_view kind, std::vector<Point2>& points) {
  // A point that cannot be read is dropped without a finding, unlike in Shapes::Add, where it is
  // an error.
  const auto add = [&](const SExpr* child) {
    if (const auto q = PointOf(child)) points.push_back(*q);
  };
  if (kind == "line" || kind == "rect") {
    // Two opposite corners suffice, because the caller takes only the smallest and largest
    // coordinates, in this same frame.
    add(e.Child("start"));
    add(e.Child("end"));
  } else if (kind == "arc") {
    const auto a = PointOf(e.Child("start")), m = PointOf(e.Child("mid")),
               b = PointOf(e.Child("end"));
    if (!a || !m || !b) return;
    points.push_back(*a);
    // An arc can bulge beyond its end points, so points along it are added too.
    const auto arc = ArcPoints(*a, *m, *b);
    points.insert(points.end(), arc.begin(), arc.end());
  } else if (kind == "circle") {
    const auto c = PointOf(e.Child("center")), r = PointOf(e.Child("end"));
    if (!c || !r) return;
    const double radius = std::hypot(r->x - c->x, r->y - c->y);
    // The corners of the circle's bounding square stand for it: centre (0, 0) and radius 2 give
    // (−2, −2) and (2, 2).
    points.push_back({c->x - radius, c->y - radius});
    points.push_back({c->x + radius, c->y + radius});
  } else if (kind == "poly") {
    if (const SExpr* pts = e.Child("pts")) {
      for (const SExpr& p : pts->items) add(&p);
    }
  }
}

// A footprint's text field: (fp_text reference "R1") in KiCad 6 and 7, (property "Reference"
// "R1") from KiCad 8 on.
std::string FieldOf(const SExpr& footprint, std::string_view textKind, std::string_view property) {
  // The first match wins, even when its text is empty; properties are looked at only if no fp_text
  // has the wanted kind.
  for (const SExpr* t : footprint.Children("fp_text")) {
    if (t->Atom(1) == textKind) return std::string(t->Atom(2).value_or(""));
  }
  for (const SExpr* p : footprint.Children("property")) {
    if (p->Atom(1) == property) return std::string(p->Atom(2).value_or(""));
  }
  return {};
}

// A hole together with whether its pad is on a net. ReadFootprint needs that only to decide which
// holes are for mounting, so it is not kept in the board.
struct PadHole {
  KicadHole hole;
  bool connected = false;
};

// Gives nothing for pads without a drilled hole or with an unusable drill. The centre comes back
// in page coordinates, and the caller converts it.
std::optional<PadHole> HoleOf(const SExpr& pad, const Frame& frame) {
  const auto type = pad.Atom(2);
  if (type != "thru_hole" && type != "np_thru_hole") return std::nullopt;
  const SExpr* drill = pad.Child("drill");
  const auto at = PointOf(pad.Child("at"));
  if (!drill || !at) return std::nullopt;
  std::vector<double> sizes;
  // Words among the drill's items are skipped and the smallest number is used, so a slot counts by
  // its width: (drill oval 1 2) gives a drill of 1.
  for (std::size_t i = 1; i < drill->items.size(); ++i) {
    if (const auto v = drill->Number(i)) sizes.push_back(*v);
  }
  if (sizes.empty() || !(sizes.front() > 0.0)) return std::nullopt;
  PadHole h;
  h.hole.centre = frame(*at);
  h.hole.drill = *std::min_element(sizes.begin(), sizes.end());
  h.hole.plated = type == "thru_hole";
  if (const SExpr* size = pad.Child("size"); size && h.hole.plated) {
    const auto w = size->Number(1), hgt = size->Number(2);
    // Copper is recorded only when the pad's shorter side exceeds the drill. A pad of 1.8 by 1.6
    // around a drill of 1 gives 1.6.
    if (w && hgt && std::min(*w, *hgt) > h.hole.drill) h.hole.copper = std::min(*w, *hgt);
  }
  if (const SExpr* net = pad.Child("net")) {
    const auto number = net->Number(1);
    // A net is written either with a number first, where 0 means no net, or by name alone. The
    // last item is the name in both forms, and it decides only when there is no number.
    const auto name = net->Atom(net->items.size() - 1);
    h.connected = (number && *number > 0) || (!number && name && !name->empty());
  }
  h.hole.line = pad.line;
  return h;
}

// Reads one board and is then spent, since Read moves the result out of board_.
class BoardReader {
 public:
  BoardReader(const std::string& path, Findings& findings)
      : path_(path), findings_(findings), shapes_(path, findings) {}

  std::optional<KicadBoard> Read(const SExpr& root) {
    board_.path = path_;
    if (root.Head() != "kicad_pcb") {
      const std::string head(root.Head());
      findings_.Error(path_, root.line,
                      "is not a KiCad board file: it begins with '(" + head +
                          "', a board file of KiCad 6 or later with '(kicad_pcb'");
      return std::nullopt;
    }
    const SExpr* version = root.Child("version");
    const auto number = version ? version->Number(1) : std::nullopt;
    if (!number || *number < static_cast<double>(kKicadFormatVersion)) {
      findings_.Error(path_, version ? version->line : root.line,
                      "the board file is of format version " +
                          std::string(version ? version->Atom(1).value_or("(none)") : "(none)") +
                          "; KiCad 6 or later writes version " +
                          std::to_string(kKicadFormatVersion) +
                          " or later, which is needed: open the board in KiCad 6 or later and "
                          "save it");
      return std::nullopt;
    }
    board_.version = static_cast<long>(*number);
    // A missing thickness is recorded without stopping, so that the user sees the outline's and
    // the footprints' errors in the same run. The HasErrors check near the end refuses the board.
    ReadThickness(root);
    ReadStackup(root);
    if (const SExpr* setup = root.Child("setup")) {
      if (const auto o = PointOf(setup->Child("aux_axis_origin"))) origin_ = *o;
    }
    const Frame page{};
    for (const SExpr& e : root.items) {
      const std::string_view kind = ShapeKind(e.Head(), "gr_");
      // The result of Add can be ignored because a malformed shape has already been recorded as an
      // error.
      if (!kind.empty() && LayerOf(e) == kEdgeCuts) shapes_.Add(e, kind, page, "");
      if (e.Head() == "footprint") ReadFootprint(e);
      if (e.Head() == "module") {
        findings_.Error(path_, e.line,
                        "a footprint written as (module ...), as KiCad 5 does; open the board in "
                        "KiCad 6 or later and save it");
        return std::nullopt;
      }
    }
    const auto toModel = [o = origin_](Point2 q) { return Point2{q.x - o.x, o.y - q.y}; };
    // Pieces are still in page coordinates here, so the conversion is passed along. This must wait
    // for the end of the loop, as any footprint may contribute edges.
    const auto outline = ChainOutline(shapes_.pieces, shapes_.closed, toModel, path_, findings_);
    if (!outline) return std::nullopt;
    board_.outline = *outline;
    // Footprints and holes in designator order, whatever order KiCad saved them in.
    std::stable_sort(board_.footprints.begin(), board_.footprints.end(),
                     [](const KicadFootprint& a, const KicadFootprint& b) {
                       // The sort is stable, so footprints with equal designators keep their order
                       // in the file.
                       return NaturalLess(a.refdes, b.refdes);
                     });
    std::stable_sort(board_.holes.begin(), board_.holes.end(),
                     [](const KicadHole& a, const KicadHole& b) {
                       return NaturalLess(a.footprint, b.footprint);
                     });
    // Needs the finished outline, so it cannot run while footprints are being read.
    CheckHoles();
    if (findings_.HasErrors()) return std::nullopt;
    return std::move(board_);
  }

 private:
  // Measures from the board's origin and flips y to point up: with the origin at (100, 80), the
  // page point (110, 70) becomes (10, 10).
  Point2 ToModel(Point2 q) const { return {q.x - origin_.x, origin_.y - q.y}; }

  void ReadThickness(const SExpr& root) {
    const SExpr* general = root.Child("general");
    const SExpr* thickness = general ? general->Child("thickness") : nullptr;
    const auto t = thickness ? thickness->Number(1) : std::nullopt;
    if (!t || !(*t > 0.0)) {
      findings_.Error(path_, thickness ? thickness->line : root.line,
                      "the board file gives no thickness greater than 0 in (general (thickness "
                      "T))");
      return;
    }
    board_.thickness = *t;
  }

  void ReadStackup(const SExpr& root) {
    const SExpr* setup = root.Child("setup");
    const SExpr* stackup = setup ? setup->Child("stackup") : nullptr;
    if (!stackup) return;
    for (const SExpr* layer : stackup->Children("layer")) {
      const SExpr* type = layer->Child("type");
      const auto kind = type ? type->Atom(1) : std::nullopt;
      // A layer with no type compares unequal to both words and is skipped along with copper and
      // other layers.
      if (kind != "core" && kind != "prepreg") continue;
      const SExpr* material = layer->Child("material");
      const std::string name(material ? material->Atom(1).value_or("") : "");
      if (name.empty()) continue;
      auto& d = board_.dielectrics;
      // Each material is listed once, in the order of first appearance: an FR4 core between two
      // FR4 prepregs gives one entry.
      if (std::find(d.begin(), d.end(), name) == d.end()) d.push_back(name);
    }
  }

  void ReadFootprint(const SExpr& e) {
    KicadFootprint fp;
    fp.line = e.line;
    const std::string id(e.Atom(1).value_or(""));
    // Drops the library's name: "Resistor_SMD:R_0603" becomes "R_0603", and an id without a colon
    // is kept whole. The mounting-hole test below relies on the prefix being gone.
    fp.package = id.substr(id.find(':') == std::string::npos ? 0 : id.find(':') + 1);
    fp.bottom = LayerOf(e) == "B.Cu";
    const SExpr* at = e.Child("at");
    const auto origin = PointOf(at);
    if (!origin) {
      findings_.Error(path_, e.line, "the footprint " + id + " has no position (at X Y)");
      return;
    }
    fp.rotation = at->Number(3).value_or(0.0);
    const Frame frame = FrameOf(*origin, fp.rotation);
    fp.refdes = FieldOf(e, "reference", "Reference");
    fp.value = FieldOf(e, "value", "Value");
    if (const SExpr* attr = e.Child("attr")) {
      fp.boardOnly = attr->HasWord("board_only");
      fp.excludedFromPos = attr->HasWord("exclude_from_pos_files");
    }
    fp.mountingHole = fp.package.starts_with("MountingHole");
    const std::string owner = " of footprint " + (fp.refdes.empty() ? id : fp.refdes);

    // Collected in the footprint's own frame, so that length and width are the part's own,
    // whatever its rotation on the board. Front and back courtyards go into the same box.
    std::vector<Point2> courtyard;
    for (const SExpr& item : e.items) {
      const std::string_view kind = ShapeKind(item.Head(), "fp_");
      if (kind.empty()) continue;
      const std::string_view layer = LayerOf(item);
      if (layer == kEdgeCuts) shapes_.Add(item, kind, frame, owner);
      if (layer == "F.CrtYd" || layer == "B.CrtYd") CourtyardPoints(item, kind, courtyard);
    }
    if (!courtyard.empty()) {
      double x0 = courtyard[0].x, y0 = courtyard[0].y, x1 = x0, y1 = y0;
      for (const Point2& q : courtyard) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
      }
      // A box with no extent in one direction, such as that of a single horizontal line, does not
      // count as a courtyard; the centre set below is then replaced by the footprint's origin.
      fp.hasCourtyard = x1 > x0 && y1 > y0;
      fp.courtyardLength = x1 - x0;
      fp.courtyardWidth = y1 - y0;
      // The box's midpoint can lie away from the footprint's origin, so it is turned with the
      // footprint first and converted afterwards. For a footprint at (50, 40) turned by 90
      // degrees, the midpoint (1, 0) is at (50, 39) on the page.
      fp.centre = ToModel(frame({(x0 + x1) / 2, (y0 + y1) / 2}));
    }
    if (!fp.hasCourtyard) fp.centre = ToModel(*origin);

    std::vector<PadHole> holes;
    for (const SExpr* pad : e.Children("pad")) {
      if (auto h = HoleOf(*pad, frame)) {
        h->hole.centre = ToModel(h->hole.centre);
        h->hole.footprint = fp.refdes;
        holes.push_back(std::move(*h));
      }
    }
    if (fp.mountingHole && !holes.empty()) {
      // Only the widest hole is marked here, the first of them if several are equal. Smaller ones
      // beside it must pass the test below.
      std::max_element(holes.begin(), holes.end(), [](const PadHole& a, const PadHole& b) {
        return a.hole.drill < b.hole.drill;
      })->hole.mounting = true;
    }
    for (PadHole& h : holes) {
      // In any footprint, a wide hole on no net counts as a mounting hole. A wide hole that is on
      // a net does not, unless it was marked just above.
      if (!h.connected && h.hole.drill >= kMountingDrill) h.hole.mounting = true;
      board_.holes.push_back(std::move(h.hole));
    }

    for (const SExpr* m : e.Children("model")) {
      KicadModel model;
      model.path = std::string(m->Atom(1).value_or(""));
      model.line = m->line;
      // Overwrites only the values that are present and numeric, so `into` must already hold its
      // defaults.
      const auto xyz = [&](const char* key, double* into) {
        const SExpr* k = m->Child(key);
        const SExpr* v = k ? k->Child("xyz") : nullptr;
        for (int i = 0; v && i < 3; ++i) {
          if (const auto n = v->Number(static_cast<std::size_t>(i) + 1)) into[i] = *n;
        }
      };
      double offset[3] = {0.0, 0.0, 0.0};
      xyz("offset", offset);
      // Of the offset, only the height is kept.
      model.offsetZ = offset[2];
      xyz("scale", model.scale);
      xyz("rotate", model.rotate);
      if (!model.path.empty()) fp.models.push_back(std::move(model));
    }
    board_.footprints.push_back(std::move(fp));
  }

  void CheckHoles() {
    // Curved edges are turned into polygons for the containment test. Outline and holes are both
    // in the model's frame by now.
    const Polygon outer = Polygonise(board_.outline.outer);
    std::vector<Polygon> cutouts;
    for (const Contour& c : board_.outline.cutouts) cutouts.push_back(Polygonise(c));
    for (const KicadHole& h : board_.holes) {
      const bool inCutout = std::any_of(cutouts.begin(), cutouts.end(),
                                        [&](const Polygon& c) { return Contains(c, h.centre); });
      // A hole is judged by its centre. Being inside the outer contour is not enough, because a
      // cut-out lies within it too.
      if (Contains(outer, h.centre) && !inCutout) continue;
      std::ostringstream where;
      where << "the hole of " << (h.footprint.empty() ? std::string("a footprint") : h.footprint)
            << " at (" << h.centre.x << ", " << h.centre.y << ") lies "
            << (inCutout ? "in a cut-out of the board" : "outside the board outline");
      findings_.Error(path_, h.line, where.str());
    }
  }

  const std::string& path_;
  Findings& findings_;
  Shapes shapes_;
  Point2 origin_;
  KicadBoard board_;
};

}  // namespace

// Decides by the first character that is not blank, without parsing. A file that is empty, blank
// or cannot be opened gives false.
bool IsSExpressionFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  for (char c; in.get(c);) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    return c == '(';
  }
  return false;
}

std::optional<KicadBoard> ParseKicadBoard(std::string_view text, const std::string& path,
                                          Findings& findings) {
  // `path` serves the messages and the board's record of its source; no file is opened here, so
  // text from elsewhere can be parsed as well.
  SExprError error;
  const auto root = ParseSExpr(text, error);
  if (!root) {
    findings.Error(path, error.line,
                   "is not in KiCad's board format (s-expressions): " + error.message);
    return std::nullopt;
  }
  return BoardReader(path, findings).Read(*root);
}

std::optional<KicadBoard> ReadKicadBoard(const std::string& path, Findings& findings) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    findings.Error(path, 0, "cannot be read");
    return std::nullopt;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return ParseKicadBoard(text, path, findings);
}

}  // namespace tqs::layout
