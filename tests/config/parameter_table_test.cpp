// The parameter table against the README's table of analysis parameters and the file a run
// writes: the README must name every key with the table's unit, default and analysis.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/parameters_file.h"
#include "support/test_files.h"
#include "tqsolver/parameters.h"

namespace {

// One table row as raw text. The default stays a string, so it must match the table's value in its
// printed form: 0.990 would not equal 0.99. The meaning column is not kept.
struct ReadmeRow {
  std::string unit;
  std::string defaultValue;
  std::string analysis;
};

// Cuts at each separator and keeps empty parts, so n separators give n + 1 parts and an empty text
// gives one empty part. The separator must not be empty: find would then keep returning the same
// position and the loop would not end.
std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find(separator, from)) != std::string_view::npos;
       from = at + separator.size()) {
    parts.emplace_back(text.substr(from, at - from));
  }
  parts.emplace_back(text.substr(from));
  return parts;
}

// The rows "| `Solver_STHT1`, `2`, `3` | meaning | unit | 0.99, 0.97, 0.95 | stress |" of the
// README's parameter table, one entry per key.
std::map<std::string, ReadmeRow> ReadmeParameters() {
  std::istringstream readme(tqs_test::ReadFile(std::string(TQS_SOURCE_DIR) + "/README.md"));
  std::map<std::string, ReadmeRow> rows;
  for (std::string line; std::getline(readme, line);) {
    if (line.rfind("| `Solver_", 0) != 0) continue;
    // Dropping two characters at each end removes the outer "| " and " |", which have no
    // neighbouring cell to be split from.
    const std::vector<std::string> cells = Split(line.substr(2, line.size() - 4), " | ");
    EXPECT_EQ(cells.size(), 5u) << line;
    // EXPECT_EQ reports a malformed row but goes on, so this skip is what keeps cells[3] and
    // cells[4] in range.
    if (cells.size() != 5) continue;
    const std::vector<std::string> keys = Split(cells[0], ", ");
    const std::vector<std::string> defaults = Split(cells[3], ", ");
    EXPECT_EQ(keys.size(), defaults.size()) << line;
    std::string first = keys[0].substr(1, keys[0].size() - 2);
    for (std::size_t i = 0; i < keys.size() && i < defaults.size(); ++i) {
      // "`2`" after "`Solver_STHT1`" is Solver_STHT2.
      std::string key = i == 0 ? first : first.substr(0, first.size() - 1) + keys[i][1];
      // Keys that share a row share its unit and analysis, while the defaults pair up by position:
      // Solver_STHT2 gets 0.97.
      rows[key] = {cells[2], defaults[i], cells[4]};
    }
  }
  return rows;
}

// Six significant digits are the stream's default for a double, so a large whole value would turn
// into exponent form without the cast to int.
std::string DefaultText(const TQS_Parameter& p) {
  std::ostringstream text;
  if (p.type == TQS_WholeParameter) {
    text << static_cast<int>(p.defaultValue);
  } else {
    text << p.defaultValue;
  }
  return text.str();
}

// Checks both directions: each key of the table is looked up and then erased, so whatever is left
// in the map at the end is a README key that the table lacks.
TEST(ParameterTable, ReadmeDescribesEveryKeyAsTheTableDoes) {
  std::map<std::string, ReadmeRow> readme = ReadmeParameters();
  for (const TQS_Parameter& p : TQS_kParameters) {
    if (p.key.empty()) continue;
    const std::string key(p.key);
    const auto row = readme.find(key);
    // This has to be an ASSERT, because the following lines dereference the iterator.
    ASSERT_NE(row, readme.end()) << key << " is missing from the README's parameter table";
    // Only the start of the README's unit must match, so the cell may add words after the table's
    // unit.
    EXPECT_EQ(row->second.unit.rfind(p.unit, 0), 0u) << key << ": " << row->second.unit;
    EXPECT_EQ(row->second.defaultValue, DefaultText(p)) << key;
    EXPECT_EQ(row->second.analysis, p.analysis) << key;
    readme.erase(row);
  }
  for (const auto& [key, row] : readme) ADD_FAILURE() << key << ": in the README, not a parameter";
}

// 1234567 has seven digits, one more than a stream prints for a double by default, so a whole
// parameter written as a plain double would show up as 1.23457e+06.
TEST(ParameterTable, WrittenLinesFollowTheFileLayout) {
  std::ostringstream out;
  tqs::WriteParameterLines(out, [](std::size_t row) {
    // A whole parameter is written as a whole number, however it is held.
    return TQS_kParameters[row].type == TQS_WholeParameter ? 1234567.0
                                                           : TQS_kParameters[row].defaultValue;
  });
  EXPECT_EQ(out.str(),
            "\n#Solver DMA Parameters\nSolver_CBAL=1\n\n\n#Solver SMA Parameters\nSolver_MOL=4\n"
            "Solver_CHL=1\n\nSolver_STHL1=1234567\nSolver_STHL2=1234567\nSolver_STHL3=1234567\n\n"
            "Solver_STHT1=0.99\nSolver_STHT2=0.97\nSolver_STHT3=0.95\n\n\n");
}

}  // namespace
