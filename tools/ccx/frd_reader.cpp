// Strict single-pass parsing of .frd records by fixed columns.
#include "ccx/frd_reader.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "text/line_reader.h"
#include "text/text_scanner.h"

namespace tqs::cli {
namespace {

// Fields have fixed widths and need no blank between them, so values are cut out by column and not
// split into words.
constexpr std::size_t kValueWidth = 12;
constexpr int kValuesPerLine = 6;

// The text of the columns first..first+width-1 (1-based, as the format counts them), cut at the
// end of the line.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t width) {
  // Guards substr, which throws when its start lies past the end of the line. `first` must be at
  // least 1. A field the line's end cuts comes back shortened, and Field tells that apart from a
  // full one.
  if (line.size() < first) return {};
  return line.substr(first - 1, width);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool IsBlank(std::string_view s) { return Trim(s).empty(); }

// Gives the range with both ends included: first 25 and width 12 become "columns 25-36".
std::string ColumnRange(std::size_t first, std::size_t width) {
  return "columns " + std::to_string(first) + "-" + std::to_string(first + width - 1);
}

// Record keys are right-aligned in the first columns.
enum class Key {
  Empty,
  Header,
  HeaderText,
  Nodes,
  Elements,
  Parameter,
  Result,
  Data,
  Continuation,
  BlockEnd,
  ResultName,
  Component,
  End,
  Unknown
};

// Keys are compared with their leading blanks, so a key shifted by one column is Unknown rather
// than accepted.
Key KeyOf(std::string_view line) {
  if (IsBlank(line)) return Key::Empty;
  std::string_view k3 = line.substr(0, std::min<std::size_t>(3, line.size()));
  if (k3 == " -1") return Key::Data;
  if (k3 == " -2") return Key::Continuation;
  if (k3 == " -3") return Key::BlockEnd;
  if (k3 == " -4") return Key::ResultName;
  if (k3 == " -5") return Key::Component;
  std::string_view k6 = line.substr(0, std::min<std::size_t>(6, line.size()));
  if (k6 == "    1C") return Key::Header;
  if (k6 == "    1U") return Key::HeaderText;
  if (k6 == "    2C") return Key::Nodes;
  if (k6 == "    3C") return Key::Elements;
  if (k6 == "    1P") return Key::Parameter;
  if (k6 == "  100C") return Key::Result;
  // Two tests are needed: the first five characters fix the position, and the trimmed line shows
  // that nothing follows. " 9999" with trailing blanks passes, "9999" in column 1 and " 99990" do
  // not.
  if (Trim(line) == "9999" && line.substr(0, 5) == " 9999") return Key::End;
  return Key::Unknown;
}

// What a message about a field names: the record, and its node when it has one. Built only
// when a message is, so that the millions of fields of a good file cost no string.
struct Where {
  // Held by reference, so the record's string must outlive the Where built on it.
  const std::string& record;
  int node = 0;
  bool hasNode = false;
  std::string Text() const { return hasNode ? record + ", node " + std::to_string(node) : record; }
};

// A field's name, numbered for the values of a result record ("value 3").
struct FieldName {
  const char* name;
  // 0 means the field has no number; result values are therefore counted from 1.
  std::size_t number = 0;
  std::string Text() const {
    std::string text = name;
    if (number != 0) text.append(" ").append(std::to_string(number));
    return text;
  }
};

// Run opens the file and ReadTopLevel passes each block to its own method, which reads on through
// the block's ' -3' line. Nodes and results go to the handler as they are read, not stored for
// later. The node block must come first, since it sets the id width and the node list against
// which result blocks are checked. Methods returning bool give false once error_ is set, and the
// callers then unwind without reading further.
class Parser {
 public:
  Parser(const std::string& path, FrdHandler& handler) : path_(path), handler_(handler) {}

  std::optional<FrdError> Run() {
    if (!reader_.Open(path_)) {
      return FrdError{path_, 0, "cannot be opened for reading"};
    }
    ReadTopLevel();
    // error_ is the only outcome of the parse; when it is empty the file was read through to its
    // end. The handler may have received many nodes and results before an error is returned.
    return error_;
  }

