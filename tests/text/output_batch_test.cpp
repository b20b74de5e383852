// OutputBatch: targets replaced together at the commit or, for many files, in rounds while the
// caller writes, each whole at every moment, also when the writer is killed; each failure reported
// for its own file, nothing left behind, and files the batch cannot hold closed at once.
#include "text/output_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "text/atomic_output_file.h"
#include "text/diagnostics.h"
#include "text/native_file.h"
#include "text/scratch_directory.h"

#if defined(__linux__) && defined(__x86_64__)
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#endif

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

// Files enough for several rounds, each with an old text and a new one long enough to be seen
// cut short.
struct ManyFiles {
  static constexpr std::size_t kCount = 3 * OutputBatch::kRoundFiles + 7;

  explicit ManyFiles(const fs::path& dir) {
    for (std::size_t i = 0; i < kCount; ++i) {
      targets.push_back((dir / ("p" + std::to_string(i) + ".log")).string());
      tqs_test::WriteFile(targets.back(), "old " + std::to_string(i) + "\n");
      std::string text;
      for (int line = 0; line < 200; ++line) text += "new " + std::to_string(i) + " line\n";
      texts.push_back(text + "end\n");
    }
  }
  // Whether target i holds its old text or its whole new one.
  bool Whole(std::size_t i) const {
    const std::string now = ReadFile(targets[i]);
    return now == "old " + std::to_string(i) + "\n" || now == texts[i];
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const std::string& t : targets) names.push_back(fs::path(t).filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::vector<std::string> targets;
  std::vector<std::string> texts;
};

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

// Many files go in place in rounds while the caller writes the next ones: every target holds its
// old text or its whole new one at every moment; the commit waits for all of them, and a batch
// ended without one puts in place the rounds it began and discards the files still waiting.
TEST(OutputBatch, ManyFilesGoInPlaceInRoundsEachWholeAtEveryMoment) {
  for (const bool commit : {true, false}) {
    SCOPED_TRACE(commit ? "committed" : "not committed");
    tqs_test::TempDir dir;
    if (!FilesWait(dir)) GTEST_SKIP() << "this system closes every file at once";
    const ManyFiles files(dir.path());
    tqs::DiagnosticCapture capture;
    {
      OutputBatch batch(dir.str());
      for (std::size_t i = 0; i < ManyFiles::kCount; ++i) {
        Write(batch, files.targets[i], files.texts[i]);
        if (i % 16 == 0) {
          for (std::size_t j = 0; j < ManyFiles::kCount; ++j) ASSERT_TRUE(files.Whole(j)) << j;
        }
      }
      if (commit) {
        batch.Commit();
        for (std::size_t i = 0; i < ManyFiles::kCount; ++i) {
          EXPECT_EQ(ReadFile(files.targets[i]), files.texts[i]);
        }
      }
    }
    for (std::size_t i = 0; i < ManyFiles::kCount; ++i) EXPECT_TRUE(files.Whole(i)) << i;
    EXPECT_EQ(tqs_test::NamesIn(dir.path()), files.Names());
    EXPECT_TRUE(capture.Take().empty());
  }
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

// A file of an early round whose target turned into a directory is reported at the commit, once,
// worded as a plain close words it, and every other file of the batch lands.
TEST(OutputBatch, AFailureInARoundIsReportedAtTheCommit) {
  tqs_test::TempDir dir;
  if (!FilesWait(dir)) GTEST_SKIP() << "this system closes every file at once";
  const ManyFiles files(dir.path());
  const std::string lost = dir.file("lost.log");
  tqs::DiagnosticCapture capture;
  {
    OutputBatch batch(dir.str());
    Write(batch, lost, "verdicts\n");
    fs::create_directories(fs::path(lost) / "inside");
    for (std::size_t i = 0; i < ManyFiles::kCount; ++i) {
      Write(batch, files.targets[i], files.texts[i]);
    }
    EXPECT_TRUE(capture.Take().empty());
    batch.Commit();
    EXPECT_EQ(Messages(capture.Take()),
              std::vector<std::string>{lost + ": not written: cannot rename the temporary file "
                                              "over it: Is a directory; nothing there is "
                                              "replaced"});
  }
  for (std::size_t i = 0; i < ManyFiles::kCount; ++i) {
    EXPECT_EQ(ReadFile(files.targets[i]), files.texts[i]);
  }
  std::vector<std::string> names = files.Names();
  names.push_back("lost.log");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(tqs_test::NamesIn(dir.path()), names);
  EXPECT_TRUE(capture.Take().empty());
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

#if defined(__linux__) && defined(__x86_64__)
namespace {

// Runs `work` in a child process traced with all its threads and kills the child as one of its
// threads enters its `which`-th (from 1) link, rename or unlink: the steps by which a batch sets
// an old file aside, puts a new one in place and removes the old one. False when the child ended
// before that call.
bool KillAtStep(const std::function<void()>& work, int which) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::raise(SIGSTOP);
    work();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ::ptrace(
      PTRACE_SETOPTIONS, child, nullptr,
      reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL | PTRACE_O_TRACECLONE));
  ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
  std::map<pid_t, bool> entering;  // per thread: whether its next system-call stop is an entry
  int steps = 0;
  for (;;) {
    const pid_t tid = ::waitpid(-1, &status, __WALL);
    if (tid < 0) return false;
    if (WIFEXITED(status) || WIFSIGNALED(status)) {
      if (tid == child) return false;
      continue;
    }
    int signal = 0;
    if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
      auto [it, fresh] = entering.try_emplace(tid, true);
      if (it->second) {
        const long call =
            ::ptrace(PTRACE_PEEKUSER, tid,
                     reinterpret_cast<void*>(offsetof(user_regs_struct, orig_rax)), nullptr);
        const bool step = call == SYS_link || call == SYS_linkat || call == SYS_rename ||
                          call == SYS_renameat || call == SYS_renameat2 || call == SYS_unlink ||
                          call == SYS_unlinkat;
        if (step && ++steps == which) {
          ::kill(child, SIGKILL);
          // The process is reaped only after each of its threads is.
          for (pid_t dead = 0; dead >= 0;) {
            dead = ::waitpid(-1, &status, __WALL);
            if (dead == child && (WIFEXITED(status) || WIFSIGNALED(status))) break;
          }
          return true;
        }
      }
      it->second = !it->second;
      static_cast<void>(fresh);
    } else if (WSTOPSIG(status) != SIGSTOP && WSTOPSIG(status) != SIGTRAP) {
      signal = WSTOPSIG(status);  // a signal of the child's own, delivered on
    }
    ::ptrace(PTRACE_SYSCALL, tid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal)));
  }
}

}  // namespace

