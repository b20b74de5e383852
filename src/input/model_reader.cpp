// The traversal of the mesh nodes of the model file, one line and one vertex at a time, and the
// checks of the mesh as a whole that follow it.
#include <memory>
#include <string>
#include <string_view>

#include "geometry/point.h"
#include "input/mesh_survey.h"
#include "input/pre_read.h"
#include "platform/diagnostics.h"
#include "platform/line_reader.h"
#include "platform/process_settings.h"
#include "platform/progress.h"
#include "platform/text_scanner.h"
#include "tqsolver/analysis_config.h"

namespace {

constexpr long long kProgressStep = 65536;

// The node count of the first line; a line that does not begin with one gives an empty model.
long long ReadNodeCount(tqs::LineReader& reader) {
  std::string_view line;
  const auto status = reader.Next(line);
  if (status == tqs::LineReader::Status::TooLong) return 0;
  if (status == tqs::LineReader::Status::End) {
    tqs::ReportWarning(reader.Path(), 0, "the model file is empty; no node is read");
    return 0;
  }
  tqs::TextScanner in(line);
  const auto count = in.Int();
  if (!count) {
    tqs::ReportWarning(reader.Path(), reader.LineNumber(),
                       "the first line does not begin with the number of nodes; no node is read");
    return 0;
  }
  if (*count < 0) {
    tqs::ReportWarning(reader.Path(), reader.LineNumber(),
                       "the number of nodes is negative; no node is read");
    return 0;
  }
  return *count;
}

}  // namespace

ETQS_RetVal TQS_PreRead::ForEachNode(void (*action)(TQS_Vertex& node)) {
  tqs::LineReader reader;
  if (!reader.Open(mModelFile)) {
    tqs::ReportError(mModelFile, 0, "cannot open the model file");
    return ETQS_BBox_Error;
  }

  mSurvey = std::make_unique<tqs::MeshSurvey>(mConfig->get_BoardHieght());
  tqs::MeshSurvey& survey = *mSurvey;
  const long long count = ReadNodeCount(reader);
  const bool progress = tqs::ProgressWanted();
  std::string_view line;
  // Line 2 is a header of no use here; when it is too long, nothing after it can be read.
  const bool readable = count == 0 || reader.Next(line) != tqs::LineReader::Status::TooLong;

  // Empty lines count as node lines; a file that ends early simply has no more nodes to hand.
  long long round = 0;
  while (readable && round < count) {
    const auto status = reader.Next(line);
    if (status != tqs::LineReader::Status::Line) {
      if (status == tqs::LineReader::Status::End) {
        tqs::ReportWarning(reader.Path(), reader.LineNumber(),
                           "the file ends after " + std::to_string(round) + " of " +
                               std::to_string(count) + " node lines");
      }
      break;
    }
    ++round;
    if (!line.empty()) {
      TQS_Vertex node;
      tqs::TextScanner in(line);
      if (tqs::ReadVertex(in, node)) {
        survey.Add(node);
        action(node);
      } else {
        tqs::ReportWarning(reader.Path(), reader.LineNumber(),
                           "the node line does not hold a node id and a point; line skipped");
      }
    }
    if (progress && round % kProgressStep == 0) {
      tqs::ReportProgress(tqs::stage::kTraversingNodes, round, count);
    }
  }
  if (progress) tqs::ReportProgress(tqs::stage::kTraversingNodes, count, count);
  return ETQS_No_Error;
}

void TQS_PreRead::CheckMesh(const ZNS_Ordered& components) const {
  if (mConfig->get_TMA() == ETQS_TMA_Stress &&
      -mConfig->get_BoardHieght() < 2 * mConfig->get_CIB()) {
    tqs::ReportWarning(mModelFile, 0,
                       "the board thickness " + tqs::NumberText(-mConfig->get_BoardHieght()) +
                           " is less than twice CIB (" + tqs::NumberText(mConfig->get_CIB()) +
                           "), the band the stress analysis leaves out at each face: every node "
                           "counts as inside the board, none is assigned to a part, and no part "
                           "can fail");
  }
  if (!mSurvey) return;
  mSurvey->CheckFaces(mModelFile);
  mSurvey->CheckParts(components, mPathProvider->GetBoundaryBoxFile(false),
                      [this](const TQS_Component* part) { return PartLine(part); });
}

long TQS_PreRead::PartLine(const TQS_Component* part) const {
  const auto found = mPartLines.find(part);
  return found == mPartLines.end() ? 0 : found->second;
}