 private:
  // Every step returns false once an error is recorded.
  bool Fail(std::string message, long line = 0) {
    // Only the first error is kept, so a later call while the parser unwinds cannot replace the
    // message that names the cause.
    if (!error_)
      error_ = FrdError{path_, line != 0 ? line : reader_.LineNumber(), std::move(message)};
    return false;
  }

  // `line` is where a stop without a line of its own is reported; 0 for the line being read.
  bool Accept(FrdHandler::Status status, long line = 0) {
    // An empty status means go on. Otherwise the handler's own line number has priority, then
    // `line`, and if both are 0 Fail uses the line being read.
    if (!status) return true;
    return Fail(std::move(status->message), status->line != 0 ? status->line : line);
  }

  // False at the end of the file (with `atEnd` set) or on an unreadable line.
  bool Next(std::string_view& line, bool& atEnd) {
    // Cleared at the start so that false with atEnd still false means an error has already been
    // recorded.
    atEnd = false;
    switch (reader_.Next(line)) {
      case LineReader::Status::Line:
        return true;
      case LineReader::Status::TooLong:
        return Fail("line longer than 511 characters: not a .frd file");
      case LineReader::Status::Failed:
        return Fail("cannot be read on: " + reader_.Failure());
      case LineReader::Status::End:
        break;
    }
    atEnd = true;
    return false;
  }

  // The next line of a block; the end of the file there is a truncation.
  bool NextInBlock(std::string_view& line, const std::string& block, long begun) {
    bool atEnd = false;
    if (Next(line, atEnd)) return true;
    // Only the end of the file needs a message here; Next has already recorded one for an
    // unreadable line.
    if (atEnd) {
      Fail("the file ends inside the " + block + " begun at line " + std::to_string(begun) +
           " (truncated file?)");
    }
    return false;
  }

  // The text of a number field. A field that is blank, or that the line's end cuts, is missing or
  // truncated, even when what is there reads as a number.
  std::optional<std::string_view> Field(std::string_view line, std::size_t first, std::size_t width,
                                        const FieldName& what, const Where& where) {
    std::string_view text = Columns(line, first, width);
    // Blank is tested before length, so a line that stops ahead of the field is reported as
    // missing and not as cut short.
    if (IsBlank(text)) {
      FailField(first, width, what, where, "is missing");
      return std::nullopt;
    }
    // The line must reach the field's last column: a field at 25 of width 12 needs 36 characters.
    // With 30 the text may still parse, but digits could have been lost and the value would be
    // wrong without notice.
    if (line.size() < first - 1 + width) {
      FailField(first, width, what, where, "is cut short: '" + std::string(text) + "'");
      return std::nullopt;
    }
    return text;
  }

  bool FailField(std::size_t first, std::size_t width, const FieldName& what, const Where& where,
                 const std::string& problem) {
    return Fail(where.Text() + ": " + what.Text() + " in " + ColumnRange(first, width) + " " +
                problem);
  }

  bool Int(std::string_view line, std::size_t first, std::size_t width, const FieldName& what,
           const Where& where, int& out) {
    auto text = Field(line, first, width, what, where);
    if (!text) return false;
    auto value = ParseWholeInt(*text);
    if (!value)
      return FailField(first, width, what, where,
                       "is '" + std::string(*text) + "', not an integer");
    // `out` is written only after the field has parsed, so a failure leaves the caller's value as
    // it was.
    out = *value;
    return true;
  }

  bool Double(std::string_view line, std::size_t first, std::size_t width, const FieldName& what,
              const Where& where, double& out) {
    auto text = Field(line, first, width, what, where);
    if (!text) return false;
    auto value = ParseWholeDouble(*text);
    if (!value)
      return FailField(first, width, what, where, "is '" + std::string(*text) + "', not a number");
    // As in Int, `out` changes only on success.
    out = *value;
    return true;
  }

