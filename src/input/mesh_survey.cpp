// The mesh's extent and face levels, gathered node by node, and the findings they support.
#include "input/mesh_survey.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/component.h"
#include "geometry/point.h"
#include "geometry/tolerance.h"
#include "input/model_file.h"
#include "text/diagnostics.h"

namespace tqs {
namespace {

std::string Span(double lo, double hi) { return NumberText(lo) + " to " + NumberText(hi); }

// Distinct z values counted up to this many: the faces of a board, meshed in any way, are among
// the first levels met, and a mesh of continuous z values must not grow the map for ever.
constexpr std::size_t kMaxLevels = 4096;

// How many nodes of the model file lie at each z, read once more, silently: the traversal has
// reported what it found wrong with the file already.
std::unordered_map<double, long long> CountLevels(const std::string& modelFile) {
  // Levels are keyed by the exact double, with no tolerance, so two z values that differ in the
  // last digit are counted as two levels.
  std::unordered_map<double, long long> levels;
  ModelFile file(ModelFile::Findings::Silent);
  // A file that cannot be opened gives an empty map, and CheckFaces then warns without suggesting
  // where the faces lie.
  if (!file.Open(modelFile)) return levels;
  TQS_Vertex node;
  while (file.Next(node)) {
    if (const auto level = levels.find(node.GetZ()); level != levels.end()) {
      // Levels already in the map go on counting after it is full; only z values not met before
      // are passed over.
      ++level->second;
    } else if (levels.size() < kMaxLevels) {
      levels.emplace(node.GetZ(), 1);
    }
  }
  return levels;
}

}  // namespace

MeshSurvey::MeshSurvey(double boardHeight) : boardHeight_(boardHeight) {}

void MeshSurvey::Add(const TQS_Vertex& node) {
  const double x = node.GetX();
  const double y = node.GetY();
  const double z = node.GetZ();
  // The first node seeds the extent. Starting from the members' zeros would stretch a mesh
  // spanning x 10 to 20 into one spanning 0 to 20.
  if (nodes_++ == 0) {
    minX_ = maxX_ = x;
    minY_ = maxY_ = y;
  } else {
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
  }
  // The two tests are independent, so a node counts on both faces when the board height itself
  // compares equal to zero.
  if (IsEqual(z, 0.0)) ++onTop_;
  if (IsEqual(z, boardHeight_)) ++onBottom_;
}

void MeshSurvey::CheckFaces(const std::string& modelFile) const {
  // One node on each face is enough to stay silent. An empty mesh is passed over too, as its zero
  // counts say nothing about the faces.
  if (nodes_ == 0 || (onTop_ > 0 && onBottom_ > 0)) return;
  const std::string epsilon = " (within epsilon " + NumberText(Tolerance()) + ")";
  const std::string top = "the board's top face z = 0";
  const std::string bottom = "the board's bottom face z = " + NumberText(boardHeight_);
  std::string message;
  if (onTop_ == 0 && onBottom_ == 0) {
    message = "no mesh node lies on " + top + " or on " + bottom + epsilon;
  } else if (onTop_ == 0) {
    message = "no mesh node lies on " + top + epsilon + ", while " + std::to_string(onBottom_) +
              " lie on " + bottom;
  } else {
    message = "no mesh node lies on " + bottom + epsilon + ", while " + std::to_string(onTop_) +
              " lie on " + top;
  }
  message +=
      ": the parts on a side without face nodes get no board vertices in the transition "
      "analysis, and the stress analysis may take nodes of the board for nodes of the parts, so "
      "the verdicts cannot be trusted";

  // The two most populated levels are the board's faces in any mesh of a board with parts on it.
  const std::unordered_map<double, long long> levels = CountLevels(modelFile);
  // The map has no order of its own, so its levels are copied into a vector that can be sorted.
  std::vector<std::pair<double, long long>> ranked(levels.begin(), levels.end());
  std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    // More nodes come first, and of equal counts the higher z. The second key makes the choice of
    // the two leading levels independent of the map's iteration order.
    return a.second != b.second ? a.second > b.second : a.first > b.first;
  });
  if (ranked.size() >= 2) {
    // The ranking is by count, so the two levels still have to be put in order of height. With 900
    // nodes at z = 1.6, 850 at z = 0 and a board height of -1.6, upper is 1.6 and the thickness
    // 1.6: the only remedy is a board top z larger by 1.6.
    const double upper = std::max(ranked[0].first, ranked[1].first);
    const double lower = std::min(ranked[0].first, ranked[1].first);
    const auto count = [&](double z) {
      // Exact comparison is enough, because z is a copy of one of the two ranked values.
      return std::to_string(ranked[0].first == z ? ranked[0].second : ranked[1].second);
    };
    const double thickness = upper - lower;
    message += ". The most populated z levels are z = " + NumberText(upper) + " (" + count(upper) +
               " nodes) and z = " + NumberText(lower) + " (" + count(lower) +
               " nodes): if they are the board's faces, the board is " + NumberText(thickness) +
               " thick with its top face at z = " + NumberText(upper);
    std::vector<std::string> remedies;
    if (!IsEqual(upper, 0.0)) {
      remedies.push_back("import the result again with a board top z " +
                         std::string(upper > 0 ? "larger" : "smaller") + " by " +
                         NumberText(std::fabs(upper)));
    }
    // The board height is the negated thickness, so its sign is turned back before it is compared
    // with the measured one.
    if (!IsEqual(thickness, -boardHeight_)) {
      remedies.push_back("give the board thickness " + NumberText(thickness) + " instead of " +
                         NumberText(-boardHeight_));
    }
    for (std::size_t i = 0; i < remedies.size(); ++i) {
      message += (i == 0 ? "; " : ", and ") + remedies[i];
    }
  }
  ReportWarning(modelFile, 0, message);
}

