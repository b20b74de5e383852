// The one reader of a CalculiX deck's blocks: what the tools read back of the board model's deck,
// of the mesh it includes and of a deck an importer is given.
#include "text/deck_keywords.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>

namespace tqs::deck {

// Reads a CalculiX deck line by line into one Deck. ReadDeck starts a Reader on the top file; its
// Read sorts each line into keyword or data, Keyword chooses the block that follows, and Data
// parses the lines under it by that block. An included file goes through Read again, one level
// deeper, into the same Deck. Each file has its own position and block, while the current material
// is shared between files. The first failure writes the error text and ends the whole reading.
// This ordering makes names that differ only in case one key.
bool NoCaseLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return detail::Upper(x) < detail::Upper(y);
  });
}

namespace {

namespace fs = std::filesystem;

// The solver nests its *INCLUDE files no deeper; a deck that includes itself stops here.
constexpr int kMaxIncludeDepth = 16;

std::string Upper(std::string_view text) {
  std::string u(text);
  for (char& c : u) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return u;
}

// The comma-separated fields of a line, without their blanks; empty fields are dropped.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t from = 0;
  while (from <= line.size()) {
    const std::size_t to = std::min(line.find(',', from), line.size());
    const std::string_view f = detail::Trimmed(line.substr(from, to - from));
    if (!f.empty()) fields.push_back(f);
    from = to + 1;
  }
  return fields;
}

