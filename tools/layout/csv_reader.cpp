// Reading comma-separated tables line by line.
#include "layout/csv_reader.h"

#include <fstream>

#include "layout/text_fields.h"

namespace tqs::layout {

// Turns a comma-separated file into a header and rows that remember their line numbers. Each line
// is trimmed and split on its own; the first usable one becomes the header, and later ones must
// match its field count. Bad lines go to the findings and reading continues, so a returned table
// may lack rows and callers must look at the findings too. Column lookup gives the first match
// when names repeat.
std::optional<std::size_t> CsvTable::Column(std::string_view name) const {
  const std::string wanted = Lower(name);
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (Lower(header[i]) == wanted) return i;
  }
  return std::nullopt;
}

std::optional<std::vector<std::string>> SplitCsvLine(std::string_view line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  // Outlives the closing quote, so blanks inside the quotes are kept while blanks between the
  // quote and the comma are dropped.
  bool wasQuoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c != '"') {
        field += c;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else {
        quoted = false;
      }
    } else if (c == '"' && Trim(field).empty()) {
      // A quote opens a field only when nothing but blanks came before; in 5"x it stays an
      // ordinary character.
      quoted = wasQuoted = true;
      field.clear();
    } else if (c == ',') {
      fields.push_back(wasQuoted ? field : std::string(Trim(field)));
      field.clear();
      wasQuoted = false;
    } else if (!wasQuoted || (c != ' ' && c != '\t' && c != '\r')) {
      field += c;
    }
  }
  if (quoted) return std::nullopt;
  // The last field has no comma after it, so "a," gives two fields, the second empty.
  fields.push_back(wasQuoted ? field : std::string(Trim(field)));
  return fields;
}

std::optional<CsvTable> ReadCsv(const std::string& path, Findings& findings) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    findings.Error(path, 0, "cannot be read");
    return std::nullopt;
  }
  CsvTable table;
  table.path = path;
  long number = 0;
  for (std::string line; std::getline(in, line);) {
    // Counted before any line is skipped, so findings name the line as an editor shows it.
    ++number;
    const std::string_view text = Trim(WithoutByteOrderMark(line, number));
    if (text.empty() || text.front() == '#') continue;
    auto fields = SplitCsvLine(text);
    if (!fields) {
      findings.Error(path, number, "a quoted field is not closed");
      continue;
    }
    if (table.headerLine == 0) {
      table.headerLine = number;
      table.header = std::move(*fields);
      continue;
    }
    if (fields->size() != table.header.size()) {
      findings.Error(path, number,
                     std::to_string(table.header.size()) + " fields expected, as in the header, " +
                         std::to_string(fields->size()) + " found");
      continue;
    }
    table.rows.push_back({number, std::move(*fields)});
  }
  // A read error is not the end of the table: the rows after it exist, unread.
  if (in.bad()) findings.Error(path, number + 1, "cannot be read to its end");
  if (table.headerLine == 0) findings.Error(path, 0, "holds no header line");
  return table;
}

}  // namespace tqs::layout
