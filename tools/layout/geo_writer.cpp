// Writing the board model's gmsh geometry with the built-in kernel: every region of the board
// face is a surface of its own, so that the board, its parts and its supports share their nodes.
#include "layout/geo_writer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

#include "layout/edge_contacts.h"
#include "layout/face_cells.h"
#include "text/geometry_names.h"
#include "text/model_groups.h"

namespace tqs::layout {

namespace {

namespace names = geometry_names;

// Every footprint gets at least this many elements along each side, so that mesh nodes lie
// strictly inside it both on the board face and on the part's top.
constexpr int kMinElements = 3;
// The gmsh constant that refines the whole model: every element size is divided by it (gmsh's
// mesh size factor) and every count of elements written in the geometry multiplied by it.
constexpr const char* kRefine = "refine";

class GeoBuilder {
 public:
  explicit GeoBuilder(std::ostringstream& out) : out_(out) {}

  int Point(double x, double y, double lc) {
    out_ << "Point(" << ++points_ << ") = {" << x << ", " << y << ", 0, " << lc << "};\n";
    return points_;
  }
  int Line(int a, int b) {
    out_ << "Line(" << ++lines_ << ") = {" << a << ", " << b << "};\n";
    return lines_;
  }
  int Arc(int a, int centre, int b) {
    out_ << "Circle(" << ++lines_ << ") = {" << a << ", " << centre << ", " << b << "};\n";
    return lines_;
  }
  int Loop(const std::vector<int>& curves) {
    out_ << "Curve Loop(" << ++loops_ << ") = {" << Join(curves) << "};\n";
    return loops_;
  }
  // A closed polygon; its loop id, with its sides in `sides`.
  int PolygonLoop(const Polygon& p, double lc, std::vector<int>& sides) {
    std::vector<int> pts;
    for (const Point2& q : p) pts.push_back(Point(q.x, q.y, lc));
    sides.clear();
    for (std::size_t i = 0; i < pts.size(); ++i)
      sides.push_back(Line(pts[i], pts[(i + 1) % pts.size()]));
    return Loop(sides);
  }
  // A closed contour: each straight side one line, each arc two circle arcs (start to its
  // through point, on to its end), so that no arc spans half a turn. `sideCurves` gets the curves
  // of every side. With `splits`, a straight side is split at those places along it (0 to 1,
  // ascending), each a point of size `splitSize`, and `sidePoints` gets every side's points with
  // their places, its corners at 0 and 1 included.
  int ContourLoop(const Contour& contour, double lc, std::vector<std::vector<int>>& sideCurves,
                  const std::vector<std::vector<double>>* splits = nullptr, double splitSize = 0.0,
                  std::vector<std::vector<std::pair<double, int>>>* sidePoints = nullptr) {
    std::vector<int> pts;
    for (const Point2& q : contour.corners) pts.push_back(Point(q.x, q.y, lc));
    sideCurves.clear();
    std::vector<int> curves;
    const std::size_t n = pts.size();
    if (sidePoints != nullptr) sidePoints->assign(n, {});
    for (std::size_t i = 0; i < n; ++i) {
      const int a = pts[i], b = pts[(i + 1) % n];
      if (splits != nullptr && !(*splits)[i].empty()) {
        const Point2 p = contour.corners[i], q = contour.corners[(i + 1) % n];
        std::vector<std::pair<double, int>> along = {{0.0, a}};
        for (double t : (*splits)[i]) {
          along.emplace_back(t, Point(p.x + t * (q.x - p.x), p.y + t * (q.y - p.y), splitSize));
        }
        along.emplace_back(1.0, b);
        sideCurves.emplace_back();
        for (std::size_t k = 1; k < along.size(); ++k) {
          sideCurves.back().push_back(Line(along[k - 1].second, along[k].second));
        }
        curves.insert(curves.end(), sideCurves.back().begin(), sideCurves.back().end());
        (*sidePoints)[i] = std::move(along);
        continue;
      }
      if (sidePoints != nullptr) (*sidePoints)[i] = {{0.0, a}, {1.0, b}};
      const auto& through = contour.through[i];
      const auto circle =
          through ? CircleThrough(contour.corners[i], *through, contour.corners[(i + 1) % n])
                  : std::nullopt;
      if (circle) {
        const int centre = Point(circle->centre.x, circle->centre.y, lc);
        const int m = Point(through->x, through->y, lc);
        sideCurves.push_back({Arc(a, centre, m), Arc(m, centre, b)});
      } else {
        sideCurves.push_back({Line(a, b)});
      }
      curves.insert(curves.end(), sideCurves.back().begin(), sideCurves.back().end());
    }
    return Loop(curves);
  }
  int CircleLoop(Point2 c, double r, double lc) {
    const int centre = Point(c.x, c.y, lc);
    std::vector<int> around;
    for (int i = 0; i < 4; ++i) {
      const double a = i * std::numbers::pi / 2;
      around.push_back(Point(c.x + r * Quarter(std::cos(a)), c.y + r * Quarter(std::sin(a)), lc));
    }
    std::vector<int> arcs;
    for (int i = 0; i < 4; ++i) arcs.push_back(Arc(around[i], centre, around[(i + 1) % 4]));
    return Loop(arcs);
  }

