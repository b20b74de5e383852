// What no fault may do to a run's outputs: devices and planted links as targets, two runs at once,
// a kill at any rename, a full disk and a read-only directory. Every fault ends with a message,
// keeps the earlier verdicts and touches nothing outside the analysis directory and the named
// outputs.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "text/atomic_output_file.h"
#include "tqs_runner.h"
#include "tqsolver/run_lock.h"

namespace fs = std::filesystem;
using tqs_test::CopyExample;
using tqs_test::FileExists;
using tqs_test::ReadFile;
using tqs_test::RunTqs;
using tqs_test::TempDir;
using tqs_test::TqsResult;

namespace {

// Collects names of either temporary form from one directory, without going into subdirectories.
// The tests expect an empty list once a run has ended or the next one has tidied up.
std::vector<std::string> Temporaries(const fs::path& dir) {
  std::vector<std::string> found;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (tqs::IsTemporaryName(name) || name.ends_with(".partial")) found.push_back(name);
  }
  return found;
}

// Reads everything from `fd` until its writers close it.
std::string Drain(int fd) {
  std::string text;
  char chunk[4096];
  // read gives 0 when the last write end is closed and -1 on an error, and both end the loop. A
  // write end left open in any process would make this wait without end.
  for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) text.append(chunk, n);
  return text;
}

// Runs tqs in a child process, after `prepare` (run in the child), and waits for it.
class ChildRun {
 public:
  // The child sends its result back through a pipe: the status on the first line, then the error
  // text. Standard output is not passed on. Both children can run at once because the constructor
  // does not wait.
  explicit ChildRun(std::vector<std::string> args, std::function<void()> prepare = {}) {
    int pipe[2];
    if (::pipe(pipe) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(pipe[0]);
      // Runs after the fork, so a change such as a dropped capability stays in the child and the
      // test process keeps its own rights.
      if (prepare) prepare();
      const TqsResult r = RunTqs(std::move(args));
      const std::string report = std::to_string(r.status) + '\n' + r.err;
      static_cast<void>(::write(pipe[1], report.data(), report.size()));
      // No exit handlers: the parent's test state is not the child's to tear down.
      ::_exit(0);
    }
    ::close(pipe[1]);
    fd_ = pipe[0];
  }
  TqsResult Wait() {
    TqsResult r;
    // The pipe is emptied before the child is waited for. A report larger than the pipe's buffer
    // would block the child in write, and waiting first would then hang both processes.
    const std::string report = Drain(fd_);
    ::close(fd_);
    ::waitpid(pid_, nullptr, 0);
    const std::size_t nl = report.find('\n');
    // A report without a line break means that the child died before it could write one. The
    // caller gets a default result, as there is no status to parse.
    if (nl == std::string::npos) return r;
    r.status = std::stoi(report.substr(0, nl));
    r.err = report.substr(nl + 1);
    return r;
  }

 private:
  pid_t pid_ = -1;
  int fd_ = -1;
};

// Root passes every permission check; without CAP_DAC_OVERRIDE it meets them as anyone does.
void DropPermissionOverride() {
  // Process id 0 means the caller. This version of the interface splits the capability bits over
  // two 32-bit words, and both bits cleared below lie in the first.
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2] = {};
  ::syscall(SYS_capget, &header, data);
  // CAP_DAC_READ_SEARCH has to go as well, since it alone still passes the checks for reading
  // files and searching directories.
  data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
  ::syscall(SYS_capset, &header, data);
}

