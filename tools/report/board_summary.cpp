// Reading the board and mesh facts of the report's summary page.
#include "report/board_summary.h"

#include <set>
#include <string_view>

#include "text/analysis_files.h"
#include "text/deck_keywords.h"
#include "text/files.h"
#include "text/model_groups.h"
#include "tqsolver/board_files.h"
#include "tqsolver/model_file.h"

namespace tqs::cli {

namespace {

using files::kBoardDeck;
constexpr std::string_view kMesh = files::kBoardMesh;

void ReadBoardLine(const std::string& path, BoardSummary& s) {
  const auto board = TQS_ReadBoardLine(path);
  if (!board) return;
  if (board->name != "-") s.name = board->name;
  if (board->extent) {
    s.width = board->extent->maxX - board->extent->minX;
    s.length = board->extent->maxY - board->extent->minY;
  }
  s.thickness = board->thickness;
}

// The deck's heading "Board model: 10 parts, 4 supports, 8 modes" and the board's section.
void ReadModelDeck(const std::string& path, BoardSummary& s) {
  std::string error;
  const auto model = deck::ReadDeck(path, error, {.includes = false, .nodes = false});
  if (!model) return;
  if (model->heading) {
    if (const auto supports = deck::HeadingSupports(*model->heading)) s.supports = *supports;
  }
  for (const deck::SolidSection& section : model->sections) {
    if (section.elementSet != groups::kBoard) continue;
    // The board file's material as the deck names it, without the prefix of its namespace.
    s.material = section.material;
    if (s.material.starts_with(groups::kMaterialPrefix)) {
      s.material.erase(0, groups::kMaterialPrefix.size());
    }
  }
}

// The solid elements of the kept mesh and their types.
void ReadMesh(const std::string& path, BoardSummary& s) {
  std::string error;
  const auto mesh = deck::ReadDeck(path, error, {.includes = false, .nodes = false});
  if (!mesh || mesh->elementBlocks.empty()) return;
  long long elements = 0;
  std::set<std::string> types;
  for (const deck::ElementBlock& block : mesh->elementBlocks) {
    elements += static_cast<long long>(block.elements.size());
    types.insert(block.type);
  }
  s.elements = elements;
  for (const std::string& type : types) s.elementType += (s.elementType.empty() ? "" : ", ") + type;
}

}  // namespace

BoardSummary ReadBoardSummary(const std::string& dir, const std::string& simplifiedBBoxFile,
                              const std::string& modelFile) {
  BoardSummary s;
  ReadBoardLine(simplifiedBBoxFile, s);
  s.nodes = TQS_ReadModelNodeCount(modelFile);
  ReadModelDeck(JoinPath(dir, kBoardDeck), s);
  ReadMesh(JoinPath(dir, kMesh), s);
  return s;
}

}  // namespace tqs::cli
