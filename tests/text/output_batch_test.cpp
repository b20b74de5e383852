// OutputBatch: targets replaced together at the commit, each failure reported for its own file,
// nothing left behind, and files the batch cannot hold closed at once.
#include "text/output_batch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "text/atomic_output_file.h"
#include "text/diagnostics.h"
#include "text/native_file.h"
#include "text/scratch_directory.h"

namespace fs = std::filesystem;
using tqs::AtomicOutputFile;
using tqs::OutputBatch;
using tqs_test::ReadFile;

namespace {

constexpr auto kReplace = AtomicOutputFile::Mode::Replace;

// Whether this system lets a batch hold its files until the commit; elsewhere each is closed at
// once, which the tests then expect.
bool FilesWait(const tqs_test::TempDir& dir) {
  tqs::native::File handle;
  std::string error;
  return tqs::native::OpenFileSystemSync(dir.str(), handle, error);
}

void Write(OutputBatch& batch, const std::string& path, const std::string& text) {
  AtomicOutputFile out;
  ASSERT_TRUE(out.Open(path, kReplace));
  out << text;
  batch.Close(out);
}

}  // namespace

TEST(OutputBatch, EveryTargetChangesAtTheCommitAndNothingElseStays) {
  tqs_test::TempDir dir;
  const std::string a = dir.write("a.log", "old a\n");
  const std::string b = dir.file("b.log");
  const bool waits = FilesWait(dir);
  tqs::DiagnosticCapture capture;
  {
    OutputBatch batch(dir.str());
    Write(batch, a, "new a\n");
    Write(batch, b, "new b\n");
    if (waits) {
      EXPECT_EQ(ReadFile(a), "old a\n");
      EXPECT_FALSE(tqs_test::FileExists(b));
      EXPECT_EQ(tqs_test::NamesIn(dir.path()).size(), 3u);
    }
    batch.Commit();
    EXPECT_EQ(ReadFile(a), "new a\n");
    EXPECT_EQ(ReadFile(b), "new b\n");
    // Committed once, the batch holds nothing more to put in place or to discard.
    batch.Commit();
  }
  EXPECT_EQ(tqs_test::NamesIn(dir.path()), (std::vector<std::string>{"a.log", "b.log"}));
  EXPECT_TRUE(capture.Take().empty());
}

// The old files are set aside under a name of their own before the renames and removed by
// workers, several for many files; a name the user gave an old file is left with its text, and
// the batch leaves no other, also when a second commit follows while the first files go.
TEST(OutputBatch, ReplacedFilesAreRemovedAfterTheCommitAndOtherNamesOfThemKeepTheirText) {
  tqs_test::TempDir dir;
  if (!FilesWait(dir)) GTEST_SKIP() << "this system closes every file at once";
  std::vector<std::string> targets;
  for (int i = 0; i < 300; ++i) {
    targets.push_back(dir.write("p" + std::to_string(i) + ".log", "old\n"));
  }
  // In the shares of two different removers.
  const std::string kept = dir.file("kept.log");
  fs::create_hard_link(targets[3], kept);
  const std::string keptToo = dir.file("kept-too.log");
  fs::create_hard_link(targets[252], keptToo);
  tqs::DiagnosticCapture capture;
  {
    OutputBatch batch(dir.str());
    for (const std::string& target : targets) Write(batch, target, "new\n");
    batch.Commit();
    for (const std::string& target : targets) EXPECT_EQ(ReadFile(target), "new\n");
    for (int i = 0; i < 40; ++i) Write(batch, targets[static_cast<std::size_t>(i)], "newer\n");
    batch.Commit();
    EXPECT_EQ(ReadFile(targets[39]), "newer\n");
  }
  EXPECT_EQ(ReadFile(kept), "old\n");
  EXPECT_EQ(ReadFile(keptToo), "old\n");
  EXPECT_EQ(fs::hard_link_count(targets[3]), 1u);
  EXPECT_EQ(fs::hard_link_count(targets[252]), 1u);
  EXPECT_EQ(tqs_test::NamesIn(dir.path()).size(), targets.size() + 2);
  EXPECT_TRUE(capture.Take().empty());
}

