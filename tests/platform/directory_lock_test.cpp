// DirectoryLock: nested holders in one process, exclusion across processes, and the removal of
// abandoned temporaries by the first holder.
#include "platform/directory_lock.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "support/test_files.h"
#include "text/atomic_output_file.h"
#include "text/native_file.h"

using tqs::DirectoryLock;
using tqs_test::FileExists;

namespace {

#if defined(_WIN32)
// Whether another process could take the lock of `dir` without waiting. Windows locks a range of
// a file through one handle, and refuses every other handle, this process's as any other's.
bool AnotherProcessCanLock(const std::string& dir) {
  tqs::native::File lock;
  std::string error;
  return tqs::native::LockDirectory(dir, false, lock, error) == tqs::native::Locked::Ok;
}
#else
// Whether another process could take the lock of `dir` without waiting. The child asks the system
// directly: its copy of the parent's memory would count it among the parent's holders.
bool AnotherProcessCanLock(const std::string& dir) {
  const pid_t child = ::fork();
  if (child == 0) {
    tqs::native::File lock;
    std::string error;
    ::_exit(tqs::native::LockDirectory(dir, false, lock, error) == tqs::native::Locked::Ok ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

}  // namespace

TEST(DirectoryLock, NestedHoldersShareItUntilTheLastReleases) {
  tqs_test::TempDir dir;
  EXPECT_TRUE(AnotherProcessCanLock(dir.str()));
  DirectoryLock outer;
  ASSERT_EQ(outer.Acquire(dir.str(), false), DirectoryLock::Result::Locked);
  {
    DirectoryLock inner;
    // Another spelling of the same directory is the same lock.
    ASSERT_EQ(inner.Acquire(dir.str() + "/.", false), DirectoryLock::Result::Locked);
    EXPECT_FALSE(AnotherProcessCanLock(dir.str()));
  }
  EXPECT_FALSE(AnotherProcessCanLock(dir.str()));
  DirectoryLock moved = std::move(outer);
  EXPECT_FALSE(outer.Held());
  EXPECT_TRUE(moved.Held());
  moved.Release();
  EXPECT_TRUE(AnotherProcessCanLock(dir.str()));
  std::filesystem::remove(dir.path());
  DirectoryLock missing;
  EXPECT_EQ(missing.Acquire(dir.str(), false), DirectoryLock::Result::Failed);
  EXPECT_NE(missing.Failure(), "");
  EXPECT_TRUE(std::filesystem::create_directories(dir.path()));
}

TEST(DirectoryLock, TheFirstHolderRemovesWhatDeadWritersLeft) {
  tqs_test::TempDir dir;
  const std::string dead = tqs::TemporaryNameOf(dir.file("ZN_DMA_PartData.log"), "abcdefabcdef");
  tqs_test::WriteFile(dead, "a killed run's half log\n");
  dir.write("FailedParts.txt", "Part: U1 3\n");
  DirectoryLock lock;
  ASSERT_EQ(lock.Acquire(dir.str(), true), DirectoryLock::Result::Locked);
  EXPECT_FALSE(FileExists(dead));
  EXPECT_TRUE(FileExists(dir.file("FailedParts.txt")));
}

#if !defined(_WIN32)
// The holder is a child process, which Windows has no fork to make.
TEST(DirectoryLock, ARunWaitsAndSaysSo) {
  tqs_test::TempDir dir;
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    DirectoryLock lock;
    const bool locked = lock.Acquire(dir.str(), false) == DirectoryLock::Result::Locked;
    const char c = locked ? 'y' : 'n';
    static_cast<void>(::write(ready[1], &c, 1));
    ::usleep(200000);
    ::_exit(0);
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  std::vector<TQS_Diagnostic> seen;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { seen.push_back(d); });
  DirectoryLock lock = tqs::LockForRun(dir.str());
  TQS_SetDiagnosticHandler(nullptr);
  EXPECT_TRUE(lock.Held());
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].file, dir.str());
  EXPECT_EQ(seen[0].message, "another run is using this analysis directory; waiting for it to end");
  ::close(ready[0]);
  ::close(ready[1]);
}
#endif

// A directory replaced while a process waits for its lock (tqs solve swaps in the new analysis):
// the waiter ends up holding the lock of the directory now at the path, not of the old one.
TEST(DirectoryLock, AWaiterLocksTheDirectoryThatReplacedTheOneItWaitedFor) {
  tqs_test::TempDir root;
  const std::filesystem::path dir = root.path() / "analysis";
  std::filesystem::create_directory(dir);
  std::string error;
  tqs::native::File held;
  ASSERT_EQ(tqs::native::LockDirectory(dir.string(), false, held, error), tqs::native::Locked::Ok);
  tqs::native::File waiter;
  std::string waiterError;
  tqs::native::Locked waited = tqs::native::Locked::Failed;
  std::thread waiting(
      [&] { waited = tqs::native::LockDirectory(dir.string(), true, waiter, waiterError); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // until it sleeps on the old one
  std::filesystem::create_directory(root.path() / "new");
  std::filesystem::rename(dir, root.path() / "old");
  std::filesystem::rename(root.path() / "new", dir);
  held = tqs::native::File();
  waiting.join();
  ASSERT_EQ(waited, tqs::native::Locked::Ok) << waiterError;
  EXPECT_FALSE(AnotherProcessCanLock(dir.string()));
  waiter = tqs::native::File();
  EXPECT_TRUE(AnotherProcessCanLock(dir.string()));
}