  static std::string Join(const std::vector<int>& ids, const char* prefix = "",
                          const char* suffix = "") {
    std::string s;
    for (int id : ids) {
      s += (s.empty() ? "" : ", ") + std::string(prefix) + std::to_string(id) + suffix;
    }
    return s;
  }
  int LastLoop() const { return loops_; }

 private:
  // cos and sin of quarter turns, without their rounding noise.
  static double Quarter(double v) { return std::abs(v) < 1e-12 ? 0.0 : v; }

  std::ostringstream& out_;
  int points_ = 0, lines_ = 0, loops_ = 0;
};

double SideLength(const Polygon& p, std::size_t i) {
  const Point2& a = p[i];
  const Point2& b = p[(i + 1) % p.size()];
  return std::hypot(b.x - a.x, b.y - a.y);
}

int Divisions(double length, double lc) {
  return std::max(kMinElements, static_cast<int>(std::ceil(length / lc)));
}

// A count of elements as the geometry writes it: refined with the model.
std::string Refined(int count) { return "Ceil(" + std::to_string(count) + " * " + kRefine + ")"; }

// The layers of a body of this height: part_layers, or one per kBodyLayerHeight, rounding halves
// to even so that a body of 2, 10 or 18 mm gets the layers it always had.
int BodyLayers(const MeshRefinement& r, double height) {
  if (r.partLayers) return *r.partLayers;
  return std::max(1, static_cast<int>(std::nearbyint(height / kBodyLayerHeight)));
}

// The element size in the footprints: part_size, or near_size where that is finer, so that the
// footprints' edges are divided as finely as the face round them.
double FootprintSize(const BoardDescription& board) {
  const auto& near = board.refinement.nearSize;
  return near ? std::min(board.partMeshSize, *near) : board.partMeshSize;
}

// The size field of the board face round the footprints: near_size within near_distance of a
// footprint's sides, growing linearly to size over as far again. `longest` is the longest side,
// which the distance's sampling along every curve must resolve to a quarter of that reach.
void WriteNearField(std::ostringstream& out, const BoardDescription& board,
                    const std::vector<int>& footprintCurves, double longest) {
  const MeshRefinement& r = board.refinement;
  if (!r.nearSize || footprintCurves.empty()) return;
  const int samples = std::max(20, static_cast<int>(std::ceil(longest / (r.nearDistance / 4))) + 1);
  std::string curves;
  for (int c : footprintCurves) curves += (curves.empty() ? "" : ", ") + std::to_string(c);
  out << "// The board face round the footprints: " << *r.nearSize << " within " << r.nearDistance
      << " of their sides, growing to " << board.meshSize << " over as far again.\n"
      << "Field[1] = Distance;\n"
      << "Field[1].CurvesList = {" << curves << "};\n"
      << "Field[1].NumPointsPerCurve = " << samples << ";\n"
      << "Field[2] = Threshold;\n"
      << "Field[2].InField = 1;\n"
      << "Field[2].SizeMin = " << *r.nearSize << ";\n"
      << "Field[2].SizeMax = " << board.meshSize << ";\n"
      << "Field[2].DistMin = " << r.nearDistance << ";\n"
      << "Field[2].DistMax = " << 2 * r.nearDistance << ";\n"
      << "Background Field = 2;\n";
}

// The surfaces a pad, point or ring holds: its region of the top face, its opposite on the
// bottom face (the extrusion's entry `bottom`), or both.
std::string HeldSurfaces(const Support& s, int top, int bottom) {
  const std::string below = "ex(" + std::to_string(bottom) + ")";
  switch (s.faces) {
    case Support::Faces::Top:
      return std::to_string(top);
    case Support::Faces::Both:
      return std::to_string(top) + ", " + below;
    case Support::Faces::Bottom:
      break;
  }
  return below;
}

bool IsRectangle(const Polygon& p) {
  if (p.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const Point2& a = p[i];
    const Point2& b = p[(i + 1) % 4];
    const Point2& c = p[(i + 2) % 4];
    const double dot = (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y);
    if (std::abs(dot) > 1e-9 * SideLength(p, i) * SideLength(p, (i + 1) % 4)) return false;
  }
  return true;
}

// One surface of the board face and where its extrusion through the board is in the list the
// extrusion returns: per surface its opposite face, its volume, then one side per curve.
struct FaceRegion {
  int surface = 0;
  int curves = 0;
};

// The element size at the corners of a footprint meshed at `lc`: for a rectangle, that of its
// sides' divisions.
double PointSize(const Polygon& a, double lc) {
  if (!IsRectangle(a)) return lc;
  return std::min(SideLength(a, 0) / Divisions(SideLength(a, 0), lc),
                  SideLength(a, 1) / Divisions(SideLength(a, 1), lc));
}

std::string JoinText(const std::vector<std::string>& items) {
  std::string s;
  for (const std::string& item : items) s += (s.empty() ? "" : ", ") + item;
  return s;
}

// The surfaces of a group of overlapping footprints, cut into cells.
struct Cells {
  struct Cell {
    int surface = 0;
    int curves = 0;
    std::vector<std::size_t> owners;  // the parts standing on it
  };
  std::vector<Cell> cells;
  // The loops round the group and their curves: holes in the rest of the face.
  std::vector<std::pair<int, int>> outlines;
  std::vector<int> lines;
};

// Writes the cells of the footprints of `group`, each point at the finest size of the footprints
// whose outlines it lies on, so that each footprint still has elements inside it along every side.
Cells WriteCells(GeoBuilder& geo, std::ostringstream& out, const std::vector<std::size_t>& group,
                 const std::vector<ModelPart>& parts, double footprintSize) {
  std::vector<const Polygon*> shapes;
  std::vector<std::string> designators;
  std::vector<double> sizes;
  for (std::size_t i : group) {
    shapes.push_back(&parts[i].footprint);
    designators.push_back(parts[i].refdes);
    sizes.push_back(PointSize(parts[i].footprint, footprintSize));
  }
  out << names::Comment(names::CellsName(designators));
  const FaceCells plan = DivideFace(shapes);
  Cells cells;
  std::vector<int> points;
  for (const Point2& q : plan.points) {
    double lc = footprintSize;
    for (std::size_t k = 0; k < shapes.size(); ++k) {
      if (BoundaryDistance(*shapes[k], q) <= 2 * kCellSnap) lc = std::min(lc, sizes[k]);
    }
    points.push_back(geo.Point(q.x, q.y, lc));
  }
  for (const FaceCells::Edge& e : plan.edges) {
    cells.lines.push_back(
        geo.Line(points[static_cast<std::size_t>(e.a)], points[static_cast<std::size_t>(e.b)]));
  }
  const auto loop = [&](const FaceCells::Loop& l) {
    std::vector<int> curves;
    for (int e : l) {
      const int line = cells.lines[static_cast<std::size_t>(std::abs(e) - 1)];
      curves.push_back(e > 0 ? line : -line);
    }
    return geo.Loop(curves);
  };
  for (const FaceCells::Cell& c : plan.cells) {
    const int outer = loop(c.outer);
    std::vector<int> holes;
    int curves = static_cast<int>(c.outer.size());
    for (const FaceCells::Loop& h : c.holes) {
      holes.push_back(loop(h));
      curves += static_cast<int>(h.size());
    }
    out << "Plane Surface(" << outer << ") = {" << outer
        << (holes.empty() ? "" : ", " + GeoBuilder::Join(holes)) << "};\n";
    out << "Recombine Surface {" << outer << "};\n";
    std::vector<std::size_t> owners;
    for (int o : c.owners) owners.push_back(group[static_cast<std::size_t>(o)]);
    cells.cells.push_back({outer, curves, owners});
  }
  for (const FaceCells::Loop& o : plan.outlines) {
    cells.outlines.emplace_back(loop(o), static_cast<int>(o.size()));
  }
  return cells;
}

// Within this of a straight side of the outline, a footprint's corners split it.
constexpr double kNearEdge = 1.0;

std::size_t SplitCount(const std::vector<std::vector<double>>& splits) {
  std::size_t n = 0;
  for (const auto& along : splits) n += along.size();
  return n;
}

// The places along each straight side of `shape` facing the corners of `footprint` that lie
// within kNearEdge of it, away from the side's ends.
void NearEdgeSplits(const Contour& shape, const Polygon& footprint,
                    std::vector<std::vector<double>>& splits) {
  for (std::size_t s = 0; s < shape.Sides(); ++s) {
    if (shape.through[s]) continue;
    const Point2 a = shape.corners[s], b = shape.corners[(s + 1) % shape.Sides()];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    for (const Point2& q : footprint) {
      if (SegmentDistance(q, a, b) >= kNearEdge) continue;
      const double along = ((q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y)) / length;
      if (along > kNearEdge && along < length - kNearEdge) splits[s].push_back(along / length);
    }
  }
}

// Writes the loop of a footprint cut flush with the board's edge: its corners on the edge are the
// outline's split points, its sides along the edge the outline's pieces. `curves` gets the loop's
// curves, `onEdge` which of them are pieces of the outline.
void WriteFlushFootprint(GeoBuilder& geo, const Contour& shape, const Polygon& f,
                         const std::vector<std::optional<EdgeContact>>& contacts, double lc,
                         const std::vector<std::vector<int>>& outlineSides,
                         const std::vector<std::vector<std::pair<double, int>>>& sidePoints,
                         std::vector<int>& curves, std::vector<bool>& onEdge) {
  std::vector<int> points;
  for (std::size_t i = 0; i < f.size(); ++i) {
    int id = 0;
    if (contacts[i]) {
      for (const auto& [along, point] : sidePoints[contacts[i]->side]) {
        if (std::abs(along - contacts[i]->along) < 1e-12) id = point;
      }
    }
    points.push_back(id != 0 ? id : geo.Point(f[i].x, f[i].y, lc));
  }
  for (std::size_t i = 0; i < f.size(); ++i) {
    const std::size_t j = (i + 1) % f.size();
    int piece = 0;
    for (std::size_t s = 0; s < shape.Sides() && piece == 0; ++s) {
      if (!AlongSide(shape, s, f[i], f[j])) continue;
      for (std::size_t m = 0; m + 1 < sidePoints[s].size(); ++m) {
        if (sidePoints[s][m].second == points[i] && sidePoints[s][m + 1].second == points[j]) {
          piece = outlineSides[s][m];
        }
      }
    }
    curves.push_back(piece != 0 ? piece : geo.Line(points[i], points[j]));
    onEdge.push_back(piece != 0);
  }
  geo.Loop(curves);
}

// The outline's curves with each flush footprint's pieces of it replaced by the footprint's other
// sides, run the other way: the outer boundary of the rest of the face.
template <typename Flush>
std::vector<int> NotchedOutline(const std::vector<int>& outline, const std::vector<Flush>& flush) {
  if (flush.empty()) return outline;
  const auto owner = [&](int curve) -> const Flush* {
    for (const Flush& f : flush) {
      for (std::size_t k = 0; k < f.curves.size(); ++k) {
        if (f.onEdge[k] && f.curves[k] == curve) return &f;
      }
    }
    return nullptr;
  };
  // From a curve no footprint takes, so that each footprint's pieces come in one run.
  std::size_t start = 0;
  while (start < outline.size() && owner(outline[start]) != nullptr) ++start;
  std::vector<int> notched;
  const Flush* previous = nullptr;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const int curve = outline[(start + i) % outline.size()];
    const Flush* f = owner(curve);
    if (f == nullptr) {
      notched.push_back(curve);
    } else if (f != previous) {
      // Its sides off the edge, from the end of its run along the edge back to its start.
      const std::size_t n = f->curves.size();
      // (tqs model's checks give every such footprint a side along the edge and others off it.)
      std::size_t first = 0;
      while (first < n && !(f->onEdge[(first + n - 1) % n] && !f->onEdge[first])) ++first;
      std::vector<int> inner;
      for (std::size_t k = first; k < first + n && !f->onEdge[k % n]; ++k) {
        inner.push_back(f->curves[k % n]);
      }
      for (auto it = inner.rbegin(); it != inner.rend(); ++it) notched.push_back(-*it);
    }
    previous = f;
  }
  return notched;
}

}  // namespace

