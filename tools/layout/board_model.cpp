// Checking a board model's parts against its board and writing its geometry and deck.
#include "layout/board_model.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "layout/bbox_files.h"
#include "layout/board_description.h"
#include "layout/ccx_deck.h"
#include "layout/contour.h"
#include "layout/edge_contacts.h"
#include "layout/face_cells.h"
#include "layout/geo_writer.h"
#include "layout/layout_hints.h"
#include "layout/model_parts.h"
#include "layout/near_pairs.h"
#include "layout/replace_files.h"
#include "layout/text_fields.h"
#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "text/model_groups.h"
#include "tqsolver/board_files.h"

namespace tqs::layout {

namespace {

namespace fs = std::filesystem;

// Regions of the board face keep this far apart and from the outline, so that the mesh has
// elements between them.
constexpr double kRegionGap = 0.5;
constexpr double kOutlineGap = 0.1;

struct Region {
  std::string name;
  Polygon area;
  // Where it is given: the file, and its line when it has one of its own.
  std::string file;
  long line = 0;
  bool part = false;
  bool bottom = false;  // of a part: the side it stands on
  bool atEdge = false;  // of a part: cut flush with the board's edge
};

// The model names its parts and materials each in a namespace of their own
// (text/model_groups.h), so that no name can be taken for the board, a support, leads or another
// kind's material. What can still meet: two parts, or two materials, whose names differ only in
// case or punctuation, which the solver would read as one; and a material name longer than it
// takes (a designator is kept shorter by the bounding-box files).
void CheckModelNames(const BoardDescription& board, const std::vector<ModelPart>& parts,
                     const std::string& boardPath, const std::string& bboxPath,
                     Findings& findings) {
  std::map<std::string, const ModelPart*> partGroups;
  for (const ModelPart& p : parts) {
    const std::string group = groups::PartGroup(p.refdes);
    if (auto [it, fresh] = partGroups.emplace(groups::Upper(group), &p); !fresh) {
      findings.Error(bboxPath, p.line,
                     "part " + p.refdes + " takes the mesh group name " + group + " of part " +
                         it->second->refdes +
                         "; names must differ in more than case and punctuation");
    }
  }
  std::set<std::string> used = {board.material};
  for (const ModelPart& p : parts) used.insert(p.material);
  std::map<std::string, std::string> materials;
  for (const auto& [name, material] : board.materials) {
    const std::string deckName = groups::MaterialName(name);
    if (auto [it, fresh] = materials.emplace(deckName, name); !fresh) {
      findings.Error(boardPath, 0,
                     "the material '" + name + "' takes the deck's material name " + deckName +
                         " of '" + it->second +
                         "'; names must differ in more than case and punctuation");
    }
    if (used.count(name) && deckName.size() > groups::kLongestName) {
      findings.Error(boardPath, 0,
                     "the material '" + name + "': its deck name " + deckName +
                         " is longer than the " + std::to_string(groups::kLongestName) +
                         " characters ccx takes");
    }
  }
}

// "bbox.txt:12", or the file's name alone.
std::string WhereGiven(const Region& r) {
  const std::string name = fs::path(r.file).filename().string();
  return r.line > 0 ? name + ":" + std::to_string(r.line) : name;
}

// Each pair of regions that the mesh cannot separate, reported at the later one's line with the
// earlier one's place; and when most parts overlap others, the likely cause once.
void CheckRegionGaps(const std::vector<Region>& regions, const BoardDescription& board,
                     Findings& findings) {
  std::vector<const Polygon*> areas;
  for (const Region& r : regions) areas.push_back(&r.area);
  std::vector<bool> crowded(regions.size(), false);
  auto pairs = NearPairs(areas, kRegionGap);
  // In the order of the regions they are reported at.
  std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
    return std::tie(a.second, a.first) < std::tie(b.second, b.first);
  });
  for (const auto& [i, j] : pairs) {
    // Parts of the two sides are split each on its own face (CheckOppositeSides).
    if (regions[i].part && regions[j].part && regions[i].bottom != regions[j].bottom) continue;
    if (Gap(regions[i].area, regions[j].area) >= kRegionGap) continue;
    const Region& at = regions[j].line > 0 || regions[i].line == 0 ? regions[j] : regions[i];
    const Region& other = &at == &regions[j] ? regions[i] : regions[j];
    findings.Error(at.file, at.line,
                   at.name + " and " + other.name + " (" + WhereGiven(other) +
                       ") overlap or lie closer than 0.5 mm on the board face, which the "
                       "model's mesh cannot separate");
    if (regions[i].part && regions[j].part) crowded[i] = crowded[j] = true;
  }
  std::size_t parts = 0;
  std::size_t overlapping = 0;
  std::vector<Point2> centres;
  std::string partsFile;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    if (!regions[i].part) continue;
    ++parts;
    partsFile = regions[i].file;
    if (crowded[i]) ++overlapping;
    centres.push_back(CornerMean(regions[i].area));
  }
  if (!MostOf(overlapping, parts)) return;
  const auto onBoard = [&](Point2 q) { return Contains(board.outline, q); };
  findings.Note(partsFile, 0,
                std::to_string(overlapping) + " of " + std::to_string(parts) +
                    " parts overlap others: parts placed from a position file in inches lie 25.4 "
                    "times too close together" +
                    (OnBoardInInches(centres, onBoard)
                         ? ", and read in inches every part's centre would lie on the board"
                         : "") +
                    "; a CSV position file is read in millimetres: write it in millimetres and "
                    "place the parts again with tqs placement");
}

