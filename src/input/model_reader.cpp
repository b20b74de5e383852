// The traversal of the mesh nodes of the model file, one line and one vertex at a time, and the
// checks of the mesh as a whole that follow it.
#include <functional>
#include <memory>
#include <string>

#include "geometry/point.h"
#include "input/mesh_survey.h"
#include "input/model_file.h"
#include "input/pre_read.h"
#include "input/repeated_nodes.h"
#include "platform/process_settings.h"
#include "platform/progress.h"
#include "text/diagnostics.h"
#include "tqsolver/analysis_config.h"

namespace {

constexpr long long kProgressStep = 65536;

}  // namespace

ETQS_RetVal TQS_PreRead::ForEachNode(const std::function<void(TQS_Vertex& node)>& action) {
  tqs::ModelFile file(tqs::ModelFile::Findings::Report, mPathProvider->GetReaderThreads());
  if (!file.Open(mModelFile)) {
    tqs::ReportError(mModelFile, 0, "cannot open the model file: " + file.Failure());
    return ETQS_BBox_Error;
  }

  mSurvey = std::make_unique<tqs::MeshSurvey>(mConfig->get_BoardHieght());
  tqs::MeshSurvey& survey = *mSurvey;
  const long long count = file.Count();
  const bool progress = tqs::ProgressWanted();
  long long nextProgress = kProgressStep;
  tqs::RepeatedNodes repeated;
  TQS_Vertex node;
  while (file.Next(node)) {
    survey.Add(node);
    // Line 1 holds the count and line 2 a header.
    repeated.Line(node.GetID(), static_cast<long>(file.Round()) + 2);
    action(node);
    if (progress && file.Round() >= nextProgress) {
      tqs::ReportProgress(tqs::stage::kTraversingNodes, nextProgress, count);
      nextProgress += kProgressStep;
    }
  }
  if (file.Failed()) {
    // The nodes not read would be missing from every part, and the verdicts with them.
    tqs::ReportError(
        mModelFile, file.FailureLine(),
        "cannot read the model file to its end: " + file.Failure() + "; the run stops");
    return ETQS_BBox_Error;
  }
  repeated.Report(mModelFile,
                  "every line is handed to the analysis, so a part may take the node at either "
                  "place");
  if (progress) tqs::ReportProgress(tqs::stage::kTraversingNodes, count, count);
  return ETQS_No_Error;
}

void TQS_PreRead::CheckMesh(const ZNS_Ordered& components) const {
  if (!mSurvey) return;
  mSurvey->CheckFaces(mModelFile);
  mSurvey->CheckParts(components, mPathProvider->GetBoundaryBoxFile(false),
                      [this](const TQS_Component* part) { return PartLine(part); });
}

long TQS_PreRead::PartLine(const TQS_Component* part) const {
  const auto found = mPartLines.find(part);
  return found == mPartLines.end() ? 0 : found->second;
}
