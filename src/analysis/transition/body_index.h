// BodyIndex: which component a mesh node off the board's faces belongs to, the first whose COB
// box holds it, found from a few cells instead of a walk over every part.
#pragma once

#include <memory>
#include <vector>

#include "analysis/transition/part_transition.h"
#include "geometry/component.h"
#include "geometry/layered_grid.h"

class TQS_Vertex;

namespace tqs {

class BodyIndex {
 public:
  // Indexes the COB boxes of the parts, by their positions in the collection; the boxes are
  // copied, so the index reads nothing of the parts afterwards.
  void Build(const std::vector<std::unique_ptr<PartTransition>>& parts);
  bool IsBuiltFor(std::size_t parts) const { return built_ && cobs_.size() == parts; }
  // The position of the first component whose COB box holds the node strictly, or -1.
  int Taker(const TQS_Vertex& node) const;

 private:
  bool built_ = false;
  std::vector<TQS_BBox> cobs_;
  LayeredGrid grid_;
};

}  // namespace tqs
