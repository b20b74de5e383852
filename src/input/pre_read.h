// TQS_PreRead: the preflight of the analysis directory, the results file, the bounding-box
// readers and the traversal of the mesh nodes.
#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

#include "text/strings.h"
#include "tqsolver/collections.h"
#include "tqsolver/types.h"

class TQS_Config;
class TQS_Frequency;
class TQS_Vertex;
class TQS_Component;
class ZNConfig;

namespace tqs {
class MeshSurvey;
}

class TQS_PreRead {
 public:
  TQS_PreRead(TQS_Frequency* freq, TQS_Config* config);
  virtual ~TQS_PreRead();
  TQS_PreRead(const TQS_PreRead&) = delete;
  TQS_PreRead& operator=(const TQS_PreRead&) = delete;

  ETQS_RetVal Verify(int& numEquations);
  ETQS_RetVal CheckBBoxFiles();
  ETQS_RetVal CheckResults(int& numEquations);
  ETQS_RetVal ReadResults(const char* path, int& numEquations);
  ETQS_RetVal CheckModeFiles(const char* dir, int kind);

  ETQS_RetVal ReadBBoxData(ZNS_Ordered& components);
  ETQS_RetVal ReadSimplifiedBBoxData(ZNS_Ordered& components);
  // Hands every node of the model file to `action`, in file order.
  ETQS_RetVal ForEachNode(const std::function<void(TQS_Vertex& node)>& action);

  const char* GetModelFile() const { return mModelFile; }

  // After ForEachNode: reports a board face without mesh nodes, parts outside the mesh and, for
  // the stress analysis, a board too thin for the bands it leaves out at each face.
  void CheckMesh(const ZNS_Ordered& components) const;
  // The bounding-box line that made `part`, or 0 when ReadBBoxData did not read it.
  long PartLine(const TQS_Component* part) const;

 private:
  TQS_Config* mConfig;
  std::unique_ptr<ZNConfig> mPathProvider;
  TQS_Frequency* mFrequency;
  char mModelFile[tqs::kPathSize];
  // What the last ForEachNode saw of the mesh; null before the first.
  std::unique_ptr<tqs::MeshSurvey> mSurvey;
  std::unordered_map<const TQS_Component*, long> mPartLines;
};
