// Where a part sits on the board and which board-face nodes measure the board under it: the
// nodes of its face inside the closed footprint (outline included), a least-squares plane through
// them evaluated at the part's centre, and a quadratic surface through them for the curvature
// along the part's length. Both fits are linear in the nodes' values, so they are kept as one
// weight per node, found once from the undeformed positions and applied to every mode.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/box_grid.h"
#include "tqsolver/board_files.h"

namespace tqs::life {

struct PartFrame {
  std::string refdes;
  long line = 0;
  double centreX = 0.0, centreY = 0.0;
  double faceZ = 0.0;
  // The unit direction of the longer side, its length and the shorter side's.
  double axisX = 1.0, axisY = 0.0;
  double length = 0.0, width = 0.0;
  std::array<std::array<double, 2>, 4> corners{};
};

// The frame of a part line; nothing for a line without its four corners or with a degenerate
// outline.
std::optional<PartFrame> FrameOf(const TQS_PartOutline& outline);

// The fits' weights: value at the centre = Σ centre[k]·w(ids[k]); curvature along the part's
// length = Σ curvature[k]·w(ids[k]) (empty when the nodes cannot carry a quadratic surface).
struct FootprintWeights {
  std::vector<int> ids;
  std::vector<double> centre;
  std::vector<double> curvature;
  bool nearest = false;
};

// Collects the board-face nodes under every part as the mesh's nodes are offered one by one.
class FootprintNodes {
 public:
  // `faceTolerance`: how far from a part's face z a node may lie and be on it; `tolerance`: how
  // far outside the outline a node counts as on it; `reach`: the least distance around the
  // footprint in which the nearest nodes are looked for when fewer than three lie in it.
  FootprintNodes(const std::vector<PartFrame>& parts, double faceTolerance, double tolerance,
                 double reach);
  ~FootprintNodes();
  FootprintNodes(const FootprintNodes&) = delete;
  FootprintNodes& operator=(const FootprintNodes&) = delete;

  void Offer(int id, double x, double y, double z);
  // The weights of part i, or nothing when fewer than three nodes near it span a plane.
  std::optional<FootprintWeights> WeightsOf(std::size_t part) const;

 private:
  struct Node {
    int id;
    double x, y;
  };
  struct Collected {
    std::vector<Node> inside;
    // The nearest face nodes around the footprint, for a part too small for the mesh.
    std::vector<std::pair<double, Node>> nearest;
  };
  std::vector<PartFrame> parts_;
  std::vector<Collected> collected_;
  double faceTolerance_;
  double tolerance_;
  std::unique_ptr<BoxGrid> grid_;
  std::vector<TQS_BBox> reach_;
};

// The weight of every point in the functional `at` of the least-squares fit of the basis through
// them (row k: the basis functions at point k, weighed by rowWeights[k], all 1 when empty):
// `at`·coefficients = Σₖ weightₖ·valueₖ for any values. Nothing when the points do not determine
// the fit (too few, or on a line).
std::optional<std::vector<double>> FitWeights(const std::vector<std::vector<double>>& basisRows,
                                              const std::vector<double>& rowWeights,
                                              const std::vector<double>& at);

}  // namespace tqs::life
