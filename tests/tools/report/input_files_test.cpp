// The files of a run as the report lists them.
#include "report/input_files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/test_files.h"

namespace {

using tqs_test::TempDir;

// Checks the rows the report lists for a run's files: first one file's size, UTC time and absence,
// then which files are listed for a given analysis and number of modes. Expected lists hold bare
// file names in row order, so paths are cut to their last part and the temporary directory drops
// out.
std::vector<std::string> Names(const std::vector<tqs::cli::FileRow>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) out.push_back(std::filesystem::path(r.path).filename().string());
  return out;
}

TEST(InputFiles, SizeAndModificationTimeInUtc) {
  TempDir dir;
  const std::string file = dir.write("bbox.txt", "12345");
  // 2021-03-04 05:06:07 UTC.
  const auto when = std::chrono::sys_seconds{std::chrono::seconds{1614834367}};
  // The file clock's epoch may differ from the system clock's, so the UTC instant is converted
  // before it is set.
  std::filesystem::last_write_time(file, std::chrono::file_clock::from_sys(when));

  const tqs::cli::FileRow row = tqs::cli::DescribeFile("bounding-box file", file);
  EXPECT_TRUE(row.present);
  EXPECT_EQ(row.size, 5u);
  EXPECT_EQ(row.modified, "2021-03-04 05:06:07 UTC");

  // Nothing was written under this name; the row still comes back, with its role, marked as not
  // present.
  const tqs::cli::FileRow missing = tqs::cli::DescribeFile("model file", dir.file("model.qmod"));
  EXPECT_FALSE(missing.present);
  EXPECT_EQ(missing.role, "model file");
}

TEST(InputFiles, PerModeFilesOfTheAnalysisThatRan) {
  TempDir dir;
  const auto sources = tqs::cli::DefaultMapSources(dir.str());
  using V = std::vector<std::string>;
  const V common{"results.qslv", "model.qmod", "bbox.txt", "bbox_simplified.txt"};
  V stress = common;
  stress.insert(stress.end(), {"result-1.qstr", "result-2.qstr"});
  // The empty parameters path adds no row here.
  EXPECT_EQ(Names(tqs::cli::DescribeInputs(sources, "", "stress", 2)), stress);

  V transition = common;
  transition.insert(transition.end(),
                    {"parameters.txt", "result-9.qdis", ".d09", "result-10.qdis", ".d10"});
  const auto rows = tqs::cli::DescribeInputs(sources, dir.file("parameters.txt"), "transition", 10);
  V last(Names(rows));
  // Keeps the first five names and the last four. With two files a mode, 10 modes make 5 + 20 = 25
  // names, and the 16 of modes 1 to 8 go unchecked.
  last.erase(last.begin() + 5, last.end() - 4);
  EXPECT_EQ(last, transition);
  // Not knowing the analysis, both kinds are listed.
  EXPECT_EQ(tqs::cli::DescribeInputs(sources, "", "", 1).size(), common.size() + 3);
}

}  // namespace