// A writer killed at any step of any round, on any of the batch's threads, leaves every target
// with its old text or its whole new one, and nothing that the next run's removal of abandoned
// temporaries leaves behind.
TEST(OutputBatch, AKillAtAnyStepLeavesEveryTargetWholeAndOnlyTemporariesBehind) {
  // On a RAM disk where there is one: each round of the test rewrites and removes hundreds of
  // files, which a disk that discards freed blocks makes slow.
  const tqs_test::TempDir onDisk;
  const tqs::ScratchDirectory inRam("tqs-batch-", "/dev/shm");
  const fs::path dir = inRam.Path().empty() ? onDisk.path() : inRam.Path();
  tqs::native::File handle;
  std::string error;
  if (!tqs::native::OpenFileSystemSync(dir.string(), handle, error)) {
    GTEST_SKIP() << "this system closes every file at once";
  }
  const ManyFiles files(dir);
  const auto write = [&] {
    OutputBatch batch(dir.string());
    for (std::size_t i = 0; i < ManyFiles::kCount; ++i) {
      Write(batch, files.targets[i], files.texts[i]);
    }
    batch.Commit();
  };
  constexpr int kSteps = 3 * static_cast<int>(ManyFiles::kCount);
  int killed = 0;
  // The first steps, a round's last and the next's first, later rounds' and the last steps.
  const int steps[] = {1, 2, 64, 65, 130, 260, 400, kSteps - 1, kSteps};
  for (const int which : steps) {
    SCOPED_TRACE(which);
    for (std::size_t i = 0; i < ManyFiles::kCount; ++i) {
      tqs_test::WriteFile(files.targets[i], "old " + std::to_string(i) + "\n");
    }
    if (KillAtStep(write, which)) ++killed;
    for (std::size_t i = 0; i < ManyFiles::kCount; ++i) ASSERT_TRUE(files.Whole(i)) << i;
    tqs::RemoveAbandonedTemporaries(dir.string());
    EXPECT_EQ(tqs_test::NamesIn(dir), files.Names());
    for (std::size_t i = 0; i < ManyFiles::kCount; ++i) ASSERT_TRUE(files.Whole(i)) << i;
  }
  // Every step named was reached: a link, a rename and a removal for each file.
  EXPECT_EQ(killed, static_cast<int>(std::size(steps)));
}
#endif