TEST(OutputBatch, FilesNotCommittedAreDiscardedAndTheirTargetsKept) {
  tqs_test::TempDir dir;
  const std::string a = dir.write("a.log", "old a\n");
  if (!FilesWait(dir)) GTEST_SKIP() << "this system closes every file at once";
  {
    OutputBatch batch(dir.str());
    Write(batch, a, "new a\n");
    Write(batch, dir.file("b.log"), "new b\n");
  }
  EXPECT_EQ(ReadFile(a), "old a\n");
  EXPECT_EQ(tqs_test::NamesIn(dir.path()), std::vector<std::string>{"a.log"});
}

#if !defined(_WIN32)
namespace {

std::vector<std::string> Messages(const std::vector<TQS_Diagnostic>& findings) {
  std::vector<std::string> messages;
  for (const TQS_Diagnostic& d : findings) messages.push_back(d.file + ": " + d.message);
  return messages;
}

}  // namespace

// A target that turned into a directory before the commit cannot be replaced: that file alone is
// reported, worded as a plain close words it, and the others land. A device is written through at
// once, so its failure is reported at its close, before the commit.
TEST(OutputBatch, EachFailureIsReportedForItsOwnFileAndTheOthersLand) {
  tqs_test::TempDir dir;
  if (!FilesWait(dir)) GTEST_SKIP() << "this system closes every file at once";
  const std::string a = dir.file("a.log");
  const std::string b = dir.write("b.log", "old b\n");
  tqs::DiagnosticCapture capture;
  {
    OutputBatch batch(dir.str());
    Write(batch, a, "new a\n");
    Write(batch, "/dev/full", "verdicts\n");
    Write(batch, b, "new b\n");
    EXPECT_EQ(Messages(capture.Take()),
              std::vector<std::string>{"/dev/full: written only in part: writing failed: No space "
                                       "left on device"});
    fs::create_directories(fs::path(a) / "inside");
    batch.Commit();
    EXPECT_EQ(Messages(capture.Take()),
              std::vector<std::string>{a + ": not written: cannot rename the temporary file over "
                                           "it: Is a directory; nothing there is replaced"});
    EXPECT_EQ(ReadFile(b), "new b\n");
  }
  // The old b is removed by the batch's worker, which its end waits for.
  EXPECT_EQ(tqs_test::NamesIn(dir.path()), (std::vector<std::string>{"a.log", "b.log"}));
  EXPECT_TRUE(fs::is_directory(a));
}

// A file whose link leads to another file system is not covered by the sync of the batch's
// directory: it is synced and replaced at its close.
TEST(OutputBatch, AFileOnAnotherFileSystemIsReplacedAtItsClose) {
  tqs_test::TempDir dir;
  if (!FilesWait(dir)) GTEST_SKIP() << "this system closes every file at once";
  if (!tqs_test::CanMakeSymlinks(dir)) GTEST_SKIP() << "this system makes no symbolic links";
  const tqs::ScratchDirectory shm("tqs-batch-", "/dev/shm");
  const fs::path& elsewhere = shm.Path();
  if (elsewhere.empty()) GTEST_SKIP() << "no /dev/shm here";
  tqs::native::File handle;
  std::string error;
  ASSERT_TRUE(tqs::native::OpenFileSystemSync(dir.str(), handle, error));
  if (tqs::native::IsOnFileSystemOf(handle, elsewhere.string())) {
    GTEST_SKIP() << "/dev/shm is on the file system of the temporary directory";
  }
  const std::string real = (elsewhere / "real.log").string();
  tqs_test::WriteFile(real, "old\n");
  const std::string link = dir.file("link.log");
  fs::create_symlink(real, link);
  OutputBatch batch(dir.str());
  Write(batch, link, "new\n");
  EXPECT_EQ(ReadFile(real), "new\n");
  EXPECT_TRUE(fs::is_symlink(link));
  batch.Commit();
  EXPECT_EQ(ReadFile(real), "new\n");
}
#endif
