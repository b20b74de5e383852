// Plain-text tables: cells padded to their column's width, two blanks between columns.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tqs::cli {

enum class Align { Left, Right };

// Writes every row as one line, each cell padded to the widest cell of its column and aligned as
// `align` says for that column; trailing blanks are dropped. Rows may be shorter than `align`.
void WriteColumns(std::ostream& out, const std::vector<std::vector<std::string>>& rows,
                  const std::vector<Align>& align);

}  // namespace tqs::cli
