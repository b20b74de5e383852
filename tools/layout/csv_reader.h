// Comma-separated tables with a header line, as spreadsheets and position exports write them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "layout/finding.h"

namespace tqs::layout {

struct CsvRow {
  long line = 0;
  std::vector<std::string> fields;  // trimmed, quotes removed
};

struct CsvTable {
  std::string path;
  long headerLine = 0;
  std::vector<std::string> header;
  std::vector<CsvRow> rows;

  // The index of the column named `name` (compared without regard to case), if there is one.
  std::optional<std::size_t> Column(std::string_view name) const;
};

// Splits one line into its fields. A field may be quoted with '"', a doubled quote standing for
// one; empty when a quote is not closed.
std::optional<std::vector<std::string>> SplitCsvLine(std::string_view line);

// Reads the table: empty lines and lines beginning with '#' are skipped, the first other line is
// the header. A row whose field count differs from the header's, or whose quote is not closed,
// is an error naming its line. Empty when the file cannot be read (reported).
std::optional<CsvTable> ReadCsv(const std::string& path, Findings& findings);

}  // namespace tqs::layout