void MeshSurvey::CheckParts(const ZNS_Ordered& components, const std::string& bboxFile,
                            const std::function<long(const TQS_Component*)>& lineOf) const {
  // Without nodes the extent is still all zeros, and parts would be reported as lying outside a
  // mesh that was never seen.
  if (nodes_ == 0) return;
  for (const ZNS_Obj* obj : components) {
    // The cast is unchecked: the collection must hold nothing but TQS_Component objects.
    const auto* part = static_cast<const TQS_Component*>(obj);
    CheckPart(*part, bboxFile, lineOf(part));
  }
}

void MeshSurvey::CheckPart(const TQS_Component& part, const std::string& bboxFile,
                           long line) const {
  const TQS_BBox& box = part.GetCOB_BB();
  const double e = Tolerance();
  // The mesh is widened by the tolerance on all four sides, so an outline that overshoots an edge
  // by rounding alone is not reported.
  const bool inside = box.minX >= minX_ - e && box.maxX <= maxX_ + e && box.minY >= minY_ - e &&
                      box.maxY <= maxY_ + e;
  if (inside) return;
  // Being clear of the mesh along one axis is enough to be apart. Against a mesh spanning x 0 to
  // 100, an outline from 101 to 105 is apart, while one from 98 to 103 is partly outside.
  const bool apart = box.maxX < minX_ || box.minX > maxX_ || box.maxY < minY_ || box.minY > maxY_;
  const std::string where =
      "the outline of " + std::string(part.GetRefdes()) + " (x " + Span(box.minX, box.maxX) +
      ", y " + Span(box.minY, box.maxY) + ") lies " + (apart ? "outside" : "partly outside") +
      " the mesh, which spans x " + Span(minX_, maxX_) + ", y " + Span(minY_, maxY_);
  ReportWarning(bboxFile, line,
                where + (apart ? "; no mesh node lies under the part, so it cannot be judged and "
                                 "is reported as not failing"
                               : "; only the mesh under its inner part can judge it"));
}

}  // namespace tqs
