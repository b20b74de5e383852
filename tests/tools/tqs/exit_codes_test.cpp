// The table of exit statuses: the help footers made from it, and the README's table held to it.
#include "tqs/exit_codes.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/test_files.h"

namespace {

using tqs::cli::ExitStatusFooter;

TEST(ExitStatuses, FooterGivesEachStatusInTheTablesWordsOrTheCommandsOwn) {
  EXPECT_EQ(ExitStatusFooter(
                {{tqs::cli::kSuccess}, {tqs::cli::kDataError, "a step failed"}, {tqs::cli::kBusy}}),
            "Exit status: 0 success; 65 a step failed; 75 --no-wait and another run is using DIR.");
  // A status the table does not know would be one the README does not explain.
  EXPECT_THROW(ExitStatusFooter({{42}}), std::logic_error);
}

TEST(ExitStatuses, ReadmeExplainsEveryStatusOfTheTableAndNoOther) {
  std::istringstream readme(tqs_test::ReadFile(std::string(TQS_SOURCE_DIR) + "/README.md"));
  std::set<int> explained;
  bool inTable = false;
  const std::regex row(R"(^\| (\d+) \| .*)");
  for (std::string line; std::getline(readme, line);) {
    if (line == "Exit status:") inTable = true;
    std::smatch m;
    if (inTable && std::regex_match(line, m, row)) explained.insert(std::stoi(m[1]));
    if (inTable && !explained.empty() && line.empty()) break;
  }
  std::set<int> table;
  for (const tqs::cli::ExitStatus& s : tqs::cli::kExitStatuses) table.insert(s.code);
  EXPECT_EQ(explained, table);
}

}  // namespace