// An analysis directory of `parts` parts in a row, each over one node that carries the highest
// stress of every mode, so that every part fails high in the three modes of the tiny example.
void WriteManyFailingParts(const TempDir& dir, int parts) {
  // The example supplies what is not replaced below, such as the mode frequencies 152.3, 287.9 and
  // 410.6 that ManyFailingPartsFile expects.
  CopyExample("tiny", dir.path());
  std::string bbox, simplified, model, stress = "Node Stress\n";
  model = std::to_string(parts) + " nodes\nID X Y Z\n";
  // Part k spans x from 20k to 20k + 10 and node k + 1 lies in its middle. For k = 2 that is 40 to
  // 50 with node 3 at x = 45. The gap of 10 between neighbours keeps a node from counting for two
  // parts.
  for (int k = 0; k < parts; ++k) {
    const std::string x0 = std::to_string(20 * k), x1 = std::to_string(20 * k + 10);
    const std::string id = std::to_string(k + 1), refdes = "P" + std::to_string(k);
    bbox += refdes + " FP VP 1 Top 2 (" + x0 + ",0,0) (" + x1 + ",0,0) (" + x1 + ",10,0) (" + x0 +
            ",10,0)\n";
    simplified += refdes + " FP VP Top " + x0 + " 0 " + x1 + " 10 2 1\n";
    model += id + " " + std::to_string(20 * k + 5) + " 5 1\n";
    stress += id + " 1000\n";
  }
  dir.write("bbox.txt", bbox);
  dir.write("bbox_simplified.txt", simplified);
  dir.write("model.qmod", model);
  for (int mode = 1; mode <= 3; ++mode) {
    dir.write("result-" + std::to_string(mode) + ".qstr", stress);
  }
}

// The failed-parts file that the directory above must give, byte for byte: parts in the order of
// the bounding-box file, each with severity 3 in all three modes and two blank lines after it.
std::string ManyFailingPartsFile(int parts) {
  std::string text;
  for (int k = 0; k < parts; ++k) {
    text += "Part: P" + std::to_string(k) + " 3\nSF: 1 152.3 3\nSF: 2 287.9 3\nSF: 3 410.6 3\n\n\n";
  }
  return text;
}

// A file outside the analysis directory that no fault may touch.
struct Victim {
  explicit Victim(const TempDir& outside) : path(outside.write("victim", "precious\n")) {}
  // The content is compared, so truncating, overwriting or appending to the file through a link
  // would show.
  bool Untouched() const { return ReadFile(path) == "precious\n"; }
  std::string path;
};

}  // namespace

