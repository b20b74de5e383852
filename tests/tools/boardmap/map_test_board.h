// Board map tests: writable copies of the test analysis directories the maps are drawn from.
#pragma once

#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace tqs_test {

// A writable copy of a test analysis directory: every run writes into its directory.
inline std::string CopyOf(const std::filesystem::path& source, const TempDir& temp,
                          const std::string& name) {
  const std::filesystem::path target = temp.path() / name;
  std::filesystem::copy(source, target, std::filesystem::copy_options::recursive);
  return target.string();
}

// The test board: parts on both sides, one rotated, one without a verdict.
inline std::string BoardCopy(const TempDir& temp) {
  return CopyOf(std::filesystem::path(TQS_TEST_DATA_DIR) / "map" / "board", temp, "board");
}

}  // namespace tqs_test
