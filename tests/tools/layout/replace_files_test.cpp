// ReplaceFiles: all files replaced or none, through temporaries that follow no planted link.
#include "layout/replace_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace fs = std::filesystem;
using tqs::layout::ReplaceFiles;
using tqs_test::ReadFile;

// Replacing a group of files is checked by its effect on a real temporary directory. On success
// each target holds its new text, even when links already stand beside the targets; on failure one
// bad target keeps the other's old text in place.
TEST(ReplaceFiles, ReplacesEveryFileAndFollowsNoPlantedLink) {
  tqs_test::TempDir dir;
  if (!tqs_test::CanMakeSymlinks(dir)) GTEST_SKIP() << "this system makes no symbolic links";
  tqs_test::TempDir outside;
  const std::string victim = outside.write("victim", "precious\n");
  dir.write("bbox.txt", "old\n");
  // A write through either link would change `victim` in the other directory, which the last check
  // would show.
  fs::create_symlink(victim, dir.file("bbox.txt.tqs-new"));
  fs::create_symlink(victim, dir.file("bbox_simplified.txt.tqs-new"));
  std::string error;
  ASSERT_TRUE(ReplaceFiles(
      {{dir.file("bbox.txt"), "U1\n"}, {dir.file("bbox_simplified.txt"), "U1 1\n"}}, error))
      << error;
  EXPECT_EQ(ReadFile(dir.file("bbox.txt")), "U1\n");
  EXPECT_EQ(ReadFile(dir.file("bbox_simplified.txt")), "U1 1\n");
  EXPECT_EQ(ReadFile(victim), "precious\n");
}

TEST(ReplaceFiles, OneFileThatCannotBeWrittenLeavesThemAll) {
  tqs_test::TempDir dir;
  dir.write("bbox.txt", "old\n");
  // A directory cannot be overwritten as a file even by root, whom permission bits would not stop.
  fs::create_directories(dir.path() / "bbox_simplified.txt");
  std::string error;
  EXPECT_FALSE(ReplaceFiles(
      {{dir.file("bbox.txt"), "new\n"}, {dir.file("bbox_simplified.txt"), "new\n"}}, error));
  EXPECT_EQ(error, dir.file("bbox_simplified.txt") + ": cannot be written: it is a directory");
  EXPECT_EQ(ReadFile(dir.file("bbox.txt")), "old\n");
  // The two entries are bbox.txt and the directory; a temporary left behind would make three.
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir.path())) entries += e.exists() ? 1 : 0;
  EXPECT_EQ(entries, 2);
}
