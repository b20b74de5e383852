// Sampling two meshes' mode shapes at the coarse mesh's top face nodes.
#include "converge/face_sampling.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace tqs::converge {

namespace {

// How many source nodes share in the displacement at a target that has no source node within the
// tolerance.
constexpr std::size_t kNeighbours = 4;

using Displacements = std::unordered_map<int, std::array<double, 3>>;

// Indexes a mode by node id, so that sampling takes one lookup per node instead of a search
// through the mode. An id listed twice keeps its last displacement.
Displacements ById(const std::vector<TQS_NodeDisplacement>& mode) {
  Displacements byId;
  byId.reserve(mode.size());
  for (const TQS_NodeDisplacement& d : mode) byId[d.id] = {d.dx, d.dy, d.dz};
  return byId;
}

// A uniform grid over the source nodes in x and y, for the nearest ones to a point.
class NodeGrid {
 public:
  // Finds the extent of the nodes, sizes square cells to it and files each node's index under its
  // cell. Without nodes it stops before nodes[0] is touched, and Nearest then returns nothing.
  explicit NodeGrid(const std::vector<TQS_NodePosition>& nodes) : mNodes(nodes) {
    if (nodes.empty()) return;
    double maxX = nodes[0].x, maxY = nodes[0].y;
    mMinX = nodes[0].x;
    mMinY = nodes[0].y;
    for (const TQS_NodePosition& n : nodes) {
      mMinX = std::min(mMinX, n.x);
      mMinY = std::min(mMinY, n.y);
      maxX = std::max(maxX, n.x);
      maxY = std::max(maxY, n.y);
    }
    // About two nodes a cell.
    const double area = std::max((maxX - mMinX) * (maxY - mMinY), 1e-12);
    // With 200 nodes over 10 by 10 the area is 100 and the cell sqrt(2 * 100 / 200) = 1 wide. The
    // lower bounds keep the cell size above zero, as it is a divisor below.
    mCell = std::max(std::sqrt(2.0 * area / static_cast<double>(nodes.size())), 1e-9);
    // The extra column and row hold the nodes on the far edge: a span of 10 with cells of 1 puts x
    // = maxX in column 10, the eleventh.
    mColumns = static_cast<long>((maxX - mMinX) / mCell) + 1;
    mRows = static_cast<long>((maxY - mMinY) / mCell) + 1;
    mCells.resize(static_cast<std::size_t>(mColumns * mRows));
    for (std::size_t i = 0; i < nodes.size(); ++i)
      mCells[CellOf(nodes[i].x, nodes[i].y)].push_back(i);
  }

  // The nearest nodes to (x, y), at most `count`, nearest first, with their distances.
  std::vector<std::pair<double, std::size_t>> Nearest(double x, double y, std::size_t count) const {
    std::vector<std::pair<double, std::size_t>> found;
    if (mNodes.empty()) return found;
    // A point outside the grid starts its search from the closest border cell.
    const long cx = std::clamp(static_cast<long>((x - mMinX) / mCell), 0L, mColumns - 1);
    const long cy = std::clamp(static_cast<long>((y - mMinY) / mCell), 0L, mRows - 1);
    const long most = std::max(mColumns, mRows);
    // Searches outward in square rings of cells. `most` rings cover the grid from any starting
    // cell, so with fewer than `count` nodes all of them are returned.
    for (long ring = 0; ring <= most; ++ring) {
      for (long j = cy - ring; j <= cy + ring; ++j) {
        for (long i = cx - ring; i <= cx + ring; ++i) {
          // Leaves only the cells on the ring's border; those inside were visited by earlier rings
          // and would add their nodes twice.
          if (std::max(std::labs(i - cx), std::labs(j - cy)) != ring) continue;
          if (i < 0 || j < 0 || i >= mColumns || j >= mRows) continue;
          for (const std::size_t n : mCells[static_cast<std::size_t>(j * mColumns + i)])
            found.emplace_back(std::hypot(mNodes[n].x - x, mNodes[n].y - y), n);
        }
      }
      // Pairs sort by distance, then by index, so equally distant nodes are chosen in the same
      // order every time.
      std::sort(found.begin(), found.end());
      if (found.size() > count) found.resize(count);
      // Every node beyond this ring is at least `ring` cells away.
      if (found.size() == count && found.back().first <= static_cast<double>(ring) * mCell) break;
    }
    return found;
  }

