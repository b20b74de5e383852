// The mode shapes of two meshes brought to the same points: the board's top face nodes of the
// coarse mesh, where the fine mesh's displacements are interpolated from its own top face nodes.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "converge/mode_pairing.h"
#include "tqsolver/mode_shapes.h"

namespace tqs::converge {

// The nodes of `nodes` on the board's top face, z = 0 within `tolerance`.
std::vector<TQS_NodePosition> TopFaceNodes(const std::vector<TQS_NodePosition>& nodes,
                                           double tolerance);

// The displacement at each target point as an inverse-distance-weighted mean (weights 1/d²) of
// the four source nodes nearest to it in x and y; a source node within `tolerance` of the point
// gives its displacement alone. Built once for the two meshes, applied to every mode.
class FaceInterpolation {
 public:
  FaceInterpolation(const std::vector<TQS_NodePosition>& source,
                    const std::vector<TQS_NodePosition>& targets, double tolerance);

  // The shape at the targets of a mode given on the source nodes (by node id); a source node the
  // mode does not name counts as at rest.
  Shape Sample(const std::vector<TQS_NodeDisplacement>& mode) const;

 private:
  struct Term {
    int id;
    double weight;
  };
  std::vector<std::vector<Term>> mTerms;
};

// The shape of a mode at `points`, straight from its displacements (by node id); a point the mode
// does not name counts as at rest.
Shape ShapeAt(const std::vector<TQS_NodePosition>& points,
              const std::vector<TQS_NodeDisplacement>& mode);

}  // namespace tqs::converge