std::string GeoText(const BoardDescription& board, const std::vector<ModelPart>& parts,
                    const std::string& origin) {
  std::ostringstream out;
  GeoBuilder geo(out);
  const bool second = board.element == "C3D20R";
  out << "// " << origin << "\n"
      << "// Built-in kernel: the top face is split along every footprint and support, the whole\n"
      << "// face is extruded down into the board, and each footprint is extruded into its part,\n"
      << "// so that board and parts share their nodes. Top face z = 0, bottom face z = -t.\n"
      << "// A refined copy of the model: every element size divided by " << kRefine
      << ", every count of elements\n"
      << "// multiplied by it (gmsh -setnumber " << kRefine << " 2, or this line changed).\n"
      << "DefineConstant[ " << kRefine << " = 1 ];\n"
      << "Mesh.MeshSizeFactor = 1 / " << kRefine << ";\n";
  out << "Mesh.ElementOrder = " << (second ? 2 : 1) << ";\n";
  if (second) out << "Mesh.SecondOrderIncomplete = 1;\n";
  out << "Mesh.Algorithm = 6;              // frontal-Delaunay; 8 crashes with gmsh 4.8\n"
      << "Mesh.RecombineAll = 1;\n"
      << "Mesh.RecombinationAlgorithm = 1;\n"
      << "Geometry.Tolerance = 1e-6;\n"
      << "Mesh.SaveGroupsOfNodes = 1;       // the supports' node sets for the deck\n"
      << "t = " << board.thickness << ";\n";

  // Footprints cut flush with the board's edge split the outline where they meet it, and
  // footprints, pads and points near it where their corners face it, so that the edge is divided as
  // finely as the footprint across the narrow strip of board between them (gmsh folds the strip's
  // mesh over the footprint otherwise).
  const double footprintSize = FootprintSize(board);
  std::vector<std::vector<std::optional<EdgeContact>>> contacts;
  std::vector<std::vector<double>> splits(board.shape.Sides());
  double splitSize = footprintSize;
  for (const ModelPart& p : parts) {
    contacts.push_back(EdgeContacts(board.shape, p.footprint));
    const bool atEdge = std::any_of(contacts.back().begin(), contacts.back().end(),
                                    [](const auto& c) { return c.has_value(); });
    for (const auto& c : contacts.back()) {
      if (c && c->along > 0.0 && c->along < 1.0) splits[c->side].push_back(c->along);
    }
    const std::size_t before = SplitCount(splits);
    if (!atEdge) NearEdgeSplits(board.shape, p.footprint, splits);
    if (atEdge || SplitCount(splits) > before) {
      splitSize = std::min(splitSize, PointSize(p.footprint, footprintSize));
    }
  }
  for (const Support& support : board.supports) {
    if (support.kind != Support::Kind::Pad && support.kind != Support::Kind::Point) continue;
    const std::size_t before = SplitCount(splits);
    NearEdgeSplits(board.shape, support.area, splits);
    if (SplitCount(splits) > before) splitSize = std::min(splitSize, board.partMeshSize);
  }
  for (auto& along : splits) {
    std::sort(along.begin(), along.end());
    along.erase(
        std::unique(along.begin(), along.end(), [](double x, double y) { return y - x < 1e-12; }),
        along.end());
  }
  const bool split = SplitCount(splits) > 0;

  out << names::Comment(names::kOutline);
  std::vector<std::vector<int>> outlineSides;
  std::vector<std::vector<std::pair<double, int>>> sidePoints;
  const int outline = geo.ContourLoop(board.shape, board.meshSize, outlineSides,
                                      split ? &splits : nullptr, splitSize, &sidePoints);
  std::vector<int> outlineCurves;  // in the outline's order
  for (const auto& side : outlineSides) {
    outlineCurves.insert(outlineCurves.end(), side.begin(), side.end());
  }
  // The footprints cut flush with the edge: their regions, and which of their curves are pieces
  // of the outline.
  struct FlushRegion {
    std::size_t region = 0;
    std::vector<int> curves;
    std::vector<bool> onEdge;
  };
  std::vector<FlushRegion> flushRegions;

  // Rectangles of the face: the parts' footprints, then the pads and point supports.
  struct Rect {
    std::string name;
    const Polygon* area;
    std::size_t support = 0;  // a support's index among the board's
  };
  std::vector<Rect> rects;
  for (const ModelPart& p : parts) rects.push_back({names::PartName(p.refdes), &p.footprint});
  for (std::size_t i = 0; i < board.supports.size(); ++i) {
    const Support& s = board.supports[i];
    if (s.kind == Support::Kind::Pad || s.kind == Support::Kind::Point) {
      rects.push_back({names::SupportName(i), &s.area, i});
    }
  }
  std::vector<FaceRegion> regions;
  std::vector<int> innerLoops;
  int innerCurves = 0;  // the curves of the inner loops, all of them sides of the outline's face
  std::vector<int> footprintCurves;
  double longestFootprintSide = 0.0;
  // The footprints that overlap one of the other side are cut into cells, each group together.
  std::vector<const Polygon*> footprints;
  std::vector<bool> bottom;
  for (const ModelPart& p : parts) {
    footprints.push_back(&p.footprint);
    bottom.push_back(p.bottom);
  }
  const auto overlapGroups = OverlapGroups(footprints, bottom);
  std::vector<const std::vector<std::size_t>*> groupOf(parts.size(), nullptr);
  for (const auto& group : overlapGroups) {
    for (std::size_t i : group) groupOf[i] = &group;
  }
  // The regions of the face each part stands on, and those of each pad and point support.
  std::vector<std::vector<std::size_t>> partRegions(parts.size());
  std::vector<std::size_t> supportRegion(board.supports.size());
  for (std::size_t k = 0; k < rects.size(); ++k) {
    const Rect& r = rects[k];
    const Polygon& a = *r.area;
    const bool footprint = k < parts.size();
    if (footprint) {
      for (std::size_t i = 0; i < a.size(); ++i) {
        longestFootprintSide = std::max(longestFootprintSide, SideLength(a, i));
      }
    }
    if (footprint && groupOf[k] != nullptr) {
      if (groupOf[k]->front() != k) continue;
      const Cells cells = WriteCells(geo, out, *groupOf[k], parts, footprintSize);
      for (const auto& [surface, curves, owners] : cells.cells) {
        for (std::size_t owner : owners) partRegions[owner].push_back(regions.size());
        regions.push_back({surface, curves});
      }
      for (const auto& [loop, curves] : cells.outlines) {
        innerLoops.push_back(loop);
        innerCurves += curves;
      }
      footprintCurves.insert(footprintCurves.end(), cells.lines.begin(), cells.lines.end());
      continue;
    }
    if (footprint && std::any_of(contacts[k].begin(), contacts[k].end(),
                                 [](const auto& c) { return c.has_value(); })) {
      out << names::Comment(r.name);
      FlushRegion f{regions.size(), {}, {}};
      WriteFlushFootprint(geo, board.shape, a, contacts[k], PointSize(a, footprintSize),
                          outlineSides, sidePoints, f.curves, f.onEdge);
      const int loop = geo.LastLoop();
      out << "Plane Surface(" << loop << ") = {" << loop << "};\n";
      out << "Recombine Surface {" << loop << "};\n";
      partRegions[k].push_back(regions.size());
      regions.push_back({loop, static_cast<int>(f.curves.size())});
      for (int c : f.curves) footprintCurves.push_back(std::abs(c));
      flushRegions.push_back(std::move(f));
      continue;
    }
    out << names::Comment(r.name);
    const double lc = footprint ? footprintSize : board.partMeshSize;
    std::vector<int> sides;
    if (IsRectangle(a)) {
      const int nx = Divisions(SideLength(a, 0), lc);
      const int ny = Divisions(SideLength(a, 1), lc);
      const int loop = geo.PolygonLoop(a, PointSize(a, lc), sides);
      out << "Plane Surface(" << loop << ") = {" << loop << "};\n";
      out << "Transfinite Curve {" << sides[0] << ", " << sides[2] << "} = " << Refined(nx)
          << " + 1;\n";
      out << "Transfinite Curve {" << sides[1] << ", " << sides[3] << "} = " << Refined(ny)
          << " + 1;\n";
      out << "Transfinite Surface {" << loop << "};\n";
      out << "Recombine Surface {" << loop << "};\n";
    } else {
      const int loop = geo.PolygonLoop(a, lc, sides);
      out << "Plane Surface(" << loop << ") = {" << loop << "};\n";
      out << "Recombine Surface {" << loop << "};\n";
    }
    if (footprint) {
      partRegions[k].push_back(regions.size());
    } else {
      supportRegion[r.support] = regions.size();
    }
    regions.push_back({geo.LastLoop(), static_cast<int>(sides.size())});
    innerLoops.push_back(geo.LastLoop());
    innerCurves += static_cast<int>(sides.size());
    if (footprint) footprintCurves.insert(footprintCurves.end(), sides.begin(), sides.end());
  }
  // Holes, with the rings of the supports that clamp round them.
  std::vector<int> holeLoops;
  std::vector<int> outlineHoles;
  for (std::size_t i = 0; i < board.holes.size(); ++i) {
    const Hole& h = board.holes[i];
    out << names::Comment(names::HoleName(i));
    holeLoops.push_back(geo.CircleLoop(h.centre, h.diameter / 2, board.partMeshSize));
  }
  std::vector<bool> ringed(board.holes.size(), false);
  for (std::size_t i = 0; i < board.supports.size(); ++i) {
    const Support& s = board.supports[i];
    if (s.kind != Support::Kind::Ring) continue;
    const Hole& h = board.holes[static_cast<std::size_t>(s.hole)];
    out << names::Comment(names::RingSupportName(i, static_cast<std::size_t>(s.hole)));
    const double width = (s.diameter - h.diameter) / 2;
    const int loop = geo.CircleLoop(h.centre, s.diameter / 2, std::min(board.partMeshSize, width));
    out << "Plane Surface(" << loop << ") = {" << loop << ", "
        << holeLoops[static_cast<std::size_t>(s.hole)] << "};\n";
    out << "Recombine Surface {" << loop << "};\n";
    supportRegion[i] = regions.size();
    regions.push_back({loop, 8});
    innerLoops.push_back(loop);
    innerCurves += 4;
    ringed[static_cast<std::size_t>(s.hole)] = true;
  }
  for (std::size_t i = 0; i < board.holes.size(); ++i) {
    if (ringed[i]) continue;
    innerLoops.push_back(holeLoops[i]);
    innerCurves += 4;
  }
  for (std::size_t i = 0; i < board.cutouts.size(); ++i) {
    out << names::Comment(names::CutoutName(i));
    std::vector<std::vector<int>> sides;
    innerLoops.push_back(geo.ContourLoop(board.cutouts[i], board.partMeshSize, sides));
    for (const auto& side : sides) innerCurves += static_cast<int>(side.size());
  }
  out << "// The rest of the top face.\n";
  // Its outer boundary: the outline, round the footprints cut flush with it.
  const std::vector<int> restOuter = NotchedOutline(outlineCurves, flushRegions);
  const int restLoop = flushRegions.empty() ? outline : geo.Loop(restOuter);
  out << "Plane Surface(" << outline << ") = {" << restLoop
      << (innerLoops.empty() ? "" : ", " + GeoBuilder::Join(innerLoops, "-")) << "};\n";
  out << "Recombine Surface {" << outline << "};\n";
  WriteNearField(out, board, footprintCurves, longestFootprintSide);

  std::vector<int> faces = {outline};
  for (const FaceRegion& r : regions) faces.push_back(r.surface);
  // Where each face's opposite lies in the extrusion's list.
  std::vector<int> bottomOf;
  int at = 2 + static_cast<int>(restOuter.size()) + innerCurves;
  for (const FaceRegion& r : regions) {
    bottomOf.push_back(at);
    at += 2 + r.curves;
  }
  const int boardLayers = board.refinement.boardLayers;
  out << "// The board: " << boardLayers << (boardLayers == 1 ? " layer" : " layers")
      << " of elements through its thickness.\n";
  out << "ex() = Extrude {0, 0, -t} { Surface{" << GeoBuilder::Join(faces) << "}; Layers{"
      << Refined(boardLayers) << "}; Recombine; };\n";
  out << "e = 1e-4;\n";
  // The box of the polygonised outline, widened by the chord error to hold its arcs.
  const Polygon& box = board.outline;
  double x0 = box[0].x, y0 = box[0].y, x1 = box[0].x, y1 = box[0].y;
  for (const Point2& q : box) {
    x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  }
  if (board.shape.HasArcs()) {
    x0 -= kChordError, y0 -= kChordError, x1 += kChordError, y1 += kChordError;
  }
  out << "board() = Volume In BoundingBox {" << x0 << " - e, " << y0 << " - e, -t - e, " << x1
      << " + e, " << y1 << " + e, e};\n";
  out << "Physical Volume(\"" << groups::kBoard << "\") = {board()};\n";

  for (std::size_t i = 0; i < parts.size(); ++i) {
    const ModelPart& p = parts[i];
    out << names::kCommentPrefix << names::PartName(p.refdes) << ": " << p.height << " high on the "
        << (p.bottom ? "bottom" : "top") << " side\n";
    const std::string sign = p.bottom ? "-" : "";
    // The face it stands on: one surface, or the cells of a footprint cut where the other side's
    // overlap it, all extruded together, each giving its top, its volume and its sides.
    std::vector<std::string> cells;
    std::vector<int> tops, volumes;
    int entry = 0;
    for (std::size_t k : partRegions[i]) {
      cells.push_back(p.bottom ? "ex(" + std::to_string(bottomOf[k]) + ")"
                               : std::to_string(regions[k].surface));
      tops.push_back(entry);
      volumes.push_back(entry + 1);
      entry += 2 + regions[k].curves;
    }
    const bool one = cells.size() == 1;
    const std::string base = one ? "base" : "cells()";
    const auto standOn = [&](const std::string& surfaces) {
      out << (one ? "base = " + surfaces : "cells() = {" + surfaces + "}") << ";\n";
    };
    standOn(JoinText(cells));
    double body = p.height;
    if (p.leadHeight > 0) {
      out << "v() = Extrude {0, 0, " << sign << p.leadHeight << "} { Surface{" << base
          << "}; Layers{1}; Recombine; };\n";
      out << "Physical Volume(\"" << groups::LeadsGroup(p.refdes) << "\") = {"
          << GeoBuilder::Join(volumes, "v(", ")") << "};\n";
      standOn(GeoBuilder::Join(tops, "v(", ")"));
      body = p.height - p.leadHeight;
    }
    out << "v() = Extrude {0, 0, " << sign << body << "} { Surface{" << base << "}; Layers{"
        << Refined(BodyLayers(board.refinement, body)) << "}; Recombine; };\n";
    out << "Physical Volume(\"" << groups::PartGroup(p.refdes) << "\") = {"
        << GeoBuilder::Join(volumes, "v(", ")") << "};\n";
  }

  out << "// The supports: the clamped faces, whose nodes the deck holds.\n";
  for (std::size_t i = 0; i < board.supports.size(); ++i) {
    const Support& s = board.supports[i];
    std::string surface;
    if (s.kind != Support::Kind::Edge) {
      surface = HeldSurfaces(s, regions[supportRegion[i]].surface, bottomOf[supportRegion[i]]);
    } else {
      // Each piece of the side: a side of the rest of the face, or of a flush footprint.
      for (int curve : outlineSides[static_cast<std::size_t>(s.edge)]) {
        int entry = 0;
        for (std::size_t k = 0; k < restOuter.size(); ++k) {
          if (std::abs(restOuter[k]) == curve) entry = 2 + static_cast<int>(k);
        }
        for (const FlushRegion& f : flushRegions) {
          for (std::size_t k = 0; k < f.curves.size(); ++k) {
            if (std::abs(f.curves[k]) == curve) {
              entry = bottomOf[f.region] + 2 + static_cast<int>(k);
            }
          }
        }
        surface += (surface.empty() ? "" : ", ") + std::string("ex(") + std::to_string(entry) + ")";
      }
    }
    out << "Physical Surface(\"" << groups::SupportGroup(i) << "\") = {" << surface << "};\n";
  }
  return out.str();
}

}  // namespace tqs::layout
