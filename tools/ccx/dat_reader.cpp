// Reading the modal data of a frequency step from ccx's printout. The blocks are tables of a
// title line, a column header beginning "MODE NO", an empty line and one row per mode; the row
// lists the mode number and the values, separated by blanks.
#include "ccx/dat_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "text/line_reader.h"
#include "text/text_scanner.h"

namespace tqs::cli {
namespace {

// Titles are compared whole after trimming, so a title that goes on after these words, such as one
// for steady-state factors, does not match and its block is passed over.
constexpr std::string_view kEigenvalues = "E I G E N V A L U E   O U T P U T";
constexpr std::string_view kFactors = "P A R T I C I P A T I O N   F A C T O R S";
constexpr std::string_view kModalMass = "E F F E C T I V E   M O D A L   M A S S";
constexpr std::string_view kTotalMass = "T O T A L   E F F E C T I V E   M A S S";

constexpr const char* kAdvice =
    "; write the .dat file with a *FREQUENCY step (ccx prints these blocks for it)";

// The result is a view into the argument, not a copy. For "  MODE NO " the first character kept is
// at index 2 and the last at 8, giving a length of 7; a line of blanks and tabs gives an empty
// view.
std::string_view Trimmed(std::string_view line) {
  const std::size_t begin = line.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  const std::size_t end = line.find_last_not_of(" \t");
  return line.substr(begin, end - begin + 1);
}

// The numbers of a row: every word, each read whole. Empty when a word is not a number.
std::optional<std::vector<double>> Numbers(std::string_view line) {
  std::vector<double> values;
  tqs::TextScanner in(line);
  while (const auto word = in.Word()) {
    const auto v = tqs::ParseWholeDouble(*word);
    // Infinities and NaN are refused with the non-numbers, so the comparisons and the maximum in
    // Assemble work on finite values. A line without words gives an empty vector rather than
    // nullopt, which is why callers also check the count.
    if (!v || !std::isfinite(*v)) return std::nullopt;
    values.push_back(*v);
  }
  return values;
}

// The line is kept so that Assemble can still point at the row when a value proves unusable after
// the whole file has been read. The total mass row is stored here too; it has no mode number, so
// its values begin with the first column.
struct Row {
  long line = 0;
  std::vector<double> values;  // after the mode number
};

// Parse walks the file once and hands each known title to Table, Block or Total, which read on
// from the shared reader and fill the row vectors. Assemble runs only after the loop, when the
// blocks can be compared with each other. The first failure fills error_ and ends the parse, so an
// object serves for one Parse call.
class DatParser {
 public:
  DatParser(tqs::LineReader& reader, TQS_FileError& error) : reader_(reader), error_(error) {}

  std::optional<TQS_ModalParticipation> Parse() {
    std::string_view line;
    while (reader_.Next(line) == tqs::LineReader::Status::Line) {
      const std::string_view title = Trimmed(line);
      // Taken before Table moves the reader on, so the stored number is that of the title line.
      const long at = reader_.LineNumber();
      if (title == kEigenvalues) {
        if (eigenLine_ != 0) {
          return Fail(at, "a second frequency step (the first begins at line " +
                              std::to_string(eigenLine_) +
                              "); the modal data of one frequency step are imported");
        }
        // Set before the rows are read: a value other than 0 marks the step as begun, which Block
        // requires and which makes a second eigenvalue title an error.
        eigenLine_ = at;
        // Four numbers follow the mode number here, against six in the participation and mass
        // tables: three translations, then three rotations.
        if (!Table(title, 4, eigen_)) return std::nullopt;
      } else if (title == kFactors) {
        if (!Block(title, factors_, factorsLine_, 6)) return std::nullopt;
      } else if (title == kModalMass) {
        if (!Block(title, masses_, massesLine_, 6)) return std::nullopt;
      } else if (title == kTotalMass) {
        // Unlike the blocks read through Block, the total mass is not tied to a place after the
        // eigenvalue table.
        if (!Total(title)) return std::nullopt;
      }
    }
    if (eigenLine_ == 0) return Fail(0, "no " + std::string(kEigenvalues) + " block" + kAdvice);
    // The test goes by rows, not titles, so a block that ended before its first row counts as
    // missing too. It also guarantees the row that Assemble takes with total_.front().
    for (const auto& [rows, name] :
         {std::pair{&factors_, kFactors}, {&masses_, kModalMass}, {&total_, kTotalMass}}) {
      if (rows->empty()) return Fail(0, "no " + std::string(name) + " block" + kAdvice);
    }
    return Assemble();
  }

