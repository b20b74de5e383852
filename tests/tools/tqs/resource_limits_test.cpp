// Runs under too few file descriptors or too little address space: every run either gives the
// verdicts of an unconstrained run or fails with a non-zero status and the system's reason, and
// a failed run leaves the earlier failed-parts file as it was. Each run is a forked child with
// its limit set, so that the test process keeps its own.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "tqs_runner.h"

using tqs_test::CopyExample;
using tqs_test::ReadFile;
using tqs_test::RunTqs;
using tqs_test::TempDir;
using tqs_test::TqsResult;

namespace {

// ASan reserves its shadow memory at start and cannot live under an address-space limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceLimitsWork = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSpaceLimitsWork = false;
#else
constexpr bool kAddressSpaceLimitsWork = true;
#endif
#else
constexpr bool kAddressSpaceLimitsWork = true;
#endif

// The address space the process has mapped now, in bytes.
rlim_t MappedBytes() {
  unsigned long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%lu", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

struct Limit {
  int resource;
  const char* name;
  // RLIMIT_NOFILE: the number of descriptors. RLIMIT_AS: megabytes beyond what the child has
  // mapped when the limit is set.
  rlim_t value;
};

// Runs tqs in a forked child under the soft limit, raised again to the hard limit once the run
// is over so that the child can report; the status, the output and the messages come back
// through a pipe.
TqsResult RunLimited(const std::vector<std::string>& args, const Limit& limit) {
  TqsResult r;
  int pipe[2];
  if (::pipe(pipe) != 0) return r;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe[0]);
    rlimit old{};
    ::getrlimit(limit.resource, &old);
    rlimit tight = old;
    tight.rlim_cur =
        limit.resource == RLIMIT_AS ? MappedBytes() + (limit.value << 20) : limit.value;
    ::setrlimit(limit.resource, &tight);
    TqsResult child;
    try {
      child = RunTqs(args);
    } catch (...) {
      child.err = "an exception left tqs";
    }
    ::setrlimit(limit.resource, &old);
    const std::string report = std::to_string(child.status) + ' ' +
                               std::to_string(child.out.size()) + '\n' + child.out + child.err;
    static_cast<void>(::write(pipe[1], report.data(), report.size()));
    ::_exit(0);
  }
  ::close(pipe[1]);
  std::string report;
  char chunk[4096];
  for (ssize_t n; (n = ::read(pipe[0], chunk, sizeof chunk)) > 0;) report.append(chunk, n);
  ::close(pipe[0]);
  int wait = 0;
  ::waitpid(pid, &wait, 0);
  const std::size_t nl = report.find('\n');
  if (nl == std::string::npos) {
    r.err = "the child ended without a report, wait status " + std::to_string(wait);
    return r;
  }
  const std::size_t space = report.find(' ');
  r.status = std::stoi(report.substr(0, space));
  const std::size_t outSize = std::stoul(report.substr(space + 1, nl - space - 1));
  r.out = report.substr(nl + 1, outSize);
  r.err = report.substr(nl + 1 + outSize);
  return r;
}

bool NamesASystemReason(const std::string& err) {
  for (const char* reason :
       {"Too many open files", "Cannot allocate memory", "Resource temporarily unavailable"}) {
    if (err.find(reason) != std::string::npos) return true;
  }
  return false;
}

constexpr const char* kEarlierVerdicts = "Part: EARLIER 3\nSF: 1 100 3\n\n\n";

}  // namespace

TEST(ResourceLimits, EveryRunGivesTheUnconstrainedVerdictsOrFailsWithTheReason) {
  std::vector<Limit> limits;
  for (const rlim_t files : {4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 24, 64}) {
    limits.push_back({RLIMIT_NOFILE, "open files", files});
  }
  if (kAddressSpaceLimitsWork) {
    for (const rlim_t megabytes : {1, 4, 16, 48, 96, 192, 512}) {
      limits.push_back({RLIMIT_AS, "address space (MB more)", megabytes});
    }
  }
  for (const char* analysis : {"stress", "transition"}) {
    // The example board's model file is larger than one piece of the threaded model reader.
    TempDir reference;
    CopyExample("board", reference.path());
    const std::string data =
        std::string(analysis) == "stress" ? "ZN_SMA_PartData.log" : "ZN_DMA_PartData.log";
    const std::string ref = reference.file("analysis");
    ASSERT_EQ(RunTqs({"run", ref, "--quiet", "--analysis", analysis}).status, 0);
    const std::string verdicts = ReadFile(ref + "/FailedParts.txt");
    ASSERT_NE(verdicts.find("Part: "), std::string::npos);
    const std::string partData = ReadFile(ref + "/" + data);

    int passed = 0;
    int failed = 0;
    for (const Limit& limit : limits) {
      for (const char* threads : {"1", "8"}) {
        SCOPED_TRACE(std::string(analysis) + ", " + limit.name + " " + std::to_string(limit.value) +
                     ", threads " + threads);
        TempDir board;
        CopyExample("board", board.path());
        const std::string dir = board.file("analysis");
        tqs_test::WriteFile(dir + "/FailedParts.txt", kEarlierVerdicts);
        const TqsResult r = RunLimited(
            {"run", dir, "--quiet", "--analysis", analysis, "--threads", threads}, limit);
        const std::string after = ReadFile(dir + "/FailedParts.txt");
        if (r.status == 0) {
          ++passed;
          EXPECT_EQ(after, verdicts);
          EXPECT_EQ(ReadFile(dir + "/" + data), partData);
          continue;
        }
        ++failed;
        EXPECT_GT(r.status, 0) << r.err;
        EXPECT_TRUE(NamesASystemReason(r.err)) << r.err;
        // Failed before its outputs, or only at one of them: never other verdicts.
        EXPECT_TRUE(after == kEarlierVerdicts || after == verdicts) << after;
      }
    }
    // The table spans limits that stop a run and limits that let it through.
    EXPECT_GT(passed, 0) << analysis;
    EXPECT_GT(failed, 0) << analysis;
  }
}

// Showing the verdicts of a run under the same limits: the same answer as without them, or a
// failure that says why; never fewer failed parts, or none, from a file that could not be read.
TEST(ResourceLimits, ShowGivesTheUnconstrainedVerdictsOrFailsWithTheReason) {
  TempDir board;
  CopyExample("board", board.path());
  const std::string dir = board.file("analysis");
  ASSERT_EQ(RunTqs({"run", dir, "--quiet"}).status, 0);
  int passed = 0;
  int failed = 0;
  for (const char* all : {"", "--all"}) {
    std::vector<std::string> args = {"show", dir};
    if (*all) args.push_back(all);
    const TqsResult unconstrained = RunTqs(args);
    ASSERT_EQ(unconstrained.status, 0) << unconstrained.err;
    ASSERT_NE(unconstrained.out.find("Y1"), std::string::npos) << unconstrained.out;
    for (const rlim_t files : {3, 4, 5, 6, 8, 16}) {
      SCOPED_TRACE(std::string(all) + " open files " + std::to_string(files));
      const TqsResult r = RunLimited(args, {RLIMIT_NOFILE, "open files", files});
      if (r.status == 0) {
        ++passed;
        EXPECT_EQ(r.out, unconstrained.out) << r.err;
        continue;
      }
      ++failed;
      EXPECT_TRUE(NamesASystemReason(r.err)) << r.err;
      EXPECT_EQ(r.out, "");
    }
  }
  EXPECT_GT(passed, 0);
  EXPECT_GT(failed, 0);
}
