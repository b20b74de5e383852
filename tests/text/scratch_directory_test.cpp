// ScratchDirectory: a directory of one's own in the parent asked for, gone with all it holds.
#include "text/scratch_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/test_files.h"

namespace fs = std::filesystem;

TEST(ScratchDirectory, IsMadeInItsParentAndRemovedWithWhatItHolds) {
  tqs_test::TempDir parent;
  // The path is copied out because the scratch object is gone at the end of the inner block, and
  // its removal can be checked only after that.
  fs::path made;
  {
    const tqs::ScratchDirectory scratch("tqs-scratch-", parent.path());
    made = scratch.Path();
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.parent_path(), parent.path());
    // A search from the back that starts at position 0 can match only there, so 0 means the name
    // begins with the prefix.
    EXPECT_EQ(made.filename().string().rfind("tqs-scratch-", 0), 0u);
    fs::create_directory(made / "inner");
    tqs_test::WriteFile(made / "inner" / "log.txt", "text\n");
  }
  EXPECT_FALSE(fs::exists(made));
  EXPECT_TRUE(tqs_test::NamesIn(parent.path()).empty());
}

TEST(ScratchDirectory, AParentThatIsMissingGivesNoDirectory) {
  tqs_test::TempDir parent;
  const tqs::ScratchDirectory scratch("tqs-scratch-", parent.path() / "missing");
  // Failure shows as an empty path, and the missing parent is not created on the way.
  EXPECT_TRUE(scratch.Path().empty());
  EXPECT_FALSE(fs::exists(parent.path() / "missing"));
}