 private:
  // Returning nullopt lets functions with an optional result write "return Fail(...)". Block,
  // Table and Total return bool, so they call it and then return false themselves.
  std::nullopt_t Fail(long line, std::string message) {
    error_ = {reader_.Path(), line, std::move(message)};
    return std::nullopt;
  }

  // Wraps Table with the checks on repetition and order. `at` refers to the member holding the
  // block's title line; 0 means the block has not been met, and it is set here before the rows are
  // read.
  bool Block(std::string_view title, std::vector<Row>& rows, long& at, std::size_t columns) {
    if (at != 0) {
      Fail(reader_.LineNumber(), "a second " + std::string(title) + " block (the first at line " +
                                     std::to_string(at) + ")");
      return false;
    }
    if (eigenLine_ == 0) {
      Fail(reader_.LineNumber(),
           "the " + std::string(title) + " block comes before the eigenvalue table" + kAdvice);
      return false;
    }
    at = reader_.LineNumber();
    return Table(title, columns, rows);
  }

  // The rows of the table after its title: passes the column header (its first word "MODE") and
  // empty lines, then takes every row beginning with a mode number up to the first line that does
  // not (an empty line, or the sum row "TOTAL").
  bool Table(std::string_view title, std::size_t columns, std::vector<Row>& rows) {
    const std::string name(title);
    std::string_view line;
    bool header = false;
    while (reader_.Next(line) == tqs::LineReader::Status::Line) {
      const std::string_view text = Trimmed(line);
      if (!header) {
        if (text.empty()) continue;
        if (text.substr(0, 4) != "MODE") {
          Fail(reader_.LineNumber(), "the " + name + " block has no 'MODE NO' column header");
          return false;
        }
        header = true;
        // The eigenvalue table's header runs over three lines.
        continue;
      }
      // An empty line has two meanings: before the first row it is spacing, after it the end of
      // the table.
      if (text.empty()) {
        if (rows.empty()) continue;
        return true;
      }
      tqs::TextScanner first(text);
      const auto word = first.Word();
      // The word is dereferenced without a check, which relies on empty lines having been dealt
      // with above.
      const auto mode = tqs::ParseWholeInt(*word);
      if (!mode) {
        // Further header lines before the first row; after the rows, their end.
        if (rows.empty() && title == kEigenvalues) continue;
        // The line that ends the table has been consumed; Parse goes on with the one after it.
        if (!rows.empty()) return true;
        Fail(reader_.LineNumber(), "the " + name + " block: '" + std::string(*word) +
                                       "' where a row of mode 1 is expected");
        return false;
      }
      // The whole row is read again, mode number included, hence columns + 1: an eigenvalue row
      // must hold five numbers.
      const auto values = Numbers(text);
      if (!values || values->size() != columns + 1) {
        Fail(reader_.LineNumber(), "the " + name + " block: the row of mode " +
                                       std::to_string(*mode) + " is not " +
                                       std::to_string(columns) + " numbers after the mode number");
        return false;
      }
      // Modes must run 1, 2, 3 without gaps: with two rows stored only mode 3 is accepted.
      // Assemble depends on this, since it takes index i as mode i + 1 in all three tables.
      if (*mode != static_cast<int>(rows.size()) + 1) {
        Fail(reader_.LineNumber(), "the " + name + " block: mode " + std::to_string(*mode) +
                                       " where mode " + std::to_string(rows.size() + 1) +
                                       " comes next");
        return false;
      }
      rows.push_back({reader_.LineNumber(), {values->begin() + 1, values->end()}});
    }
    // Running out of lines ends the table without an error here. A table left empty is caught in
    // Parse or Assemble, and one left short by the comparison of row counts.
    return true;
  }

