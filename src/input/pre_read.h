// TQS_PreRead: the preflight of the analysis directory, the results file, the bounding-box
// readers and the traversal of the mesh nodes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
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

// The per-mode file an analysis reads, which the preflight requires for every mode of the results
// file before anything is written: the name of mode n's file, and what it holds ("stress"), for the
// message naming a missing one. Each analysis declares its own (its kModeFiles), so that the
// preflight knows no analysis. The default, no name, is an analysis that reads no per-mode file.
struct ModeFiles {
  std::string (*name)(int mode) = nullptr;
  std::string_view holds;
};
}  // namespace tqs

class TQS_PreRead {
 public:
  TQS_PreRead(TQS_Frequency* freq, TQS_Config* config);
  virtual ~TQS_PreRead();
  TQS_PreRead(const TQS_PreRead&) = delete;
  TQS_PreRead& operator=(const TQS_PreRead&) = delete;

  // The bounding-box files, the results file (read into the frequency table), the model file and
  // `modeFiles` for every mode, in this order; the first that fails ends the preflight.
  ETQS_RetVal Verify(int& numEquations, const tqs::ModeFiles& modeFiles = {});
  ETQS_RetVal CheckBBoxFiles();
  ETQS_RetVal CheckResults(int& numEquations, const tqs::ModeFiles& modeFiles);
  ETQS_RetVal ReadResults(const char* path, int& numEquations);
  ETQS_RetVal CheckModeFiles(const char* dir, const tqs::ModeFiles& modeFiles);

  ETQS_RetVal ReadBBoxData(ZNS_Ordered& components);
  ETQS_RetVal ReadSimplifiedBBoxData(ZNS_Ordered& components);
  // Hands every node of the model file to `action`, in file order.
  ETQS_RetVal ForEachNode(const std::function<void(TQS_Vertex& node)>& action);

  const char* GetModelFile() const { return mModelFile; }

  // After ForEachNode: reports a board face without mesh nodes and parts outside the mesh.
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