TEST(OutputSafety, ADeviceAsAnOutputIsWrittenThroughAndStaysADevice) {
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node needs root";
  TempDir dir;
  CopyExample("tiny", dir.path());
  const std::string device = dir.file("null-device");
  // Character device 1, 3 is the null device on Linux, which accepts and discards what is written.
  // Making it in the test directory keeps the real one out of reach.
  ASSERT_EQ(::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  dir.write("parameters.txt", "Solver_CHL=1\n");
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{"--failed-parts", device},
        {"--summary", device},
        {"--log", device},
        {"--map", device},
        {"--params", device}}) {
    std::vector<std::string> args{"run", dir.str(), "--quiet"};
    args.insert(args.end(), options.begin(), options.end());
    const TqsResult r = RunTqs(args);
    EXPECT_EQ(r.status, 0) << options[0] << ": " << r.err;
    struct stat st {};
    // lstat looks at the name itself. Had the output been written to a temporary file and renamed
    // over the target, a regular file would be here instead of the device.
    ASSERT_EQ(::lstat(device.c_str(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << options[0];
  }
  // The map command and the trace file take their output path from other options than the loop
  // above, so they are tried separately.
  const TqsResult map = RunTqs({"map", dir.str(), "-o", device});
  EXPECT_EQ(map.status, 0) << map.err;
  const TqsResult trace = RunTqs({"run", dir.str(), "--quiet", "--analysis", "transition",
                                  "--trace", "U1", "--trace-file", device});
  EXPECT_EQ(trace.status, 0) << trace.err;
  struct stat st {};
  ASSERT_EQ(::lstat(device.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  EXPECT_TRUE(Temporaries(dir.path()).empty());
}

TEST(OutputSafety, LinksPlantedAtTemporaryNamesAreNeverFollowed) {
  TempDir dir;
  TempDir outside;
  const Victim victim(outside);
  CopyExample("tiny", dir.path());
  dir.write("parameters.txt", "Solver_CHL=1\n");
  const char* targets[] = {"FailedParts.txt", "summary.log",         "solver.log",
                           "parameters.txt",  "ZN_SMA_PartData.log", "ZN_DMA_PartData.log",
                           "ZN_Trans_U1.log", "board_map.svg",       "transition_trace.log"};
  // Each output gets a link at both temporary forms, leading to the victim. Creating a temporary
  // file by simply opening such a name would follow the link and empty the file outside.
  for (const char* target : targets) {
    fs::create_symlink(victim.path, dir.file(std::string(target) + ".partial"));
    fs::create_symlink(victim.path, tqs::TemporaryNameOf(dir.file(target), "000000000000"));
  }
  // One run for each analysis, because they write different logs. Together they cover the targets
  // listed above.
  EXPECT_EQ(RunTqs({"run", dir.str(), "--quiet", "--map", dir.file("board_map.svg")}).status, 0);
  EXPECT_EQ(
      RunTqs({"run", dir.str(), "--quiet", "--analysis", "transition", "--trace", "U1"}).status, 0);
  EXPECT_TRUE(victim.Untouched());
  for (const char* target : targets) {
    // symlink_status does not follow links, so a planted link that was renamed into place would be
    // reported as a link and not as a regular file.
    EXPECT_EQ(fs::symlink_status(dir.file(target)).type(), fs::file_type::regular) << target;
  }
}

TEST(OutputSafety, TwoRunsAtOnceNeverMixTheirOutputs) {
  // At this size the failed-parts file is about 115 kB, too much for one small buffer, so two
  // unprotected writers would have many chances to interleave.
  constexpr int kParts = 2000;
  constexpr int kRounds = 20;
  TempDir dir;
  WriteManyFailingParts(dir, kParts);
  const std::string expected = ManyFailingPartsFile(kParts);
  for (int round = 0; round < kRounds; ++round) {
    // Both children are started before either is waited for, so they compete for the directory in
    // each round.
    ChildRun first({"run", dir.str(), "--quiet", "--threads", "1"});
    ChildRun second({"run", dir.str(), "--quiet", "--threads", "1"});
    const TqsResult a = first.Wait();
    const TqsResult b = second.Wait();
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    // Both runs have the same input, so whichever finishes last must leave exactly this file. A
    // mixture or a cut-off file would differ.
    ASSERT_EQ(ReadFile(dir.file("FailedParts.txt")), expected) << "round " << round;
    const std::string partData = ReadFile(dir.file("ZN_SMA_PartData.log"));
    ASSERT_EQ(tqs_test::CountOf(partData, "mFP: 3"), kParts) << "round " << round;
  }
  // The appended logs hold every run whole: each run's entries and summary blocks in one piece.
  const std::string summary = ReadFile(dir.file("summary.log"));
  // Each round appends two runs to this log, so 20 rounds give 40 blocks. A lost append would
  // lower the count.
  EXPECT_EQ(tqs_test::CountOf(summary, "Summary Frequencies data:"), 2 * kRounds);
  const std::string log = ReadFile(dir.file("solver.log"));
  std::size_t from = 0;
  // Cuts the log at each start message and expects one closing count in every piece. If two runs
  // were interleaved as start, start, end, end, the first piece would hold none and the second
  // two.
  for (int run = 0; run < 2 * kRounds; ++run) {
    const std::size_t start = log.find("TQS_Solver2::Calculate -- Start", from);
    ASSERT_NE(start, std::string::npos) << "run " << run;
    const std::size_t next = log.find("TQS_Solver2::Calculate -- Start", start + 1);
    const std::string one = log.substr(start, next == std::string::npos ? next : next - start);
    EXPECT_EQ(tqs_test::CountOf(one, "NUMBER OF FAILE PARTS:"), 1) << "run " << run;
    from = start + 1;
  }
  EXPECT_TRUE(Temporaries(dir.path()).empty());
}

namespace {

// Runs tqs in a traced child and kills it as it enters its `which`-th rename (from 1). False when
// the run ended before that rename.
bool KillAtRename(const std::vector<std::string>& args, int which) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    ::raise(SIGSTOP);
    // The child has asked to be traced and stopped itself before this call, so the parent can set
    // its options before the run makes its first system call.
    const TqsResult r = RunTqs(args);
    ::_exit(r.status);
  }
  // Collects the child's own stop. Of the options set next, one marks system-call stops with bit
  // 0x80, which sets them apart from a real SIGTRAP, and the other kills the child if the tracer
  // ends first.
  int status = 0;
  ::waitpid(child, &status, 0);
  ::ptrace(PTRACE_SETOPTIONS, child, nullptr,
           reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
  int renames = 0;
  // A system call stops the child twice, at entry and at exit. The flag tells the two apart, so
  // that a rename is counted once.
  bool entering = true;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
    if (::waitpid(child, &status, 0) < 0 || WIFEXITED(status) || WIFSIGNALED(status)) return false;
    // Stops for other reasons are passed over before the flag changes. Counting one as half of a
    // system call would swap entry and exit from then on.
    if (!WIFSTOPPED(status) || WSTOPSIG(status) != (SIGTRAP | 0x80)) continue;
    if (entering) {
      // At entry the number of the call is in orig_rax, the x86-64 register slot that keeps it
      // while rax is used for the result.
      const long call =
          ::ptrace(PTRACE_PEEKUSER, child,
                   reinterpret_cast<void*>(offsetof(user_regs_struct, orig_rax)), nullptr);
      if ((call == SYS_rename || call == SYS_renameat || call == SYS_renameat2) &&
          ++renames == which) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        // The child has been reaped by now, so its files are closed and its locks released before
        // the caller starts the next run.
        return true;
      }
    }
    entering = !entering;
  }
}

}  // namespace

TEST(OutputSafety, AKillAtAnyRenameLeavesNothingAfterTheNextRun) {
  TempDir dir;
  CopyExample("tiny", dir.path());
  dir.write("parameters.txt", "Solver_CHL=1\n");
  ASSERT_EQ(RunTqs({"run", dir.str(), "--quiet", "--analysis", "transition"}).status, 0);
  const std::string transition = ReadFile(dir.file("FailedParts.txt"));
  ASSERT_EQ(RunTqs({"run", dir.str(), "--quiet"}).status, 0);
  const std::string stress = ReadFile(dir.file("FailedParts.txt"));
  // The two analyses must give different verdicts, or the checks in the loop could not tell whose
  // file was left.
  ASSERT_NE(stress, transition);
  const std::string analyses[] = {"stress", "transition"};
  // The run that follows a kill is of the other analysis. Its verdicts then replace whatever was
  // left, which shows that it did not simply keep the old file.
  for (int a = 0; a < 2; ++a) {
    const std::string& killed = analyses[a];
    const std::string& other = analyses[1 - a];
    // The rename to die at goes up by one until a run ends before reaching it, so the loop needs
    // no fixed number of renames. One thread is used because the tracer follows just the forked
    // one.
    int which = 1;
    for (;
         KillAtRename({"run", dir.str(), "--quiet", "--threads", "1", "--analysis", killed}, which);
         ++which) {
      // What a killed run leaves is never taken for verdicts.
      const std::string left = ReadFile(dir.file("FailedParts.txt"));
      // A kill before the failed-parts file is renamed leaves the earlier analysis's verdicts, a
      // later one leaves the new ones. Either way the file is whole.
      EXPECT_TRUE(left == stress || left == transition) << killed << " rename " << which;
      ASSERT_EQ(RunTqs({"run", dir.str(), "--quiet", "--analysis", other}).status, 0);
      EXPECT_TRUE(Temporaries(dir.path()).empty()) << killed << " rename " << which;
      EXPECT_EQ(ReadFile(dir.file("FailedParts.txt")), other == "stress" ? stress : transition);
    }
    // The loop ends with the first number that was not reached, so a value above 3 proves that at
    // least three renames were interrupted. Without this a run with no renames would pass
    // untested.
    EXPECT_GT(which, 3) << killed;
  }
}

TEST(OutputSafety, EveryOutputOnAFullDiskFailsTheRunAndIsNamed) {
  // Outputs without an option of their own are linked to the full device: a link is followed.
  struct Case {
    std::vector<std::string> options;
    std::string linked;
  };
  // Writes to /dev/full fail with "No space left on device". The entries with an option name it
  // directly, and those with a file name reach it through a link put in that place.
  const std::vector<Case> cases = {
      {{"--failed-parts", "/dev/full"}, ""},
      {{"--summary", "/dev/full"}, ""},
      {{"--log", "/dev/full"}, ""},
      {{"--map", "/dev/full"}, ""},
      {{"--params", "/dev/full"}, ""},
      {{"--analysis", "transition", "--trace", "U1", "--trace-file", "/dev/full"}, ""},
      {{}, "ZN_SMA_PartData.log"},
      {{"--analysis", "transition"}, "ZN_DMA_PartData.log"},
      {{"--analysis", "transition"}, "ZN_Trans_U2.log"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    CopyExample("tiny", dir.path());
    // The message must give the path as the user knows it: the option's value, or the link in the
    // analysis directory and not the device behind it.
    std::string named = "/dev/full";
    if (!c.linked.empty()) {
      named = dir.file(c.linked);
      fs::create_symlink("/dev/full", named);
    }
    std::vector<std::string> args{"run", dir.str(), "--quiet"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const TqsResult r = RunTqs(args);
    const std::string which = c.linked.empty() ? c.options[0] : c.linked;
    EXPECT_EQ(r.status, 73) << which << ": " << r.err;
    // Each failure is named twice, once when it happens and again in the closing line about
    // incomplete outputs, which a user sees last.
    EXPECT_NE(r.err.find("tqs: error: " + named + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("not written completely: " + named), std::string::npos) << r.err;
  }
}

TEST(OutputSafety, AReadOnlyDirectoryKeepsItsVerdictsAndSaysWhy) {
  TempDir dir;
  CopyExample("tiny", dir.path());
  ASSERT_EQ(RunTqs({"run", dir.str(), "--quiet"}).status, 0);
  const std::string before = ReadFile(dir.file("FailedParts.txt"));
  const std::string partData = ReadFile(dir.file("ZN_SMA_PartData.log"));
  // Without write permission no file can be created or renamed in the directory. Execute
  // permission stays for the owner, because without it the existing files could not be opened at
  // all.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::others_read);
  // The logs are made read-only separately: appending to an existing file needs no write
  // permission on its directory, so they could otherwise still grow.
  fs::permissions(dir.file("summary.log"), fs::perms::owner_read);
  fs::permissions(dir.file("solver.log"), fs::perms::owner_read);
  // The transition analysis is used because its verdicts would differ from the stress verdicts
  // already there. The capability is dropped in a child, so this process can still restore the
  // permissions.
  const TqsResult r =
      ChildRun({"run", dir.str(), "--quiet", "--analysis", "transition"}, DropPermissionOverride)
          .Wait();
  // Restored before the checks, so that the files can be read and the temporary directory removed
  // even when a check fails.
  fs::permissions(dir.path(), fs::perms::owner_all);
  // The summary log cannot be opened: the library's code for it ends the run.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("summary.log: not written: cannot open it for appending: Permission denied"),
            std::string::npos)
      << r.err;
  // The earlier stress run's verdicts and part data must both be as they were, so that the two
  // still belong together.
  EXPECT_EQ(ReadFile(dir.file("FailedParts.txt")), before);
  EXPECT_EQ(ReadFile(dir.file("ZN_SMA_PartData.log")), partData);
  EXPECT_TRUE(Temporaries(dir.path()).empty());
}

TEST(OutputSafety, TheStaticCheckOnAFullDiskFailsAndIsNamed) {
  TempDir dir;
  dir.write("TQ_PartData.log", "Part name is U1\nmax stress is 9 MPa\n----------\n");
  // The static command writes its verdicts under this fixed name, so a link is used to send them
  // to the full device.
  fs::create_symlink("/dev/full", dir.file("FailedParts.txt"));
  const TqsResult r = RunTqs({"static", dir.str()});
  EXPECT_EQ(r.status, 73);
  // The whole error text is compared: the failure itself first, then the closing line. Any further
  // message would fail the test.
  EXPECT_EQ(r.err, "tqs: error: " + dir.file("FailedParts.txt") +
                       ": written only in part: writing failed: No space left on device\n"
                       "tqs: error: an output was not written completely: " +
                       dir.file("FailedParts.txt") + "\n");
  // The output went through the link, which is still in place. A rename would have put a regular
  // file here and the full device would not have been met.
  EXPECT_TRUE(fs::is_symlink(dir.file("FailedParts.txt")));
}

TEST(OutputSafety, ABusyDirectoryWithNoWaitFailsAtOnce) {
  TempDir dir;
  CopyExample("tiny", dir.path());
  // Gives the static command its input, so that the lock is the reason it stops and not a missing
  // file.
  dir.write("TQ_PartData.log", "Part name is U1\nmax stress is 9 MPa\n----------\n");
  // The two pipes set the order: over ready the holder says that it has the lock, and closing done
  // lets it go.
  int ready[2];
  int done[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(done), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    ::close(done[1]);
    // The lock is held by a process of its own, as it would be with a second tqs, and lasts until
    // that process exits.
    TQS_RunLock lock;
    const char c = lock.Acquire(dir.str(), false) == TQS_RunLock::Locked ? 'y' : 'n';
    static_cast<void>(::write(ready[1], &c, 1));
    // Blocks until the write end of done is closed everywhere. The holder closed its own copy
    // first, or it would be waiting for itself.
    Drain(done[0]);
    ::_exit(0);
  }
  ::close(done[0]);
  char c = 0;
  // The parent waits here for the answer. Starting the commands earlier could let one of them take
  // the lock before the holder.
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 'y');
  // All four commands run while the holder is blocked. The results are checked after it has been
  // released and reaped, so a failed check leaves no process behind.
  const TqsResult r = RunTqs({"run", dir.str(), "--quiet", "--no-wait"});
  const TqsResult s = RunTqs({"static", dir.str(), "--no-wait"});
  const TqsResult m = RunTqs({"map", dir.str(), "--no-wait"});
  const TqsResult p = RunTqs({"report", dir.str(), "--no-wait"});
  ::close(done[1]);
  ::waitpid(holder, nullptr, 0);
  EXPECT_EQ(r.status, 75);
  EXPECT_EQ(r.err, "tqs: error: " + dir.str() +
                       ": another run is using this analysis directory (--no-wait)\n");
  EXPECT_EQ(r.out, "");
  // A refused command must give up before it creates anything, so none of the output files checked
  // here and below may exist.
  EXPECT_FALSE(FileExists(dir.file("FailedParts.txt")));
  EXPECT_EQ(s.status, 75);
  EXPECT_EQ(m.status, 75);
  EXPECT_FALSE(FileExists(dir.file("board_map.svg")));
  EXPECT_EQ(p.status, 75);
  EXPECT_FALSE(FileExists(dir.file("report.html")));
  ::close(ready[0]);
  ::close(ready[1]);
}
