// Reading the board and mesh facts of the report's summary page.
#include "report/board_summary.h"

#include <cmath>
#include <set>
#include <string_view>

#include "text/analysis_files.h"
#include "text/files.h"
#include "text/line_reader.h"
#include "text/model_groups.h"
#include "text/text_scanner.h"
#include "tqsolver/board_files.h"

namespace tqs::cli {

namespace {

using files::kBoardDeck;
constexpr std::string_view kMesh = files::kBoardMesh;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// The value of `key=` in a keyword line such as "*SOLID SECTION, ELSET=BOARD, MATERIAL=FR4".
std::string KeywordValue(std::string_view line, std::string_view key) {
  for (std::size_t at = 0; at + key.size() <= line.size(); ++at) {
    if (!StartsWithNoCase(line.substr(at), key)) continue;
    std::string_view value = line.substr(at + key.size());
    value = value.substr(0, value.find(','));
    while (!value.empty() && (value.back() == ' ' || value.back() == '\r')) value.remove_suffix(1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    return std::string(value);
  }
  return {};
}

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

void ReadNodeCount(const std::string& path, BoardSummary& s) {
  LineReader reader;
  if (!reader.Open(path)) return;
  std::string_view line;
  if (reader.Next(line) != LineReader::Status::Line) return;
  TextScanner in(line);
  if (const auto count = in.Double(); count && *count >= 0 && *count == std::floor(*count)) {
    s.nodes = static_cast<long long>(*count);
  }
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
      if (const auto at = line.find(" parts, "); at != std::string_view::npos) {
        TextScanner in(line.substr(at + 8));
        if (const auto n = in.Int(); n && in.Word() == "supports,") s.supports = *n;
      }
    }
    if (StartsWithNoCase(line, "*HEADING")) heading = true;
    if (StartsWithNoCase(line, "*SOLID SECTION") &&
        KeywordValue(line, "ELSET=") == groups::kBoard) {
      // The board file's material as the deck names it, without the prefix of its namespace.
      s.material = KeywordValue(line, "MATERIAL=");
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
    if (line.starts_with("**")) continue;
    if (line.starts_with("*")) {
      inElements = StartsWithNoCase(line, "*ELEMENT");
      if (inElements) types.insert(KeywordValue(line, "TYPE="));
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
  ReadNodeCount(modelFile, s);
  ReadDeck(JoinPath(dir, kBoardDeck), s);
  ReadMesh(JoinPath(dir, kMesh), s);
  return s;
}

}  // namespace tqs::cli
