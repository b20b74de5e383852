// The element sets of a CalculiX deck read for the parts their nodes belong to.
#include "ccx/deck_node_parts.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>

#include "text/deck_keywords.h"
#include "text/model_groups.h"

namespace tqs::cli {

namespace {

namespace fs = std::filesystem;

std::string Upper(std::string_view text) {
  std::string u(text);
  for (char& c : u) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return u;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool HasWord(std::string_view keywordLine, std::string_view word) {
  const std::string upper = Upper(keywordLine);
  std::size_t from = 0;
  while (from < upper.size()) {
    const std::size_t to = std::min(upper.find(',', from), upper.size());
    if (Trim(std::string_view(upper).substr(from, to - from)) == word) return true;
    from = to + 1;
  }
  return false;
}

// The comma-separated fields of a data line.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  while (from <= line.size()) {
    const std::size_t to = std::min(line.find(',', from), line.size());
    const std::string_view f = Trim(line.substr(from, to - from));
    if (!f.empty()) fields.push_back(f);
    from = to + 1;
  }
  return fields;
}

std::optional<long> Number(std::string_view field) {
  long v = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return v;
}

struct Deck {
  std::unordered_map<long, std::vector<long>> elementNodes;
  // Upper-case set name to its elements and to the sets it names.
  std::map<std::string, std::vector<long>> setElements;
  std::map<std::string, std::vector<std::string>> setSets;
};

class DeckReader {
 public:
  explicit DeckReader(Deck& deck) : deck_(deck) {}

  bool Read(const fs::path& path, std::string& error, int depth = 0) {
    if (depth > 16) {
      error = path.string() + ": *INCLUDE nests more than 16 files deep";
      return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = path.string() + ": cannot be opened for reading";
      return false;
    }
    enum class Section { None, Elements, Set, GeneratedSet } section = Section::None;
    std::string set;
    long element = 0;  // the element whose node list goes on on the next line
    long number = 0;
    const auto fail = [&](const std::string& what) {
      error = path.string() + ":" + std::to_string(number) + ": " + what;
      return false;
    };
    for (std::string text; std::getline(in, text);) {
      ++number;
      const std::string_view line = Trim(text);
      if (line.empty() || line.starts_with("**")) continue;
      if (line.front() == '*') {
        element = 0;
        const std::string keyword = Upper(Trim(line.substr(0, line.find(','))));
        section = Section::None;
        if (keyword == "*INCLUDE") {
          const std::string input = deck::OptionValue(line, "INPUT");
          if (input.empty()) return fail("*INCLUDE names no INPUT file");
          if (!Read(path.parent_path() / input, error, depth + 1)) return false;
        } else if (keyword == "*ELEMENT") {
          section = Section::Elements;
          set = Upper(deck::OptionValue(line, "ELSET"));
        } else if (keyword == "*ELSET") {
          set = Upper(deck::OptionValue(line, "ELSET"));
          if (set.empty()) return fail("*ELSET names no ELSET");
          section = HasWord(line, "GENERATE") ? Section::GeneratedSet : Section::Set;
        }
        continue;
      }
      const std::vector<std::string_view> fields = Fields(line);
      switch (section) {
        case Section::Elements: {
          std::size_t first = 0;
          if (element == 0) {
            const auto id = fields.empty() ? std::nullopt : Number(fields[0]);
            if (!id) return fail("an element line does not begin with an element number");
            element = *id;
            if (!set.empty()) deck_.setElements[set].push_back(element);
            first = 1;
          }
          auto& nodes = deck_.elementNodes[element];
          for (std::size_t i = first; i < fields.size(); ++i) {
            const auto node = Number(fields[i]);
            if (!node) return fail("an element's node is not a number");
            nodes.push_back(*node);
          }
          // A line that ends with a comma goes on on the next.
          if (line.back() != ',') element = 0;
          break;
        }
        case Section::Set:
          for (const std::string_view f : fields) {
            if (const auto id = Number(f)) {
              deck_.setElements[set].push_back(*id);
            } else {
              deck_.setSets[set].push_back(Upper(f));
            }
          }
          break;
        case Section::GeneratedSet: {
          if (fields.size() < 2) return fail("a generated set line needs a first and a last");
          const auto from = Number(fields[0]), to = Number(fields[1]);
          const auto step = fields.size() > 2 ? Number(fields[2]) : std::optional<long>(1);
          if (!from || !to || !step || *step <= 0)
            return fail("a generated set line is not numbers");
          for (long id = *from; id <= *to; id += *step) deck_.setElements[set].push_back(id);
          break;
        }
        case Section::None:
          break;
      }
    }
    return true;
  }

 private:
  Deck& deck_;
};

// The elements of a set with those of the sets it names.
void Collect(const Deck& deck, const std::string& set, std::set<std::string>& seen,
             std::vector<long>& elements) {
  if (!seen.insert(set).second) return;
  if (const auto it = deck.setElements.find(set); it != deck.setElements.end())
    elements.insert(elements.end(), it->second.begin(), it->second.end());
  if (const auto it = deck.setSets.find(set); it != deck.setSets.end()) {
    for (const std::string& inner : it->second) Collect(deck, inner, seen, elements);
  }
}

}  // namespace

std::optional<std::vector<TQS_NodePart>> NodePartsFromDeck(
    const std::string& deckPath, const std::vector<std::string>& designators, std::string& error) {
  Deck deck;
  if (!DeckReader(deck).Read(deckPath, error)) return std::nullopt;
  std::map<long, std::size_t> owner;  // node → position in `designators`
  for (std::size_t part = 0; part < designators.size(); ++part) {
    for (const std::string& set : {Upper(groups::PartGroup(designators[part])),
                                   Upper(groups::LeadsGroup(designators[part]))}) {
      std::set<std::string> seen;
      std::vector<long> elements;
      Collect(deck, set, seen, elements);
      for (const long e : elements) {
        const auto it = deck.elementNodes.find(e);
        if (it == deck.elementNodes.end()) continue;
        for (const long node : it->second) owner.emplace(node, part);
      }
    }
  }
  std::vector<TQS_NodePart> nodes;
  nodes.reserve(owner.size());
  for (const auto& [node, part] : owner) {
    if (node > 0 && node <= std::numeric_limits<int>::max())
      nodes.push_back({static_cast<int>(node), designators[part]});
  }
  return nodes;
}

}  // namespace tqs::cli
