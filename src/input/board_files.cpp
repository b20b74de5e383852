// The board description of an analysis directory for tools: the part lines of a bounding-box
// file read by the component reader of a run, and the extent of the mesh nodes.
#include "tqsolver/board_files.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <memory>
#include <sstream>
#include <string_view>

#include "geometry/component.h"
#include "geometry/point.h"
#include "input/model_file.h"
#include "text/line_reader.h"
#include "text/text_scanner.h"
#include "tqsolver/mode_shapes.h"

// Reads a board's parts, board line and mesh nodes out of their files into plain structs, and
// writes a board line back as text. Each reader opens its own file and shares no state with the
// others, so they can be called in any order. Part and board lines pass through a line reader and
// then a word scanner, while nodes come one at a time from the model file. A file that cannot be
// opened gives an empty optional; only the part reader also says why, through its error argument.
std::optional<std::vector<TQS_PartOutline>> TQS_ReadPartOutlines(const std::string& bboxFile,
                                                                 TQS_FileError* error) {
  tqs::LineReader reader;
  const auto failed = [&](std::string what) {
    // The caller may pass null when it needs no reason.
    if (error != nullptr) *error = {bboxFile, reader.LineNumber(), what + reader.Failure()};
    return std::nullopt;
  };
  if (!reader.Open(bboxFile)) return failed("cannot open the bounding-box file: ");

  std::vector<TQS_PartOutline> parts;
  std::string_view line;
  while (reader.Next(line) == tqs::LineReader::Status::Line) {
    if (line.empty() || tqs::IsComment(line)) continue;
    // A component carries a record for every mode: too large to keep many on the stack.
    const auto component = std::make_unique<TQS_Component>();
    tqs::TextScanner in(line);
    TQS_PartOutline part;
    // A line that runs short still yields an outline, marked by this flag.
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
  // The end of the loop may also mean a broken read; the parts gathered so far are then dropped,
  // not returned as a full list.
  if (reader.Failed()) return failed("cannot read the bounding-box file to its end: ");
  return parts;
}

namespace {

constexpr std::string_view kBoardLineStart = "board";
constexpr std::string_view kBoardLineWord = "board_outline";

}  // namespace

// The first line with the board prefix decides. Extent and thickness are judged separately, so
// either may be empty in the result.
std::optional<TQS_BoardLine> TQS_ReadBoardLine(const std::string& simplifiedFile) {
  tqs::LineReader reader;
  if (!reader.Open(simplifiedFile)) return std::nullopt;
  std::string_view line;
  while (reader.Next(line) == tqs::LineReader::Status::Line) {
    if (!line.starts_with(kBoardLineStart)) continue;
    TQS_BoardLine board;
    board.line = reader.LineNumber();
    tqs::TextScanner in(line);
    // The numbers start at the fifth word: "board_outline main - - 0 0 100 80 1.6" gives the
    // extent 0, 0, 100, 80 and the thickness 1.6.
    static_cast<void>(in.Word());
    if (const auto name = in.Word()) board.name = std::string(*name);
    in.SkipWords(2);
    const auto minX = in.Double();
    const auto minY = in.Double();
    const auto maxX = in.Double();
    const auto maxY = in.Double();
    if (minX && minY && maxX && maxY && std::isfinite(*minX) && std::isfinite(*minY) &&
        std::isfinite(*maxX) && std::isfinite(*maxY) && *maxX > *minX && *maxY > *minY) {
      board.extent = TQS_MeshExtent{*minX, *minY, *maxX, *maxY};
    }
    if (const auto thickness = in.Double();
        thickness && std::isfinite(*thickness) && *thickness > 0.0) {
      board.thickness = *thickness;
    }
    return board;
  }
  return std::nullopt;
}

// Keeps the word order that TQS_ReadBoardLine expects. A missing thickness is written as 0, which
// reads back as missing.
std::string TQS_BoardLineText(const TQS_BoardLine& board) {
  std::ostringstream out;
  // The global locale could bring a decimal comma or digit grouping into the numbers.
  out.imbue(std::locale::classic());
  const TQS_MeshExtent extent = board.extent.value_or(TQS_MeshExtent{});
  out << kBoardLineWord << ' ' << board.name << " - - " << extent.minX << ' ' << extent.minY << ' '
      << extent.maxX << ' ' << extent.maxY << ' ' << board.thickness.value_or(0.0) << " -\n";
  return out.str();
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
    // A NaN in the first node would stay in the box, since every comparison with it is false.
    if (!std::isfinite(x) || !std::isfinite(y)) continue;
    // Seeding from a node keeps the origin out: (3, 4) and (5, 1) give 3, 1, 5, 4.
    if (!extent) extent = TQS_MeshExtent{x, y, x, y};
    extent->minX = std::min(extent->minX, x);
    extent->maxX = std::max(extent->maxX, x);
    extent->minY = std::min(extent->minY, y);
    extent->maxY = std::max(extent->maxY, y);
  }
  return extent;
}

// Non-finite nodes are kept here, unlike in the extent, and a file without nodes gives an empty
// vector.
std::optional<std::vector<TQS_NodePosition>> TQS_ReadMeshNodes(const std::string& modelFile) {
  tqs::ModelFile file(tqs::ModelFile::Findings::Silent);
  if (!file.Open(modelFile)) return std::nullopt;
  std::vector<TQS_NodePosition> nodes;
  TQS_Vertex node;
  while (file.Next(node)) nodes.push_back({node.GetID(), node.GetX(), node.GetY(), node.GetZ()});
  return nodes;
}