  // Sees only the lines between blocks, because each block reader consumes its own records up to
  // the ' -3'. A record key met here that belongs inside a block is therefore an error.
  void ReadTopLevel() {
    std::string_view line;
    bool atEnd = false;
    while (Next(line, atEnd)) {
      bool ok = true;
      switch (KeyOf(line)) {
        case Key::Header:
        case Key::HeaderText:
          break;
        case Key::Nodes:
          ok = ReadNodeBlock(line);
          break;
        case Key::Elements:
          ok = SkipElementBlock();
          break;
        case Key::Parameter:
          ok = ReadParameter(line);
          break;
        case Key::Result:
          ok = ReadResultBlock(line);
          break;
        case Key::End:
          // The end record leaves the loop by its own return, so the truncation message below is
          // reached only when the record never came.
          ReadAfterEnd();
          return;
        case Key::Empty:
          ok = Fail("empty line: every line of a .frd file is a record");
          break;
        case Key::Data:
        case Key::Continuation:
        case Key::BlockEnd:
        case Key::ResultName:
        case Key::Component:
          ok = Fail("record '" + std::string(Trim(line.substr(0, 3))) + "' outside a block");
          break;
        case Key::Unknown:
          ok = Fail("unknown record '" +
                    std::string(Trim(line.substr(0, std::min<std::size_t>(8, line.size())))) + "'");
          break;
      }
      if (!ok) return;
    }
    // When Next stopped for an unreadable line atEnd is false and its own message stands.
    if (atEnd) Fail("the file ends without the end record 9999 (truncated file?)");
  }

  void ReadAfterEnd() {
    // OnEnd is called before the rest of the file has been looked at, so Run can still return an
    // error afterwards. Only an empty result from Run means the whole file was accepted.
    if (!Accept(handler_.OnEnd())) return;
    std::string_view line;
    bool atEnd = false;
    while (Next(line, atEnd)) {
      if (!IsBlank(line)) {
        Fail("text after the end record 9999");
        return;
      }
    }
  }