// A body that reaches beyond the board's edge, as an edge connector's does, stands on the part
// of its outline over the board, cut flush with the edge (which the geometry splits there); its
// density is raised so that it keeps its mass. What the model cannot cut so is refused: a centre
// off the board (where the part is placed), a footprint that meets the edge without a side along
// it, meets an arc of the outline, or leaves a sliver of board or of the edge. True, with the
// footprint cut, when it stands on the board.
bool StandOnBoard(const BoardDescription& board, ModelPart& p, const std::string& bboxPath,
                  Findings& findings) {
  const Polygon& outline = board.outline;
  const Point2 centre = CornerMean(p.footprint);
  const std::string off = "part " + p.refdes + " does not lie inside the board outline";
  const auto refuse = [&](const std::string& why) {
    findings.Error(bboxPath, p.line, off + why);
    return false;
  };
  if (!Contains(outline, centre) || BoundaryDistance(outline, centre) < kOutlineGap) {
    return refuse(": its centre (" + NumberText(centre.x) + ", " + NumberText(centre.y) +
                  ") is not on the board, and a body may reach beyond the board's edge only from "
                  "a place on it");
  }
  const Polygon over = ClipInside(outline, p.footprint, 0.0);
  const auto contacts = EdgeContacts(board.shape, over);
  bool along = false;
  for (std::size_t i = 0; i < over.size(); ++i) {
    const auto& c = contacts[i];
    const auto& next = contacts[(i + 1) % over.size()];
    if (!c && BoundaryDistance(outline, over[i]) < kOutlineGap) {
      return refuse(
          ", 0.1 mm clear of its edge, nor meets a straight side of it with a side of "
          "its own");
    }
    if (c && next && c->side == next->side) {
      const Point2 q = over[(i + 1) % over.size()];
      if (std::hypot(q.x - over[i].x, q.y - over[i].y) < kOutlineGap) {
        return refuse(
            ": it reaches beyond the edge by so little that it meets it along less "
            "than 0.1 mm; keep it 0.1 mm inside the edge, or let it reach further");
      }
      along = true;
    }
    if (c) {
      const Point2 a = board.shape.corners[c->side];
      const Point2 b = board.shape.corners[(c->side + 1) % board.shape.Sides()];
      const double fromEnd = std::min(c->along, 1.0 - c->along) * std::hypot(b.x - a.x, b.y - a.y);
      if (fromEnd > 0.0 && fromEnd < kOutlineGap) {
        return refuse(": it meets the edge " + NumberText(fromEnd) +
                      " mm from a corner of the outline; let it end at the corner or 0.1 mm "
                      "clear of it");
      }
    }
  }
  if (over.empty() || !along || !LiesWithin(outline, over, 0.0)) {
    return refuse(
        ": what of it lies over the board cannot be cut off along a straight side of "
        "the outline");
  }
  p.bodyScale = std::abs(SignedArea2(p.footprint) / SignedArea2(over));
  p.footprint = over;
  return true;
}

// "part U1 (bbox.txt:3)".
std::string PartAt(const Region& r) { return r.name + " (" + WhereGiven(r) + ")"; }