// Succeeds only when the number takes up the entire field: "12" gives 12, while "12.5", "12a" and
// a number too large for a long give nothing. Callers use the empty result to tell a name from a
// number.
std::optional<long> Whole(std::string_view field) {
  long v = 0;
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  if (ec != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return v;
}

// Compares whole fields, so GENERATE is found in "*NSET, NSET=A, GENERATE" but not inside a set
// name such as "NSET=GENERATED".
bool HasWord(std::string_view keywordLine, std::string_view word) {
  for (const std::string_view field : Fields(keywordLine)) {
    if (field.size() == word.size() && detail::StartsWithNoCase(field, word)) return true;
  }
  return false;
}

class Reader {
 public:
  Reader(Deck& deck, std::string& error, DeckReading how) : deck_(deck), error_(error), how_(how) {}

  // Calls itself through Keyword for an included file, so the including file stays open and
  // resumes at its next line. The top file has depth 0, so depth 16 is still read and 17 is
  // refused before the file is opened.
  bool Read(const fs::path& path, int depth) {
    if (depth > kMaxIncludeDepth) {
      error_ = path.string() + ": " + std::string(kInclude) + " nests more than " +
               std::to_string(kMaxIncludeDepth) + " files deep";
      return false;
    }
    // In binary mode a line may end in a carriage return; Trimmed takes it off along with the
    // blanks.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error_ = path.string() + ": cannot be opened for reading";
      return false;
    }
    File file{path.string()};
    for (std::string text; std::getline(in, text);) {
      ++file.number;
      const std::string_view line = detail::Trimmed(text);
      // Blank and comment lines are skipped before the block sees them, so they neither end a
      // block nor break an element's record that continues below them.
      if (line.empty() || line.starts_with(kComment)) continue;
      if (line.front() == '*') {
        if (!Keyword(file, line, path, depth)) return false;
      } else if (!Data(file, line)) {
        return false;
      }
    }
    // The loop ends at the end of the file and on a read error alike; only bad() tells them apart,
    // and without it a truncated deck would pass as complete.
    if (in.bad()) {
      error_ = path.string() + ": cannot be read to its end";
      return false;
    }
    return true;
  }

 private:
  // What the data lines after the last keyword mean. None skips them, which covers both keywords
  // the reader doesn't know and blocks whose one needed line has been read.
  enum class Block { None, Heading, Density, Boundary, Nodes, Elements, Set, GeneratedSet };

  // Where the reading of one file stands.
  struct File {
    std::string path;
    long number = 0;
    Block block = Block::None;
    // Points into one of the deck's maps, whose entries keep their address while other sets are
    // added.
    Set* set = nullptr;          // of a set's block
    Set* nodeSet = nullptr;      // that a *NODE block's nodes go into
    // Points into the vector of the last element block. It stays valid because a new element is
    // added only while this is null.
    Element* element = nullptr;  // whose record goes on on the next line
  };

  bool Fail(const File& file, const std::string& what) {
    error_ = file.path + ":" + std::to_string(file.number) + ": " + what;
    return false;
  }

  // The text up to the first comma must match a keyword in full, so "*NODE PRINT" is not taken for
  // "*NODE" and its data is skipped.
  bool Keyword(File& file, std::string_view line, const fs::path& path, int depth) {
    const std::string keyword = Upper(detail::Trimmed(line.substr(0, line.find(','))));
    // Cleared before the keyword is looked at, so an unknown one can't have its data read as the
    // previous block's, and a trailing comma on the last element line doesn't carry over into a
    // later block.
    file.block = Block::None;
    file.element = nullptr;
    file.nodeSet = nullptr;
    if (keyword == kHeading) {
      file.block = Block::Heading;
    } else if (keyword == kMaterial) {
      material_ = OptionValue(line, kNameOption);
    } else if (keyword == kDensity) {
      file.block = Block::Density;
    } else if (keyword == kSolidSection) {
      deck_.sections.push_back(
          {OptionValue(line, kElementSetOption), OptionValue(line, kMaterialOption), file.number});
    } else if (keyword == kBoundary) {
      file.block = Block::Boundary;
    } else if (keyword == kNode) {
      // Without coordinates wanted, the block is skipped whole and its NSET gets no members from
      // it; *NSET blocks are still read.
      file.block = how_.nodes ? Block::Nodes : Block::None;
      if (const std::string set = OptionValue(line, kNodeSetOption); !set.empty() && how_.nodes) {
        file.nodeSet = &deck_.nodeSets[set];
      }
    } else if (keyword == kElement) {
      file.block = Block::Elements;
      deck_.elementBlocks.push_back({OptionValue(line, kTypeOption),
                                     OptionValue(line, kElementSetOption),
                                     file.number,
                                     file.path,
                                     {}});
      const std::string& set = deck_.elementBlocks.back().elementSet;
      // Elements also join the set their block names. Several blocks with the same ELSET, in
      // whatever case, add to one set.
      file.set = set.empty() ? nullptr : &deck_.elementSets[set];
    } else if (keyword == kElementSet || keyword == kNodeSet) {
      const bool elements = keyword == kElementSet;
      const std::string_view option = elements ? kElementSetOption : kNodeSetOption;
      const std::string set = OptionValue(line, option);
      if (set.empty()) return Fail(file, keyword + " names no " + std::string(option));
      // A set named again is continued, not replaced, and a number given twice is kept twice.
      file.set = &(elements ? deck_.elementSets : deck_.nodeSets)[set];
      file.block = HasWord(line, kGenerate) ? Block::GeneratedSet : Block::Set;
    } else if (keyword == kInclude && how_.includes) {
      const std::string input = OptionValue(line, kInputOption);
      if (input.empty()) {
        return Fail(file,
                    std::string(kInclude) + " names no " + std::string(kInputOption) + " file");
      }
      // The path is taken relative to the including file's directory; an absolute one stands as it
      // is. The block is already None here, so data lines after the *INCLUDE line are skipped.
      return Read(path.parent_path() / input, depth + 1);
    }
    return true;
  }

  bool Data(File& file, std::string_view line) {
    switch (file.block) {
      case Block::Heading:
        // The first heading read wins, also over those of included files.
        if (!deck_.heading) deck_.heading = std::string(line);
        file.block = Block::None;
        return true;
      case Block::Density: {
        // The first line's first field; further lines are the density at other temperatures.
        const std::vector<std::string_view> fields = Fields(line);
        const auto rho = fields.empty() ? std::nullopt : ParseWholeDouble(fields[0]);
        if (!rho) return Fail(file, "the density of material " + material_ + " is not a number");
        // A later density for the same material replaces the earlier one.
        deck_.densities.insert_or_assign(material_, *rho);
        file.block = Block::None;
        return true;
      }
      case Block::Boundary: {
        // A line whose freedoms are not numbers holds no freedom the readers count.
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.size() < 2) return true;
        const auto first = Whole(fields[1]);
        // With no third field a single freedom is held: "BASE, 2" gives 2 to 2, and "BASE, 1, 3"
        // gives 1 to 3.
        const auto last = fields.size() > 2 ? Whole(fields[2]) : first;
        if (first && last) {
          deck_.boundaries.push_back(
              {std::string(fields[0]), static_cast<int>(*first), static_cast<int>(*last)});
        }
        return true;
      }
      case Block::Nodes:
        return Node(file, line);
      case Block::Elements:
        return ElementRecord(file, line);
      case Block::Set:
        for (const std::string_view f : Fields(line)) {
          if (const auto id = Whole(f)) {
            file.set->members.push_back(*id);
          } else {
            // A field that is not a number is kept as the name of another set; its members are not
            // looked up here, so that set may come later in the deck.
            file.set->sets.emplace_back(f);
          }
        }
        return true;
      case Block::GeneratedSet: {
        const std::vector<std::string_view> fields = Fields(line);
        if (fields.size() < 2) return Fail(file, "a generated set line needs a first and a last");
        const auto from = Whole(fields[0]), to = Whole(fields[1]);
        const auto step = fields.size() > 2 ? Whole(fields[2]) : std::optional<long>(1);
        // A step of zero or less is refused because the loop below would not advance to its end.
        if (!from || !to || !step || *step <= 0) {
          return Fail(file, "a generated set line is not numbers");
        }
        // "1, 9, 4" adds 1, 5 and 9. The last number is included only when a step lands on it, and
        // a first above the last adds nothing.
        for (long id = *from; id <= *to; id += *step) file.set->members.push_back(id);
        return true;
      }
      case Block::None:
        return true;
    }
    return true;
  }

  // "id, x, y, z"; a coordinate the line leaves out is 0, as the solver takes it.
  bool Node(File& file, std::string_view line) {
    const std::vector<std::string_view> fields = Fields(line);
    const auto id = fields.empty() ? std::nullopt : Whole(fields[0]);
    if (!id) return Fail(file, "a node line does not begin with a node number");
    std::array<double, 3> x{};
    // Fields after the third coordinate are ignored; "7, 1.5" puts node 7 at 1.5, 0, 0.
    for (std::size_t i = 1; i < fields.size() && i <= x.size(); ++i) {
      const auto v = ParseWholeDouble(fields[i]);
      if (!v) return Fail(file, "a coordinate of node " + std::to_string(*id) + " is not a number");
      x[i - 1] = *v;
    }
    // A node number given again takes the later coordinates.
    deck_.nodes[*id] = x;
    if (file.nodeSet) file.nodeSet->members.push_back(*id);
    return true;
  }

  // Reads either the start of a record or its continuation, told apart by file.element. "1, 10,
  // 11," followed by "12, 13" gives element 1 with the nodes 10, 11, 12 and 13.
  bool ElementRecord(File& file, std::string_view line) {
    const std::vector<std::string_view> fields = Fields(line);
    std::size_t first = 0;
    if (!file.element) {
      const auto id = fields.empty() ? std::nullopt : Whole(fields[0]);
      if (!id) return Fail(file, "an element line does not begin with an element number");
      ElementBlock& block = deck_.elementBlocks.back();
      block.elements.push_back({*id, {}, file.number});
      file.element = &block.elements.back();
      if (file.set) file.set->members.push_back(*id);
      // Skips the element number, which only the first line of a record has; on a continuation
      // line every field is a node.
      first = 1;
    }
    for (std::size_t i = first; i < fields.size(); ++i) {
      const auto node = Whole(fields[i]);
      if (!node) return Fail(file, "an element's node is not a number");
      file.element->nodes.push_back(*node);
    }
    // Read passes only trimmed, non-empty lines, so the last character exists and is not a blank
    // hiding the comma.
    if (line.back() != ',') file.element = nullptr;
    return true;
  }

  Deck& deck_;
  std::string& error_;
  DeckReading how_;
  // Kept in the reader rather than in File, so a *DENSITY in an included file still belongs to the
  // material named before the *INCLUDE.
  std::string material_;  // of the last *MATERIAL line
};

}  // namespace

// On failure the partly filled deck is dropped, so the caller gets a complete deck or none.
std::optional<Deck> ReadDeck(const std::string& path, std::string& error, DeckReading how) {
  Deck deck;
  if (!Reader(deck, error, how).Read(path, 0)) return std::nullopt;
  return deck;
}

}  // namespace tqs::deck
