// The CalculiX input deck: the keyword lines of the board model's deck (board.inp) and of the mesh
// it includes (mesh.inp), and the one reader of a deck's blocks. One home for their spellings,
// for tqs model's deck writer, the mesh converter, the mesh's masses, the importer's node parts
// and the report's summary of a board model.
//
//   *HEADING
//   Board model: 10 parts, 4 supports, 8 modes
//   *MATERIAL, NAME=MAT_FR4
//   *SOLID SECTION, ELSET=BOARD, MATERIAL=MAT_FR4
//   *ELEMENT, TYPE=C3D8I, ELSET=BOARD
//
// The solver reads keywords and option names without regard to case, and so does the reader.
#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/text_scanner.h"

namespace tqs::deck {

inline constexpr std::string_view kComment = "**";
inline constexpr std::string_view kHeading = "*HEADING";
inline constexpr std::string_view kMaterial = "*MATERIAL";
inline constexpr std::string_view kSolidSection = "*SOLID SECTION";
inline constexpr std::string_view kElement = "*ELEMENT";
inline constexpr std::string_view kDensity = "*DENSITY";
inline constexpr std::string_view kBoundary = "*BOUNDARY";
inline constexpr std::string_view kNode = "*NODE";
inline constexpr std::string_view kElementSet = "*ELSET";
inline constexpr std::string_view kNodeSet = "*NSET";
inline constexpr std::string_view kInclude = "*INCLUDE";
inline constexpr std::string_view kNameOption = "NAME";
inline constexpr std::string_view kElementSetOption = "ELSET";
inline constexpr std::string_view kNodeSetOption = "NSET";
inline constexpr std::string_view kMaterialOption = "MATERIAL";
inline constexpr std::string_view kTypeOption = "TYPE";
inline constexpr std::string_view kInputOption = "INPUT";
// The word of a set's keyword line whose data lines give first, last and step.
inline constexpr std::string_view kGenerate = "GENERATE";

// The line after *HEADING: "Board model: P parts, S supports, M modes".
inline constexpr std::string_view kHeadingParts = "Board model: ";
inline constexpr std::string_view kHeadingSupports = " parts, ";
inline constexpr std::string_view kHeadingModes = " supports, ";

inline std::string HeadingLines(std::size_t parts, std::size_t supports, int modes) {
  return std::string(kHeading) + '\n' + std::string(kHeadingParts) + std::to_string(parts) +
         std::string(kHeadingSupports) + std::to_string(supports) + std::string(kHeadingModes) +
         std::to_string(modes) + " modes\n";
}
inline std::string MaterialLine(std::string_view name) {
  return std::string(kMaterial) + ", " + std::string(kNameOption) + '=' + std::string(name) + '\n';
}
inline std::string SolidSectionLine(std::string_view elementSet, std::string_view material) {
  return std::string(kSolidSection) + ", " + std::string(kElementSetOption) + '=' +
         std::string(elementSet) + ", " + std::string(kMaterialOption) + '=' +
         std::string(material) + '\n';
}
inline std::string ElementLine(std::string_view type, std::string_view elementSet) {
  return std::string(kElement) + ", " + std::string(kTypeOption) + '=' + std::string(type) + ", " +
         std::string(kElementSetOption) + '=' + std::string(elementSet) + '\n';
}

namespace detail {
inline char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
inline char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  }
  return true;
}
inline bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
inline std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && Blank(text.back())) text.remove_suffix(1);
  while (!text.empty() && Blank(text.front())) text.remove_prefix(1);
  return text;
}
}  // namespace detail

// Whether `line` is a keyword line of `keyword` ("*solid section, ..." is "*SOLID SECTION");
// a comment line ("**") is none.
inline bool IsKeyword(std::string_view line, std::string_view keyword) {
  return !line.starts_with(kComment) && detail::StartsWithNoCase(line, keyword);
}

// The value of the option `name` of a keyword line ("BOARD" for ELSET in
// "*SOLID SECTION, ELSET=BOARD, MATERIAL=MAT_FR4"), without the blanks round it; empty when the
// line has no such option.
inline std::string OptionValue(std::string_view line, std::string_view name) {
  for (std::size_t comma = line.find(','); comma != std::string_view::npos;
       comma = line.find(',', comma + 1)) {
    std::string_view option = detail::Trimmed(line.substr(comma + 1));
    option = option.substr(0, option.find(','));
    const std::size_t equals = option.find('=');
    if (equals == std::string_view::npos) continue;
    const std::string_view key = detail::Trimmed(option.substr(0, equals));
    if (key.size() == name.size() && detail::StartsWithNoCase(key, name)) {
      return std::string(detail::Trimmed(option.substr(equals + 1)));
    }
  }
  return {};
}

// The number of supports of the line after *HEADING, when it reads as the board model's heading.
inline std::optional<int> HeadingSupports(std::string_view line) {
  const std::size_t at = line.find(kHeadingSupports);
  if (at == std::string_view::npos) return std::nullopt;
  TextScanner in(line.substr(at + kHeadingSupports.size()));
  const auto supports = in.Int();
  if (!supports || in.Word() != detail::Trimmed(kHeadingModes)) return std::nullopt;
  return supports;
}

// What a deck holds, as the tools read it back. Names (of materials, sets) keep the deck's
// spelling and are looked up without regard to case, as the solver does; they sort as their
// upper-case forms do.
struct NoCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};
template <typename T>
using NoCaseMap = std::map<std::string, T, NoCaseLess>;

struct Element {
  long id = 0;
  std::vector<long> nodes;
  long line = 0;  // where its record starts
};
// One *ELEMENT block: its TYPE, its ELSET (empty when it names none) and its elements.
struct ElementBlock {
  std::string type, elementSet;
  long line = 0;  // of the keyword line
  std::string file;
  std::vector<Element> elements;
};
// An *ELSET or *NSET: its numbers in the deck's order, and the names of the sets it takes in.
struct Set {
  std::vector<long> members;
  std::vector<std::string> sets;
};
struct SolidSection {
  std::string elementSet, material;
  long line = 0;  // of the keyword line
};
// A *BOUNDARY line: a node set (or a node number, as written) held in freedoms first to last.
struct Boundary {
  std::string nodes;
  int first = 0, last = 0;
};

struct Deck {
  // The first line after *HEADING (the board model's "Board model: P parts, S supports, M modes").
  std::optional<std::string> heading;
  // The *DENSITY of each *MATERIAL that gives one.
  NoCaseMap<double> densities;
  std::vector<SolidSection> sections;
  std::vector<Boundary> boundaries;
  std::unordered_map<long, std::array<double, 3>> nodes;
  std::vector<ElementBlock> elementBlocks;
  // The *ELSET sets, with the elements of the *ELEMENT blocks that name an ELSET; the *NSET sets.
  NoCaseMap<Set> elementSets, nodeSets;
};

struct DeckReading {
  // Whether the files that *INCLUDE lines name (relative to the file that names them) are read
  // in their place.
  bool includes = false;
  // Whether the *NODE blocks' coordinates are read (a deck's largest part).
  bool nodes = true;
};

// Reads the deck at `path`, without changing anything. Keywords and option names are read
// without regard to case; an element's record goes on in the next line when its line ends with
// a comma; the data of other keywords is skipped. Empty, with `error` as "FILE:LINE: what" (or
// "FILE: cannot be opened for reading"), when a file cannot be read or a data line the deck's
// readers need cannot be.
std::optional<Deck> ReadDeck(const std::string& path, std::string& error, DeckReading how = {});

}  // namespace tqs::deck
