// What the node traversal sees of the mesh as a whole: its extent in the board plane and how many
// nodes lie on the board's two faces. When a face holds none, the most populated z levels of the
// model file show where the faces really lie (the board thickness or the import's top z was given
// wrong); they are counted only then, so that a sound run pays two comparisons a node.
#pragma once

#include <functional>
#include <string>

#include "tqsolver/collections.h"
#include "tqsolver/types.h"

class TQS_Component;
class TQS_Config;
class TQS_Vertex;

namespace tqs {

class MeshSurvey {
 public:
  // The board's faces: z = 0 and z = `boardHeight` (the thickness with its sign changed).
  explicit MeshSurvey(double boardHeight);

  void Add(const TQS_Vertex& node);

  // Reports, on the model file, a board face that holds no node, with what the levels of the
  // file's nodes suggest.
  void CheckFaces(const std::string& modelFile) const;
  // Reports, on the bounding-box file, every part whose outline lies wholly or partly outside
  // the mesh's extent; `lineOf` gives the line that made each part (0 when not known).
  void CheckParts(const ZNS_Ordered& components, const std::string& bboxFile,
                  const std::function<long(const TQS_Component*)>& lineOf) const;

 private:
  void CheckPart(const TQS_Component& part, const std::string& bboxFile, long line) const;

  double boardHeight_;
  long long nodes_ = 0;
  long long onTop_ = 0;
  long long onBottom_ = 0;
  double minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};

}  // namespace tqs
