// Reading the board and mesh facts of the report's summary page.
#include "report/board_summary.h"

#include <set>
#include <string_view>

#include "text/analysis_files.h"
#include "text/deck_keywords.h"
#include "text/files.h"
#include "text/line_reader.h"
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
void ReadDeck(const std::string& path, BoardSummary& s) {
  LineReader reader;
  if (!reader.Open(path)) return;
  std::string_view line;
  bool heading = false;
  while (reader.Next(line) == LineReader::Status::Line) {
    if (heading) {
      heading = false;
      if (const auto supports = deck::HeadingSupports(line)) s.supports = *supports;
    }
    if (deck::IsKeyword(line, deck::kHeading)) heading = true;
    if (deck::IsKeyword(line, deck::kSolidSection) &&
        deck::OptionValue(line, deck::kElementSetOption) == groups::kBoard) {
      // The board file's material as the deck names it, without the prefix of its namespace.
      s.material = deck::OptionValue(line, deck::kMaterialOption);
      if (s.material.starts_with(groups::kMaterialPrefix)) {
        s.material.erase(0, groups::kMaterialPrefix.size());
      }
    }
  }
}

// The element lines of every *ELEMENT block; a line that ends in a comma goes on in the next.
void ReadMesh(const std::string& path, BoardSummary& s) {
  LineReader reader;
  if (!reader.Open(path)) return;
  std::string_view line;
  long long elements = 0;
  std::set<std::string> types;
  bool inElements = false, continued = false;
  while (reader.Next(line) == LineReader::Status::Line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.starts_with(deck::kComment)) continue;
    if (line.starts_with("*")) {
      inElements = deck::IsKeyword(line, deck::kElement);
      if (inElements) types.insert(deck::OptionValue(line, deck::kTypeOption));
      continued = false;
      continue;
    }
    if (!inElements || line.empty()) continue;
    if (!continued) ++elements;
    continued = line.back() == ',';
  }
  if (reader.Failed() || types.empty()) return;
  s.elements = elements;
  for (const std::string& type : types) s.elementType += (s.elementType.empty() ? "" : ", ") + type;
}

}  // namespace

BoardSummary ReadBoardSummary(const std::string& dir, const std::string& simplifiedBBoxFile,
                              const std::string& modelFile) {
  BoardSummary s;
  ReadBoardLine(simplifiedBBoxFile, s);
  s.nodes = TQS_ReadModelNodeCount(modelFile);
  ReadDeck(JoinPath(dir, kBoardDeck), s);
  ReadMesh(JoinPath(dir, kMesh), s);
  return s;
}

}  // namespace tqs::cli
