// The parameters in effect, read with the library's reader without touching the parameters file.
#include "report/parameters_in_effect.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "support/test_files.h"

namespace {

using tqs_test::TempDir;

// Checks the parameters in effect for a file with valid values, for no file and for a value that
// is not a number. Each test goes through one helper, which indexes the rows by displayed name and
// keeps the outcome the same call filled, so values and messages can be checked together. A name
// that came twice would keep only its last row.
struct Read {
  std::map<std::string, tqs::cli::ParameterRow> byName;
  tqs::cli::MapOutcome outcome;
};

Read ReadFrom(const std::string& file) {
  Read r;
  for (auto& row : tqs::cli::ReadParametersInEffect(file, r.outcome)) r.byName[row.name] = row;
  return r;
}

TEST(ParametersInEffect, ValuesOfTheFileWithTheFileAsSource) {
  TempDir dir;
  // One key is joined to its value by an equals sign, the other by a space; both forms must be
  // read.
  const std::string text = "Solver_MOL=3\nSolver_STHT2 0.9\n";
  const std::string file = dir.write("parameters.txt", text);
  // Taken before the read, so that a rewrite with the same text would still show as a changed
  // time.
  const auto before = std::filesystem::last_write_time(file);

  const Read r = ReadFrom(file);
  EXPECT_EQ(r.byName.at("Mode order limit").value, "3");
  EXPECT_EQ(r.byName.at("Mode order limit").source, file);
  EXPECT_EQ(r.byName.at("Stress threat weight threshold 2").value, "0.9");
  // The file does not set this one, so the default stands beside the values read.
  EXPECT_EQ(r.byName.at("Stress threat weight threshold 1").value, "0.99");
  EXPECT_EQ(r.byName.at("Component to board angle limit (degrees)").key, "Solver_CBAL");
  EXPECT_EQ(r.byName.at("Mode order weight").source, "built in (no key sets it)");
  EXPECT_EQ(r.byName.at("Grading thresholds of the weighted count").value, "2, 3, 4");
  // The file is only read.
  EXPECT_EQ(tqs_test::ReadFile(file), text);
  EXPECT_EQ(std::filesystem::last_write_time(file), before);
}

TEST(ParametersInEffect, DefaultsWithoutAFile) {
  TempDir dir;
  // An empty path and a path where no file exists must give the same defaults, without a message.
  for (const std::string& file : {std::string(), dir.file("parameters.txt")}) {
    const Read r = ReadFrom(file);
    EXPECT_EQ(r.byName.at("Component height limit").value, "1");
    EXPECT_EQ(r.byName.at("Component height limit").source, "default (no parameters file)");
    EXPECT_EQ(r.byName.at("Stress threat weight limit 1").value, "2");
    EXPECT_TRUE(r.outcome.messages.empty());
  }
  // Reading must not create the file it did not find.
  EXPECT_FALSE(tqs_test::FileExists(dir.file("parameters.txt")));
}

TEST(ParametersInEffect, FindingsNameTheFileAndLine) {
  TempDir dir;
  const std::string file = dir.write("parameters.txt", "Solver_MOL=4\nSolver_CHL=abc\n");
  const Read r = ReadFrom(file);
  // Stops the test here unless there is exactly one message, since the next lines index it; the
  // valid first line adds none.
  ASSERT_EQ(r.outcome.messages.size(), 1u);
  EXPECT_EQ(r.outcome.messages[0].file, file);
  EXPECT_EQ(r.outcome.messages[0].line, 2);
  // The rejected "abc" leaves the default of 1 in effect.
  EXPECT_EQ(r.byName.at("Component height limit").value, "1");
}

}  // namespace