// Parts on the two sides may overlap in plan: where they do, the board is cut along both
// outlines into cells. What the mesh cannot follow is refused, at the first part's line: a gap or
// a cell narrower than kNarrowestCell, parts that meet only at a corner, and a piece of the board
// face that overlapping parts enclose.
void CheckOppositeSides(const std::vector<Region>& regions, Findings& findings) {
  std::vector<const Polygon*> footprints;
  std::vector<bool> bottom;
  std::vector<const Region*> parts;
  for (const Region& r : regions) {
    if (!r.part) continue;
    footprints.push_back(&r.area);
    bottom.push_back(r.bottom);
    parts.push_back(&r);
  }
  const std::string narrow = " mm apart in plan, narrower than the " + NumberText(kNarrowestCell) +
                             " mm that the model's mesh can resolve where the board is cut along "
                             "both sides' outlines; align their sides, or keep them " +
                             NumberText(kNarrowestCell) + " mm apart";
  for (const auto& [i, j] : NearPairs(footprints, kNarrowestCell)) {
    if (bottom[i] == bottom[j]) continue;
    const double gap = Gap(*footprints[i], *footprints[j]);
    if (gap <= kCellSnap || gap >= kNarrowestCell) continue;
    findings.Error(parts[i]->file, parts[i]->line,
                   parts[i]->name + " and " + PartAt(*parts[j]) + " on the other side lie " +
                       NumberText(gap) + narrow);
  }
  for (const auto& group : OverlapGroups(footprints, bottom)) {
    std::vector<const Polygon*> shapes;
    std::string names;
    for (std::size_t k = 0; k < group.size(); ++k) {
      shapes.push_back(footprints[group[k]]);
      if (k > 0) names += (k + 1 == group.size() ? " and " : ", ") + PartAt(*parts[group[k]]);
    }
    const Region& first = *parts[group.front()];
    const std::string which = first.name + names + ", on both sides,";
    const FaceCells plan = DivideFace(shapes);
    if (plan.pinched) {
      findings.Error(first.file, first.line,
                     which +
                         " meet at a corner only in plan, which the model's mesh cannot "
                         "follow; let them overlap, or keep them " +
                         NumberText(kNarrowestCell) + " mm apart");
    } else if (plan.narrowest < kNarrowestCell) {
      findings.Error(first.file, first.line,
                     which + " overlap with outlines " + NumberText(plan.narrowest) + narrow);
    }
    for (std::size_t k : group) {
      if (!parts[k]->atEdge) continue;
      findings.Error(parts[k]->file, parts[k]->line,
                     parts[k]->name +
                         " meets the board's edge and overlaps a part of the other "
                         "side in plan, which the model cannot cut both along; let "
                         "them lie apart");
    }
    if (plan.enclosed > 0) {
      findings.Error(first.file, first.line,
                     which +
                         " enclose a piece of the board face between them in plan, which the "
                         "model cannot cut out of the board; move one of them");
    }
  }
}

// The bounding-box files were written for one board thickness: bottom parts stand at
// z = −thickness, and the simplified file's board line gives it. A board file of another
// thickness would model parts that the analysis places elsewhere.
void CheckThickness(const std::string& dir, const BoardDescription& board,
                    const std::vector<ModelPart>& parts, Findings& findings) {
  const std::string bboxPath = (fs::path(dir) / files::kBBox).string();
  const std::string advice = "; place the parts again with tqs placement --board-thickness " +
                             NumberText(board.thickness) +
                             ", or give the board file the thickness " + "of the parts";
  long wrong = 0;
  const ModelPart* first = nullptr;
  for (const ModelPart& p : parts) {
    if (!p.bottom || SameThickness(-p.z, board.thickness)) continue;
    if (wrong++ == 0) first = &p;
  }
  if (first != nullptr) {
    findings.Error(bboxPath, first->line,
                   "part " + first->refdes + " stands at z = " + NumberText(first->z) +
                       (wrong > 1 ? " (and " + std::to_string(wrong - 1) + " more bottom parts)"
                                  : std::string()) +
                       ", the bottom face of a board " + NumberText(-first->z) + " thick, but " +
                       board.path + " gives the thickness " + NumberText(board.thickness) + advice);
    return;
  }
  const std::string simplified = (fs::path(dir) / files::kSimplifiedBBox).string();
  if (const auto line = TQS_ReadBoardLine(simplified);
      line && line->thickness && !SameThickness(*line->thickness, board.thickness)) {
    findings.Error(simplified, line->line,
                   "the board line gives the thickness " + NumberText(*line->thickness) + ", but " +
                       board.path + " gives " + NumberText(board.thickness) + advice);
  }
}

}  // namespace

