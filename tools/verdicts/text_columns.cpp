// Plain-text tables with padded columns.
#include "verdicts/text_columns.h"

#include <algorithm>
#include <ostream>

namespace tqs::cli {

void WriteColumns(std::ostream& out, const std::vector<std::vector<std::string>>& rows,
                  const std::vector<Align>& align) {
  // The alignment list sets the number of columns; cells beyond it are neither measured nor
  // written.
  std::vector<std::size_t> width(align.size(), 0);
  for (const auto& row : rows) {
    for (std::size_t c = 0; c < row.size() && c < width.size(); ++c) {
      width[c] = std::max(width[c], row[c].size());
    }
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size() && c < width.size(); ++c) {
      if (c > 0) line += "  ";
      // The subtraction cannot wrap below zero, because the first pass made each width at least as
      // large as this cell.
      const std::string fill(width[c] - row[c].size(), ' ');
      line += align[c] == Align::Right ? fill + row[c] : row[c] + fill;
    }
    // For a line of blanks only, the search returns npos, and adding 1 wraps to 0, so the whole
    // line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
}

}  // namespace tqs::cli