 private:
  // Row-major index of a point's cell. It must divide and clamp as Nearest does, or nodes would be
  // filed under cells where the search does not expect them.
  std::size_t CellOf(double x, double y) const {
    const long i = std::clamp(static_cast<long>((x - mMinX) / mCell), 0L, mColumns - 1);
    const long j = std::clamp(static_cast<long>((y - mMinY) / mCell), 0L, mRows - 1);
    return static_cast<std::size_t>(j * mColumns + i);
  }

  // A reference, so the vector must outlive the grid. FaceInterpolation uses its grid within the
  // constructor only.
  const std::vector<TQS_NodePosition>& mNodes;
  double mMinX = 0, mMinY = 0, mCell = 1;
  long mColumns = 1, mRows = 1;
  std::vector<std::vector<std::size_t>> mCells;
};

}  // namespace

// Keeps the nodes in their given order, with a z of exactly `tolerance` still included.
std::vector<TQS_NodePosition> TopFaceNodes(const std::vector<TQS_NodePosition>& nodes,
                                           double tolerance) {
  std::vector<TQS_NodePosition> face;
  for (const TQS_NodePosition& n : nodes) {
    if (std::fabs(n.z) <= tolerance) face.push_back(n);
  }
  return face;
}

FaceInterpolation::FaceInterpolation(const std::vector<TQS_NodePosition>& source,
                                     const std::vector<TQS_NodePosition>& targets,
                                     double tolerance) {
  const NodeGrid grid(source);
  mTerms.reserve(targets.size());
  for (const TQS_NodePosition& t : targets) {
    std::vector<Term> terms;
    const auto nearest = grid.Nearest(t.x, t.y, kNeighbours);
    // This branch also takes a distance of zero, which the weights below would divide by.
    if (!nearest.empty() && nearest.front().first <= tolerance) {
      terms.push_back({source[nearest.front().second].id, 1.0});
    } else {
      double total = 0;
      // Dividing by the total makes the weights add up to 1: distances 1, 1, 2, 2 total 2.5 and
      // give 0.4, 0.4, 0.1, 0.1.
      for (const auto& [distance, n] : nearest) total += 1.0 / (distance * distance);
      for (const auto& [distance, n] : nearest)
        terms.push_back({source[n].id, 1.0 / (distance * distance) / total});
    }
    // Added even when there are no terms, so that entry i belongs to target i; such a target
    // samples as zero.
    mTerms.push_back(std::move(terms));
  }
}

Shape FaceInterpolation::Sample(const std::vector<TQS_NodeDisplacement>& mode) const {
  const Displacements byId = ById(mode);
  Shape shape(mTerms.size(), {0.0, 0.0, 0.0});
  for (std::size_t i = 0; i < mTerms.size(); ++i) {
    for (const Term& term : mTerms[i]) {
      const auto found = byId.find(term.id);
      // The remaining weights are not scaled up, so a missing node pulls the result towards zero.
      if (found == byId.end()) continue;
      for (std::size_t k = 0; k < 3; ++k) shape[i][k] += term.weight * found->second[k];
    }
  }
  return shape;
}

// Returns one entry per point in the order of `points`, which lets Mac compare it with a Sample
// taken at the same targets.
Shape ShapeAt(const std::vector<TQS_NodePosition>& points,
              const std::vector<TQS_NodeDisplacement>& mode) {
  const Displacements byId = ById(mode);
  Shape shape;
  shape.reserve(points.size());
  for (const TQS_NodePosition& p : points) {
    const auto found = byId.find(p.id);
    shape.push_back(found == byId.end() ? std::array<double, 3>{0.0, 0.0, 0.0} : found->second);
  }
  return shape;
}

}  // namespace tqs::converge
