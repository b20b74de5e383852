// Refining a board model by rewriting the one constant of its geometry that scales its mesh.
#include "layout/refined_model.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "layout/bbox_files.h"
#include "layout/ccx_deck.h"
#include "layout/replace_files.h"
#include "text/analysis_files.h"

namespace tqs::layout {

namespace {

namespace fs = std::filesystem;

// Refinement is a textual edit: ValueSpan finds the line with the constant, Number checks its
// value, and RefinedGeometry splices the product into a copy of the text. WriteRefinedModel holds
// five files in memory, passes only the geometry through that edit, and touches the target folder
// after every read and the edit have succeeded.
constexpr std::string_view kOpening = "DefineConstant[ refine = ";
constexpr std::string_view kClosing = " ];";

// Where the constant's value stands in the text: its offset and length.
std::optional<std::pair<std::size_t, std::size_t>> ValueSpan(std::string_view text) {
  // With no line break left, `end` is the text's size, so `at` becomes one more than the size and
  // the loop ends.
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string_view line = text.substr(at, end - at);
    // The whole line has to fit: an indented line, or one ending in a blank or '\r', is passed
    // over. The first line that fits wins.
    if (line.starts_with(kOpening) && line.ends_with(kClosing)) {
      // For "DefineConstant[ refine = 1 ];" the opening takes 25 of the 29 characters and the
      // closing 3, which leaves offset 25 and length 1.
      return std::pair{at + kOpening.size(), line.size() - kOpening.size() - kClosing.size()};
    }
    at = end + 1;
  }
  return std::nullopt;
}

std::optional<double> Number(std::string_view text) {
  double v = 0.0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The number must fill the span: "2x" stops from_chars early and is refused, as are zero,
  // negative and non-finite values, which cannot scale a mesh.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v <= 0) {
    return std::nullopt;
  }
  return v;
}

std::optional<std::string> ReadText(const fs::path& path) {
  // Binary mode keeps the line endings, so the files that are only copied stay the same byte for
  // byte.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  // An empty file gives an empty text and no failure: inserting nothing sets the fail bit of
  // `text`, not the bad bit of `in`.
  if (in.bad()) return std::nullopt;
  return text.str();
}

}  // namespace

std::optional<double> RefinementOf(std::string_view geometry) {
  const auto span = ValueSpan(geometry);
  return span ? Number(geometry.substr(span->first, span->second)) : std::nullopt;
}

std::optional<std::string> RefinedGeometry(std::string_view geometry, double factor) {
  const auto span = ValueSpan(geometry);
  const auto refine = RefinementOf(geometry);
  if (!span || !refine || !std::isfinite(factor) || factor <= 0) return std::nullopt;
  char digits[32];
  // Without a precision, to_chars writes the shortest digits that read back as the same double, so
  // refining the result again starts from the exact value: 1.5 times 2 gives "3".
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, *refine * factor);
  if (ec != std::errc()) return std::nullopt;
  std::string text(geometry);
  text.replace(span->first, span->second, std::string(digits, end));
  return text;
}

bool WriteRefinedModel(const fs::path& from, const fs::path& to, double factor,
                       std::string& error) {
  std::vector<FileText> files;
  for (const std::string_view name :
       {kGeometryFile, kDeckFile, files::kBBox, files::kSimplifiedBBox, kPartBodiesFile}) {
    const fs::path path = from / name;
    auto text = ReadText(path);
    if (!text) {
      error = path.string() + ": cannot be read" +
              (name == kGeometryFile || name == kDeckFile
                   ? "; write the board model with tqs model first"
                   : "");
      return false;
    }
    if (name == kGeometryFile) {
      text = RefinedGeometry(*text, factor);
      if (!text) {
        error = path.string() +
                ": holds no refine constant of tqs model; write the board model again with tqs "
                "model";
        return false;
      }
    }
    files.push_back({to / name, std::move(*text)});
  }
  std::error_code ec;
  fs::create_directories(to, ec);
  if (ec) {
    error = to.string() + ": cannot be made: " + ec.message();
    return false;
  }
  return ReplaceFiles(files, error);
}

}  // namespace tqs::layout