  // "    2C": the node count in columns 25-36, the format flag as the last word.
  bool ReadNodeBlock(std::string_view header) {
    const std::string record = "node block";
    const long begun = reader_.LineNumber();
    // ids_, seen_ and idWidth_ describe a single node block and result blocks are matched against
    // it, so a second one is refused.
    if (haveNodes_)
      return Fail("a second node block (the first one begins at line " +
                  std::to_string(nodesLine_) + ")");
    int count = 0;
    if (!Int(header, 25, 12, {"the node count"}, {record}, count)) return false;
    if (count < 0) return Fail(record + ": negative node count " + std::to_string(count));
    // Everything from column 37 on must be the flag alone; other text beside it fails the
    // comparisons below.
    std::string_view flag = Trim(header.size() > 36 ? header.substr(36) : std::string_view());
    if (flag == "0") {
      // The flag sets the width of the node id, here and in the result blocks, and with it the
      // column where values begin: 9 for width 5, 14 for width 10.
      idWidth_ = 5;
    } else if (flag == "1") {
      idWidth_ = 10;
    } else if (flag == "2") {
      return Fail(record + ": binary results (format 2) are not read; write ASCII output");
    } else {
      return Fail(record + ": format flag '" + std::string(flag) + "' is not 0 or 1");
    }
    haveNodes_ = true;
    nodesLine_ = begun;
    if (!Accept(handler_.OnNodeBlock(count))) return false;
    ids_.clear();
    // The reservation is capped at 2^24 entries, so a wildly wrong count in the header cannot
    // claim a huge amount of memory before a single record is read. A longer list still grows as
    // needed.
    ids_.reserve(static_cast<std::size_t>(std::min(count, 1 << 24)));
    bool ascending = true;
    // The 1-based column of the first value: the key takes columns 1-3 and the id follows from
    // column 4.
    const std::size_t first = 4 + idWidth_;
    std::string_view line;
    for (;;) {
      if (!NextInBlock(line, record, begun)) return false;
      Key key = KeyOf(line);
      if (key == Key::BlockEnd) break;
      if (key != Key::Data)
        return Fail(record + ": a node record ' -1' or the block end ' -3' is expected");
      // Tested before the record is parsed, so the surplus record itself is the line reported.
      if (static_cast<long>(ids_.size()) == count) {
        return Fail(record + ": more node records than the " + std::to_string(count) +
                    " its header declares");
      }
      int id = 0;
      std::array<double, 3> xyz{};
      if (!Int(line, 4, idWidth_, {"the node id"}, {record}, id)) return false;
      // Built once the id is known, so that messages about the coordinates name the node.
      const Where node{record, id, true};
      // The solver takes node id 0 for "no node".
      if (id <= 0) return Fail(node.Text() + ": node ids must be positive");
      static constexpr const char* kAxis[] = {"x", "y", "z"};
      for (std::size_t c = 0; c < 3; ++c) {
        // With ids of width 10, x, y and z begin at columns 14, 26 and 38.
        if (!Double(line, first + c * kValueWidth, kValueWidth, {kAxis[c]}, node, xyz[c]))
          return false;
      }
      // The number of characters the fields occupy: 13 + 36 = 49 with ids of width 10. Anything
      // but blanks beyond that is refused.
      const std::size_t used = first - 1 + 3 * kValueWidth;
      if (line.size() > used && !IsBlank(line.substr(used))) {
        return Fail(node.Text() + ": unexpected text after z");
      }
      // Equality clears the flag too, so a list still marked ascending has no duplicates and needs
      // neither the sort nor the search below.
      if (!ids_.empty() && id <= ids_.back()) ascending = false;
      ids_.push_back(id);
      if (!Accept(handler_.OnNode(id, xyz[0], xyz[1], xyz[2]))) return false;
    }
    // Too many records were stopped in the loop, so a difference here means too few.
    if (static_cast<long>(ids_.size()) != count) {
      return Fail(record + ": " + std::to_string(ids_.size()) +
                  " node records, its header declares " + std::to_string(count));
    }
    if (!ascending) {
      // The handler has already had the nodes in file order; only this list is sorted, because
      // IndexOf searches it by halves. Sorting also brings equal ids together for adjacent_find.
      std::sort(ids_.begin(), ids_.end());
      auto twice = std::adjacent_find(ids_.begin(), ids_.end());
      if (twice != ids_.end()) {
        // Reported at the block's first line, since the sorted ids no longer tell which line they
        // came from.
        return Fail(record + ": node " + std::to_string(*twice) + " is listed twice", begun);
      }
    }
    // One mark for each entry of ids_, at the same index; the size stays fixed for all result
    // blocks.
    seen_.assign(ids_.size(), 0);
    return Accept(handler_.OnNodesEnd());
  }

  // Elements are not passed to the handler. Only the record keys are checked, so that a damaged
  // block cannot swallow the records after it.
  bool SkipElementBlock() {
    const long begun = reader_.LineNumber();
    std::string_view line;
    for (;;) {
      if (!NextInBlock(line, "element block", begun)) return false;
      Key key = KeyOf(line);
      if (key == Key::BlockEnd) return true;
      if (key != Key::Data && key != Key::Continuation) {
        return Fail(
            "element block: an element record ' -1'/' -2' or the block end ' -3' is expected");
      }
    }
  }

  // "    1P" lines describe the next result block; only MODE and GM matter here.
  bool ReadParameter(std::string_view line) {
    std::string_view name = Trim(Columns(line, 7, 18));
    const std::string record = "parameter 1P" + std::string(name);
    if (name == "MODE") {
      int mode = 0;
      if (!Int(line, 25, 12, {"the mode number"}, {record}, mode)) return false;
      // Held until the next result block takes it; a repeated line before that block replaces the
      // earlier value.
      mode_ = mode;
    } else if (name == "GM") {
      double gm = 0.0;
      if (!Double(line, 25, 12, {"the generalised mass"}, {record}, gm)) return false;
      gm_ = gm;
    }
    // Parameters with other names are accepted without their values being looked at.
    return true;
  }

