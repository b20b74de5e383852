// The board map's readers of the bounding-box files and the model file.
#include "boardmap/board_inputs.h"

#include <cmath>
#include <string_view>

#include "text/diagnostics.h"
#include "tqsolver/board_files.h"

namespace tqs::cli {

namespace {

bool IsFinite(const std::array<double, 3>& p) { return std::isfinite(p[0]) && std::isfinite(p[1]); }

}  // namespace

std::optional<std::vector<MapPart>> ReadPartOutlines(const std::string& bboxPath) {
  const auto outlines = TQS_ReadPartOutlines(bboxPath);
  if (!outlines) return std::nullopt;

  std::vector<MapPart> parts;
  for (const TQS_PartOutline& outline : *outlines) {
    if (!outline.complete) {
      ReportWarning(bboxPath, outline.line,
                    "the part line ends before its four corner points; the part is not drawn");
      continue;
    }
    MapPart part;
    part.refdes = outline.refdes;
    part.partNumber = outline.partNumber;
    part.side = outline.side;
    bool finite = true;
    for (std::size_t i = 0; i < 4; ++i) {
      finite = finite && IsFinite(outline.corners[i]);
      part.corners[i] = {outline.corners[i][0], outline.corners[i][1]};
    }
    if (!finite) {
      ReportWarning(bboxPath, outline.line,
                    "a corner point of part " + part.refdes +
                        " is not a finite number; the part is not drawn");
      continue;
    }
    parts.push_back(std::move(part));
  }
  return parts;
}

std::optional<MapRect> ReadBoardLine(const std::string& simplifiedPath) {
  const auto board = TQS_ReadBoardLine(simplifiedPath);
  if (!board) return std::nullopt;
  if (board->extent) {
    return MapRect{board->extent->minX, board->extent->minY, board->extent->maxX,
                   board->extent->maxY};
  }
  ReportWarning(simplifiedPath, board->line,
                "the board line does not give MinX MinY MaxX MaxY (greater maxima) as its fifth "
                "to eighth words; the board outline is taken from the mesh nodes instead");
  return std::nullopt;
}

std::optional<MapRect> ReadNodeExtent(const std::string& modelPath) {
  const auto extent = TQS_ReadMeshExtent(modelPath);
  if (!extent) return std::nullopt;
  return MapRect{extent->minX, extent->minY, extent->maxX, extent->maxY};
}

}  // namespace tqs::cli
