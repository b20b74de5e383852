// The board description of an analysis directory for tools: the part lines of a bounding-box
// file read by the component reader of a run, and the extent of the mesh nodes.
#include "tqsolver/board_files.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "geometry/component.h"
#include "geometry/point.h"
#include "input/model_file.h"
#include "text/line_reader.h"
#include "text/text_scanner.h"
#include "tqsolver/mode_shapes.h"

std::optional<std::vector<TQS_PartOutline>> TQS_ReadPartOutlines(const std::string& bboxFile) {
  tqs::LineReader reader;
  if (!reader.Open(bboxFile)) return std::nullopt;

  std::vector<TQS_PartOutline> parts;
  std::string_view line;
  while (reader.Next(line) == tqs::LineReader::Status::Line) {
    if (line.empty() || tqs::IsComment(line)) continue;
    // A component carries a record for every mode: too large to keep many on the stack.
    const auto component = std::make_unique<TQS_Component>();
    tqs::TextScanner in(line);
    TQS_PartOutline part;
    part.complete = component->Read(in);
    part.line = reader.LineNumber();
    part.refdes = component->GetRefdes();
    part.partNumber = component->GetFPartNum();
    part.side = component->GetSide();
    part.height = component->GetCompHeight();
    for (int i = 0; i < 4; ++i) {
      const TQS_Point& corner = component->GetCOB(i);
      part.corners[static_cast<std::size_t>(i)] = {corner.GetX(), corner.GetY(), corner.GetZ()};
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

std::optional<TQS_MeshExtent> TQS_ReadMeshExtent(const std::string& modelFile) {
  // A run reports what is wrong with the file; the extent only looks at the nodes.
  tqs::ModelFile file(tqs::ModelFile::Findings::Silent);
  if (!file.Open(modelFile)) return std::nullopt;

  std::optional<TQS_MeshExtent> extent;
  TQS_Vertex node;
  while (file.Next(node)) {
    const double x = node.GetX();
    const double y = node.GetY();
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    if (!extent) extent = TQS_MeshExtent{x, y, x, y};
    extent->minX = std::min(extent->minX, x);
    extent->maxX = std::max(extent->maxX, x);
    extent->minY = std::min(extent->minY, y);
    extent->maxY = std::max(extent->maxY, y);
  }
  return extent;
}

std::optional<std::vector<TQS_NodePosition>> TQS_ReadMeshNodes(const std::string& modelFile) {
  tqs::ModelFile file(tqs::ModelFile::Findings::Silent);
  if (!file.Open(modelFile)) return std::nullopt;
  std::vector<TQS_NodePosition> nodes;
  TQS_Vertex node;
  while (file.Next(node)) nodes.push_back({node.GetID(), node.GetX(), node.GetY(), node.GetZ()});
  return nodes;
}