  // The index of node `id` in the sorted node list, which result blocks usually follow.
  std::optional<std::size_t> IndexOf(int id, std::size_t position) const {
    // `position` is the number of records read so far. When a block lists nodes in ascending order
    // it is the index sought and no search is needed; otherwise the binary search finds the node,
    // which requires ids_ to be sorted.
    if (position < ids_.size() && ids_[position] == id) return position;
    auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
    if (it == ids_.end() || *it != id) return std::nullopt;
    return static_cast<std::size_t>(it - ids_.begin());
  }

  bool ReadResultBlock(std::string_view header) {
    FrdResultBlock block;
    block.firstLine = reader_.LineNumber();
    // A block without a mode line before it gets mode 0, which also keeps the mode out of the
    // messages.
    block.mode = mode_.value_or(0);
    block.generalisedMass = gm_;
    // Cleared at once so that the parameters apply to this block alone; a following block without
    // its own lines must not inherit them.
    mode_.reset();
    gm_.reset();
    std::string record = "result block";
    if (!haveNodes_) return Fail(record + " before the node block");
    int count = 0;
    if (!Double(header, 13, 12, {"the value"}, {record}, block.value)) return false;
    // The count is not judged here but passed on as `declared` and compared after the last record.
    if (!Int(header, 25, 12, {"the node count"}, {record}, count)) return false;
    block.analysis = std::string(Trim(Columns(header, 64, 10)));

    std::string_view line;
    if (!NextInBlock(line, record, block.firstLine)) return false;
    if (KeyOf(line) != Key::ResultName) return Fail(record + ": the result name ' -4' is expected");
    block.name = std::string(Trim(Columns(line, 6, 8)));
    if (block.name.empty()) return Fail(record + ": the result name in columns 6-13 is missing");
    record = block.name + " block";
    // From here messages name the block itself, for example "DISP block of mode 3", as soon as the
    // name has been read.
    if (block.mode != 0) record += " of mode " + std::to_string(block.mode);
    int components = 0;
    if (!Int(line, 14, 5, {"the number of components"}, {record}, components)) return false;
    if (components <= 0) return Fail(record + ": " + std::to_string(components) + " components");
    for (int c = 0; c < components; ++c) {
      if (!NextInBlock(line, record, block.firstLine)) return false;
      if (KeyOf(line) != Key::Component) {
        return Fail(record + ": component line ' -5' " + std::to_string(c + 1) + " of " +
                    std::to_string(components) + " is expected");
      }
      // A component flagged 1 in columns 34-38 is computed by the reader, not stored (DISP's ALL).
      std::string_view exist = Trim(Columns(line, 34, 5));
      int flag = 0;
      // A blank flag counts as stored. The field is parsed only when it holds text, since Int
      // would report a blank one as missing.
      if (!exist.empty() && !Int(line, 34, 5, {"the stored flag"}, {record}, flag)) return false;
      // Only stored components have values in the records: four component lines with one flagged 1
      // leave three values per node.
      if (flag != 1) ++block.valuesPerNode;
    }
    if (block.valuesPerNode == 0) return Fail(record + ": no component is stored");
    // A refused block is reported at its first line, the 100CL record.
    if (!Accept(handler_.OnResultBegin(block), block.firstLine)) return false;
    return ReadResultRecords(block, record, count);
  }