  // The total effective mass: one row of six numbers, without a mode number.
  bool Total(std::string_view title) {
    // The same guard against repetition as in Block, kept apart because this table's row has no
    // mode number for Table to check.
    if (totalLine_ != 0) {
      Fail(reader_.LineNumber(), "a second " + std::string(title) + " block (the first at line " +
                                     std::to_string(totalLine_) + ")");
      return false;
    }
    totalLine_ = reader_.LineNumber();
    std::string_view line;
    bool header = false;
    while (reader_.Next(line) == tqs::LineReader::Status::Line) {
      const std::string_view text = Trimmed(line);
      if (text.empty()) continue;
      if (!header) {
        // The first line that is not empty must be the column header. If it is not, header stays
        // false and the test below fails even when the line holds six numbers.
        header = text.substr(0, 4) == "MODE";
        if (header) continue;
      }
      const auto values = Numbers(text);
      if (!header || !values || values->size() != 6) {
        Fail(reader_.LineNumber(), "the " + std::string(title) +
                                       " block: not a row of six numbers after its 'MODE NO' "
                                       "column header");
        return false;
      }
      total_.push_back({reader_.LineNumber(), *values});
      // One row completes the block, so nothing after it is read here.
      return true;
    }
    Fail(reader_.LineNumber(), "the file ends inside the " + std::string(title) + " block");
    return false;
  }

  std::optional<TQS_ModalParticipation> Assemble() {
    const std::size_t n = eigen_.size();
    if (n == 0) return Fail(eigenLine_, "the eigenvalue table lists no mode");
    // Equal row counts are enough to show that the tables list the same modes, because Table has
    // already made each one count up from 1. The loop below can then index all three with the same
    // i.
    for (const auto& [rows, name, at] :
         {std::tuple{&factors_, kFactors, factorsLine_}, {&masses_, kModalMass, massesLine_}}) {
      if (rows->size() != n) {
        return Fail(at, "the " + std::string(name) + " block lists " +
                            std::to_string(rows->size()) + " modes, the eigenvalue table " +
                            std::to_string(n));
      }
    }
    TQS_ModalParticipation data;
    for (std::size_t i = 0; i < n; ++i) {
      TQS_ModeParticipation m;
      m.mode = static_cast<int>(i) + 1;
      // Eigenvalue, its root (rad/s), the frequency (cycles/s), the imaginary part.
      m.frequencyHz = eigen_[i].values[2];
      if (!(m.frequencyHz > 0)) {
        return Fail(eigen_[i].line,
                    "mode " + std::to_string(m.mode) +
                        " has no frequency above zero: a board that can move as a rigid body has "
                        "no response to a base motion; hold it with supports");
      }
      // Only the first three of the six columns, x, y and z, are taken; the rotations are dropped
      // here.
      for (std::size_t k = 0; k < 3; ++k) {
        m.gamma[k] = factors_[i].values[k];
        m.effectiveMass[k] = masses_[i].values[k];
      }
      data.modes.push_back(m);
    }
    const std::vector<double>& total = total_.front().values;
    // The largest of the three translations stands for the total: 0.2, 0.5 and 0.4 give 0.5. The
    // three rotational columns do not enter.
    data.totalMass = std::max({total[0], total[1], total[2]});
    if (!(data.totalMass > 0)) {
      return Fail(total_.front().line, "the total effective mass is not above zero");
    }
    return data;
  }

  // Both references must outlive the parser; ReadDatModalData uses it as a temporary within one
  // statement.
  tqs::LineReader& reader_;
  TQS_FileError& error_;
  long eigenLine_ = 0;
  long factorsLine_ = 0;
  long massesLine_ = 0;
  long totalLine_ = 0;
  std::vector<Row> eigen_;
  std::vector<Row> factors_;
  std::vector<Row> masses_;
  std::vector<Row> total_;
};

}  // namespace

std::optional<TQS_ModalParticipation> ReadDatModalData(const std::string& path,
                                                       TQS_FileError& error) {
  tqs::LineReader reader;
  if (!reader.Open(path)) {
    error = {path, 0, "cannot be opened for reading"};
    return std::nullopt;
  }
  // `error` is written only on failure, so after a success it still holds whatever the caller had
  // in it.
  return DatParser(reader, error).Parse();
}

}  // namespace tqs::cli
