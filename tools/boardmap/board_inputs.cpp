// The board map's readers of the bounding-box files and the model file.
#include "boardmap/board_inputs.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include "geometry/component.h"
#include "geometry/point.h"
#include "input/model_file.h"
#include "platform/diagnostics.h"
#include "platform/line_reader.h"
#include "platform/text_scanner.h"

namespace tqs::cli {

namespace {

bool IsFinite(const TQS_Point& p) { return std::isfinite(p.GetX()) && std::isfinite(p.GetY()); }

void Include(MapRect& box, double x, double y) {
  box.minX = std::min(box.minX, x);
  box.maxX = std::max(box.maxX, x);
  box.minY = std::min(box.minY, y);
  box.maxY = std::max(box.maxY, y);
}

}  // namespace

std::optional<std::vector<MapPart>> ReadPartOutlines(const std::string& bboxPath) {
  LineReader reader;
  if (!reader.Open(bboxPath)) return std::nullopt;

  std::vector<MapPart> parts;
  std::string_view line;
  while (reader.Next(line) == LineReader::Status::Line) {
    if (line.empty() || IsComment(line)) continue;
    // A component carries a record for every mode: too large to keep many on the stack.
    const auto component = std::make_unique<TQS_Component>();
    TextScanner in(line);
    if (!component->Read(in)) {
      ReportWarning(reader.Path(), reader.LineNumber(),
                    "the part line ends before its four corner points; the part is not drawn");
      continue;
    }
    MapPart part;
    part.refdes = component->GetRefdes();
    part.partNumber = component->GetFPartNum();
    part.side = component->GetSide();
    bool finite = true;
    for (int i = 0; i < 4; ++i) {
      const TQS_Point& corner = component->GetCOB(i);
      finite = finite && IsFinite(corner);
      part.corners[static_cast<std::size_t>(i)] = {corner.GetX(), corner.GetY()};
    }
    if (!finite) {
      ReportWarning(reader.Path(), reader.LineNumber(),
                    "a corner point of part " + part.refdes +
                        " is not a finite number; the part is not drawn");
      continue;
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

std::optional<MapRect> ReadBoardLine(const std::string& simplifiedPath) {
  LineReader reader;
  if (!reader.Open(simplifiedPath)) return std::nullopt;

  std::string_view line;
  while (reader.Next(line) == LineReader::Status::Line) {
    if (!line.starts_with("board")) continue;
    TextScanner in(line);
    in.SkipWords(4);
    const auto minX = in.Double();
    const auto minY = in.Double();
    const auto maxX = in.Double();
    const auto maxY = in.Double();
    if (minX && minY && maxX && maxY && std::isfinite(*minX) && std::isfinite(*minY) &&
        std::isfinite(*maxX) && std::isfinite(*maxY) && *maxX > *minX && *maxY > *minY) {
      return MapRect{*minX, *minY, *maxX, *maxY};
    }
    ReportWarning(reader.Path(), reader.LineNumber(),
                  "the board line does not give MinX MinY MaxX MaxY (greater maxima) as its fifth "
                  "to eighth words; the board outline is taken from the mesh nodes instead");
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<MapRect> ReadNodeExtent(const std::string& modelPath) {
  // A run reports what is wrong with the file; the map only looks at the nodes.
  ModelFile file(ModelFile::Findings::Silent);
  if (!file.Open(modelPath)) return std::nullopt;

  std::optional<MapRect> extent;
  TQS_Vertex node;
  while (file.Next(node)) {
    if (!IsFinite(node)) continue;
    if (!extent) extent = MapRect{node.GetX(), node.GetY(), node.GetX(), node.GetY()};
    Include(*extent, node.GetX(), node.GetY());
  }
  return extent;
}

}  // namespace tqs::cli