ModelOutcome RunModel(const std::string& dir, const std::string& boardPath) {
  ModelOutcome outcome;
  Findings& findings = outcome.findings;
  const auto board = ReadBoardDescription(boardPath, findings);
  auto parts = ReadModelParts(dir, findings);
  if (!board || findings.HasErrors()) return outcome;
  CheckThickness(dir, *board, parts, findings);
  const std::string bboxPath = (fs::path(dir) / files::kBBox).string();
  const std::string bodiesPath = (fs::path(dir) / kPartBodiesFile).string();

  std::vector<Region> regions;
  CheckModelNames(*board, parts, boardPath, bboxPath, findings);
  std::size_t outside = 0;
  for (ModelPart& p : parts) {
    if (p.material.empty() || !board->materials.count(p.material)) {
      findings.Error(bodiesPath, 0,
                     "part " + p.refdes + " has " +
                         (p.material.empty() ? "no material" : "material '" + p.material + "'") +
                         ", which " + boardPath + " does not describe in [materials]");
    }
    if (p.leadHeight > 0 && !(p.leadModulus > 0)) {
      findings.Error(bodiesPath, 0, "part " + p.refdes + " has leads without a lead_modulus");
    }
    if (!LiesWithin(board->outline, p.footprint, kOutlineGap) &&
        !StandOnBoard(*board, p, bboxPath, findings)) {
      ++outside;
    }
    const auto contacts = EdgeContacts(board->shape, p.footprint);
    const bool atEdge =
        std::any_of(contacts.begin(), contacts.end(), [](const auto& c) { return c.has_value(); });
    regions.push_back({"part " + p.refdes, p.footprint, bboxPath, p.line, true, p.bottom, atEdge});
  }
  if (MostOf(outside, parts.size())) {
    std::vector<Point2> centres;
    for (const ModelPart& p : parts) centres.push_back(CornerMean(p.footprint));
    const auto onBoard = [&](Point2 q) { return Contains(board->outline, q); };
    findings.Note(bboxPath, 0,
                  std::to_string(outside) + " of " + std::to_string(parts.size()) +
                      " parts do not lie inside the board outline of " + boardPath + "; " +
                      MissedBoardCause(centres, onBoard, false));
  }
  for (std::size_t i = 0; i < board->supports.size(); ++i) {
    const Support& s = board->supports[i];
    const std::string name = "supports[" + std::to_string(i + 1) + "]";
    if (s.kind == Support::Kind::Pad || s.kind == Support::Kind::Point) {
      regions.push_back({name, s.area, boardPath, s.line});
    } else if (s.kind == Support::Kind::Ring) {
      regions.push_back(
          {name, CircleHull(board->holes[static_cast<std::size_t>(s.hole)].centre, s.diameter / 2),
           boardPath, s.line});
    }
  }
  for (std::size_t i = 0; i < board->cutoutOutlines.size(); ++i) {
    regions.push_back({"cut-out " + std::to_string(i + 1), board->cutoutOutlines[i], boardPath});
  }
  std::vector<bool> ringed(board->holes.size(), false);
  for (const Support& s : board->supports) {
    if (s.kind == Support::Kind::Ring) ringed[static_cast<std::size_t>(s.hole)] = true;
  }
  for (std::size_t i = 0; i < board->holes.size(); ++i) {
    if (!ringed[i]) {
      regions.push_back({"holes[" + std::to_string(i + 1) + "]",
                         CircleHull(board->holes[i].centre, board->holes[i].diameter / 2),
                         boardPath});
    }
  }
  CheckRegionGaps(regions, *board, findings);
  CheckOppositeSides(regions, findings);
  if (findings.HasErrors()) return outcome;

  const std::string origin = "The board model: written by tqs model from " +
                             fs::path(boardPath).filename().string() + " and " +
                             std::string(files::kBBox) + "; do not edit.";
  outcome.Write({{fs::path(dir) / kGeometryFile, GeoText(*board, parts, origin)},
                 {fs::path(dir) / kDeckFile, DeckText(*board, parts, origin)}},
                static_cast<int>(parts.size()));
  return outcome;
}

}  // namespace tqs::layout