  bool ReadResultRecords(const FrdResultBlock& block, const std::string& record, int declared) {
    // The marks of the previous block are cleared, or each node would look listed twice.
    std::fill(seen_.begin(), seen_.end(), 0);
    values_.resize(static_cast<std::size_t>(block.valuesPerNode));
    const std::size_t first = 4 + idWidth_;
    std::size_t records = 0;
    // Starting at the full size says that no record is open, so a ' -2' before the first ' -1' is
    // refused.
    std::size_t filled = values_.size();  // values of the current record read so far; none pending
    Where node{record, 0, true};
    std::string_view line;
    for (;;) {
      if (!NextInBlock(line, record, block.firstLine)) return false;
      Key key = KeyOf(line);
      if (key == Key::BlockEnd) break;
      if (key == Key::Data) {
        // Must come before the new id is read: `node` still names the record left incomplete.
        if (filled != values_.size()) return IncompleteRecord(node, filled);
        if (!Int(line, 4, idWidth_, {"the node id"}, {record}, node.node)) return false;
        // `records` has not been counted up yet, so it is the index this node would have in an
        // ascending list.
        auto index = IndexOf(node.node, records);
        if (!index) return Fail(node.Text() + ": no such node in the node block");
        if (seen_[*index] != 0) return Fail(node.Text() + ": the node is listed twice");
        seen_[*index] = 1;
        ++records;
        filled = 0;
      } else if (key == Key::Continuation) {
        if (filled == values_.size()) {
          return Fail(record + ": continuation ' -2' without a record to continue");
        }
      } else {
        return Fail(
            record +
            ": a node record ' -1', its continuation ' -2' or the block end ' -3' is expected");
      }
      // With eight values per node, the ' -1' line gives six and its ' -2' line the remaining two.
      std::size_t onLine = std::min<std::size_t>(kValuesPerLine, values_.size() - filled);
      for (std::size_t v = 0; v < onLine; ++v) {
        if (!Double(line, first + v * kValueWidth, kValueWidth, {"value", filled + 1}, node,
                    values_[filled])) {
          return false;
        }
        ++filled;
      }
      // Depends on the values due on this line: three values with ids of width 10 end at column
      // 49, a full six at column 85.
      std::size_t used = first - 1 + onLine * kValueWidth;
      if (line.size() > used && !IsBlank(line.substr(used))) {
        return Fail(node.Text() + ": more values than the " + std::to_string(values_.size()) +
                    " components of the block");
      }
      // The handler is called only when the last value of a node is in, however many lines that
      // took. values_ is then overwritten by the next record.
      if (filled == values_.size() && !Accept(handler_.OnResultValues(node.node, values_)))
        return false;
    }
    // A ' -3' can also arrive while the last record still lacks values.
    if (filled != values_.size()) return IncompleteRecord(node, filled);
    // A negative declared count becomes a huge unsigned number in the cast, so it never matches
    // and is reported here.
    if (records != static_cast<std::size_t>(declared)) {
      return Fail(record + ": " + std::to_string(records) + " node records, its header (line " +
                  std::to_string(block.firstLine) + ") declares " + std::to_string(declared));
    }
    // The header's count can agree with the records and still fall short of the node block. Each
    // record has a known id and none is repeated, so a smaller count means some mark is still 0
    // and the search finds it.
    if (records != ids_.size()) {
      auto missing = std::find(seen_.begin(), seen_.end(), 0);
      return Fail(record + ": node " +
                  std::to_string(ids_[static_cast<std::size_t>(missing - seen_.begin())]) +
                  " is missing (" + std::to_string(records) + " of " + std::to_string(ids_.size()) +
                  " nodes listed)");
    }
    // Reached only when each node has had its full set of values, so a handler may treat the block
    // as complete.
    return Accept(handler_.OnResultEnd(block));
  }

  bool IncompleteRecord(const Where& node, std::size_t filled) {
    return Fail(node.Text() + ": the record holds " + std::to_string(filled) + " of " +
                std::to_string(values_.size()) + " values");
  }

  std::string path_;
  // Not owned; the handler must live until Run returns.
  FrdHandler& handler_;
  LineReader reader_;
  std::optional<FrdError> error_;
  bool haveNodes_ = false;
  long nodesLine_ = 0;
  // ReadNodeBlock sets this before it is used, as result blocks are refused without a node block.
  std::size_t idWidth_ = 10;
  std::vector<int> ids_;             // the node block's ids, ascending
  std::vector<unsigned char> seen_;  // per node of ids_: listed in the current result block
  std::vector<double> values_;
  // The pending 1P values for the next result block; empty when none were given since the last
  // one.
  std::optional<int> mode_;
  std::optional<double> gm_;
};

}  // namespace

std::optional<FrdError> ReadFrd(const std::string& path, FrdHandler& handler) {
  // Each call gets a fresh parser, so nothing carries over from one file to the next.
  return Parser(path, handler).Run();
}

}  // namespace tqs::cli
