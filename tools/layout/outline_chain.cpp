// Joining outline pieces end to end through a grid of their ends, so that a board drawn with many
// pieces chains in time proportional to their number.
#include "layout/outline_chain.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

namespace tqs::layout {

namespace {

// The stream's default of six significant digits applies, so 12.3456789 prints as 12.3457.
std::string At(Point2 p) {
  std::ostringstream out;
  out << '(' << p.x << ", " << p.y << ')';
  return out.str();
}

double Distance(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The pieces' ends in cells of the join tolerance's size: an end near q lies in q's cell or one
// of its eight neighbours.
class EndGrid {
 public:
  using Cell = std::pair<long long, long long>;
  // Each piece is entered twice, the flag telling its end from its start, so a chain can pick it
  // up from either side.
  explicit EndGrid(const std::vector<OutlinePiece>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      cells_[CellOf(pieces[i].start)].push_back({i, false});
      cells_[CellOf(pieces[i].end)].push_back({i, true});
    }
  }
  // An unused piece with an end within the tolerance of q, and whether that end is its end.
  std::optional<std::pair<std::size_t, bool>> Near(Point2 q,
                                                   const std::vector<OutlinePiece>& pieces,
                                                   const std::vector<bool>& used) const {
    // Two points within the tolerance can fall on either side of a cell border: 0.0199 lies in
    // cell 1 and 0.0201 in cell 2, though they are 0.0002 apart.
    const Cell c = CellOf(q);
    for (long long dx = -1; dx <= 1; ++dx) {
      for (long long dy = -1; dy <= 1; ++dy) {
        const auto it = cells_.find({c.first + dx, c.second + dy});
        if (it == cells_.end()) continue;
        for (const auto& [piece, atEnd] : it->second) {
          // Passing over used pieces also keeps a piece from joining to its own other end.
          if (used[piece]) continue;
          const Point2 e = atEnd ? pieces[piece].end : pieces[piece].start;
          // The first match found is taken, not the closest one.
          if (Distance(e, q) <= kJoinTolerance) return std::make_pair(piece, atEnd);
        }
      }
    }
    return std::nullopt;
  }

 private:
  static Cell CellOf(Point2 q) {
    // Far-off coordinates (a broken file) share the outermost cells rather than overflow.
    const auto cell = [](double v) {
      const double c = std::floor(v / kJoinTolerance);
      return static_cast<long long>(std::clamp(c, -1e15, 1e15));
    };
    return {cell(q.x), cell(q.y)};
  }
  std::map<Cell, std::vector<std::pair<std::size_t, bool>>> cells_;
};

// One chain of pieces, each run forwards or backwards.
struct Chain {
  // The flag is the one Near returns: a piece met at its end is run backwards.
  std::vector<std::pair<std::size_t, bool>> pieces;  // piece, reversed
  Point2 start, end;
  bool closed = false;
};

// The polygon stays empty until the contour has been turned counter-clockwise; the area and
// containment tests work on the polygon, the result is built from the contour.
struct Loop {
  Contour contour;  // in the model's frame
  Polygon polygon;
  std::string what;
  long line = 0;
};

std::string EndName(const OutlinePiece& p, bool isEnd) {
  return std::string(isEnd ? "the end" : "the start") + " of the " + p.what + " on line " +
         std::to_string(p.line);
}

// The contour starting at its lowest corner (the leftmost of the lowest), so that its sides are
// numbered alike however the board file ordered its pieces.
Contour FromLowerLeft(const Contour& c) {
  // The through points turn with the corners, since entry i describes the side that leaves corner
  // i.
  std::size_t first = 0;
  for (std::size_t i = 1; i < c.corners.size(); ++i) {
    const Point2 q = c.corners[i], f = c.corners[first];
    if (q.y < f.y || (q.y == f.y && q.x < f.x)) first = i;
  }
  Contour r;
  for (std::size_t i = 0; i < c.corners.size(); ++i) {
    r.corners.push_back(c.corners[(first + i) % c.corners.size()]);
    r.through.push_back(c.through[(first + i) % c.corners.size()]);
  }
  return r;
}

}  // namespace

// Works in stages that rely on each other: chain the pieces, report chains left open, map the
// closed ones with `toBoard`, find the outer loop, then test the rest against it. Errors are
// gathered within a stage, so one call can report several gaps or several misplaced loops.
std::optional<BoardOutline> ChainOutline(const std::vector<OutlinePiece>& pieces,
                                         const std::vector<ClosedPiece>& closed,
                                         const std::function<Point2(Point2)>& toBoard,
                                         const std::string& path, Findings& findings) {
  // Only findings added from here on decide the result; errors the caller already had do not empty
  // it.
  const std::size_t errorsBefore = findings.Items().size();
  const EndGrid grid(pieces);
  std::vector<bool> used(pieces.size(), false);
  std::vector<Chain> chains;
  for (std::size_t first = 0; first < pieces.size(); ++first) {
    if (used[first]) continue;
    used[first] = true;
    Chain chain;
    chain.pieces.push_back({first, false});
    chain.start = pieces[first].start;
    chain.end = pieces[first].end;
    // The size test lets a lone piece shorter than the tolerance look for a neighbour, where its
    // own ends would otherwise count as already joined.
    while (Distance(chain.end, chain.start) > kJoinTolerance || chain.pieces.size() == 1) {
      const auto next = grid.Near(chain.end, pieces, used);
      if (!next) break;
      used[next->first] = true;
      chain.pieces.push_back(*next);
      const OutlinePiece& p = pieces[next->first];
      // A piece entered at its end is left at its start, and the search goes on from there.
      chain.end = next->second ? p.start : p.end;
    }
    // A single piece never counts as a closed chain, even when its two ends coincide.
    chain.closed = chain.pieces.size() > 1 && Distance(chain.end, chain.start) <= kJoinTolerance;
    chains.push_back(std::move(chain));
  }

  // The open chains: each end's gap to the nearest loose end.
  struct LooseEnd {
    Point2 at;
    std::string name;
    long line = 0;
  };
  std::vector<LooseEnd> loose;
  for (const Chain& c : chains) {
    if (c.closed) continue;
    const auto& [firstPiece, firstReversed] = c.pieces.front();
    const auto& [lastPiece, lastReversed] = c.pieces.back();
    // Each open chain adds its start and then its end, so starts have even indices and ends odd
    // ones; the loop over the gaps depends on this.
    loose.push_back({c.start, EndName(pieces[firstPiece], firstReversed), pieces[firstPiece].line});
    // The flag is inverted because a piece run forwards is left at its end, one run backwards at
    // its start.
    loose.push_back({c.end, EndName(pieces[lastPiece], !lastReversed), pieces[lastPiece].line});
  }
  // Visits the chain ends only, giving one error per open chain. The search begins with the
  // chain's own start at i - 1, so with a single open chain the gap runs between its own two ends.
  for (std::size_t i = 1; i < loose.size(); i += 2) {
    std::size_t nearest = i - 1;
    for (std::size_t j = 0; j < loose.size(); ++j) {
      if (j != i && Distance(loose[j].at, loose[i].at) < Distance(loose[nearest].at, loose[i].at)) {
        nearest = j;
      }
    }
    std::ostringstream gap;
    gap << "the outline on Edge.Cuts does not close: a gap of "
        << Distance(loose[i].at, loose[nearest].at) << " mm from " << At(loose[i].at) << ", "
        << loose[i].name << ", to " << At(loose[nearest].at) << ", " << loose[nearest].name;
    findings.Error(path, loose[i].line, gap.str());
  }

  std::vector<Loop> loops;
  for (const Chain& c : chains) {
    if (!c.closed) continue;
    Contour contour;
    for (const auto& [index, reversed] : c.pieces) {
      const OutlinePiece& p = pieces[index];
      // Each piece gives only the point it is entered at; its other end is the next piece's corner
      // to within the tolerance. Four lines thus make four corners, the first not repeated at the
      // close.
      contour.corners.push_back(toBoard(reversed ? p.end : p.start));
      contour.through.push_back(p.through ? std::optional<Point2>(toBoard(*p.through))
                                          : std::nullopt);
    }
    const OutlinePiece& first = pieces[c.pieces.front().first];
    loops.push_back({contour, {}, first.what, first.line});
  }
  for (const ClosedPiece& c : closed) {
    Contour contour;
    for (const Point2& q : c.contour.corners) contour.corners.push_back(toBoard(q));
    for (const auto& t : c.contour.through) {
      contour.through.push_back(t ? std::optional<Point2>(toBoard(*t)) : std::nullopt);
    }
    loops.push_back({contour, {}, c.what, c.line});
  }
  // The value loops.size() means no outer loop has been found yet.
  std::size_t outer = loops.size();
  for (std::size_t i = 0; i < loops.size(); ++i) {
    // Turned only after the mapping, which may mirror the points and so reverse their direction;
    // the area below is then expected to be positive.
    loops[i].contour = CounterClockwise(loops[i].contour);
    loops[i].polygon = Polygonise(loops[i].contour);
    const double area = SignedArea2(loops[i].polygon);
    // The negated test also catches an area that is not a number.
    if (!(area > 1e-12)) {
      findings.Error(path, loops[i].line,
                     "the " + loops[i].what + " on Edge.Cuts encloses no area");
      continue;
    }
    // `outer` is always an earlier index, so its polygon is already made. Of two equal areas the
    // first stays the outer loop.
    if (outer == loops.size() || area > SignedArea2(loops[outer].polygon)) outer = i;
  }
  if (loops.empty() && findings.Items().size() == errorsBefore) {
    findings.Error(path, 0, "the board file draws no outline on Edge.Cuts");
  }
  // Stops before the loops are compared when anything so far was an error; findings of another
  // kind would not empty the result.
  for (std::size_t i = errorsBefore; i < findings.Items().size(); ++i) {
    if (findings.Items()[i].kind == Finding::Kind::Error) return std::nullopt;
  }
  // Without an outer loop there is nothing to index below.
  if (outer == loops.size()) return std::nullopt;

  BoardOutline outline;
  outline.outer = FromLowerLeft(loops[outer].contour);
  outline.line = loops[outer].line;
  const std::string outerName = "the outline drawn by the " + loops[outer].what + " on line " +
                                std::to_string(loops[outer].line);
  std::vector<std::size_t> cutouts;
  for (std::size_t i = 0; i < loops.size(); ++i) {
    if (i == outer) continue;
    const Loop& l = loops[i];
    if (!LiesWithin(loops[outer].polygon, l.polygon, 0.0)) {
      findings.Error(path, l.line,
                     "two outer loops: the loop drawn by the " + l.what + " on line " +
                         std::to_string(l.line) + " does not lie inside " + outerName);
      continue;
    }
    // Compares with the cut-outs accepted so far, so each pair is tested once and the error stands
    // on the later loop. That loop is still added afterwards, so those following are tested
    // against it too.
    for (std::size_t j : cutouts) {
      if (Gap(loops[j].polygon, l.polygon) == 0.0) {
        findings.Error(path, l.line,
                       "the loop drawn by the " + l.what + " on line " + std::to_string(l.line) +
                           " meets or lies inside the cut-out drawn on line " +
                           std::to_string(loops[j].line) +
                           "; a board inside a cut-out, or cut-outs that touch, are not modelled");
      }
    }
    cutouts.push_back(i);
    outline.cutouts.push_back(FromLowerLeft(l.contour));
  }
  for (std::size_t i = errorsBefore; i < findings.Items().size(); ++i) {
    if (findings.Items()[i].kind == Finding::Kind::Error) return std::nullopt;
  }
  return outline;
}

}  // namespace tqs::layout
