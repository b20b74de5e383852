// The whole-run benchmark: its spread and lists, and, with stand-ins for tqs, the bare parse and
// the board generator that note each call, what it runs: both 200k-node boards by default, every
// thread count asked for, a warm-up and then at least five timed runs of each command, and a
// transition rerun on a disk directory and on a RAM disk.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "run_spread.h"

namespace fs = std::filesystem;
using tqs_bench::ParseList;
using tqs_bench::SpreadOf;

TEST(BenchSpread, TheMedianOfAnEvenCountIsTheMeanOfTheMiddleTwo) {
  struct Case {
    std::vector<double> times;
    double low, median, high;
  };
  for (const Case& c : {Case{{3, 1, 2}, 1, 2, 3}, Case{{4, 1, 3, 2}, 1, 2.5, 4},
                        Case{{0.5}, 0.5, 0.5, 0.5}, Case{{2, 2, 9, 1, 7}, 1, 2, 9}}) {
    const tqs_bench::Spread s = SpreadOf(c.times);
    EXPECT_EQ(s.low, c.low);
    EXPECT_EQ(s.median, c.median);
    EXPECT_EQ(s.high, c.high);
  }
}

TEST(BenchSpread, ListsAreWholePositiveNumbers) {
  struct Case {
    const char* text;
    std::vector<int> values;
  };
  for (const Case& c :
       {Case{"1,8,16", {1, 8, 16}}, Case{"4000", {4000}}, Case{"", {}}, Case{"0", {}},
        Case{"-1", {}}, Case{"8x", {}}, Case{"1,,2", {}}, Case{"1,", {}}, Case{" 1", {}}}) {
    EXPECT_EQ(ParseList(c.text), c.values) << c.text;
  }
}

namespace {

class StandIns {
 public:
  StandIns() : root_(fs::temp_directory_path() / ("tqs-bench-test-" + std::to_string(::getpid()))) {
    fs::create_directories(root_ / "boards");
    fs::create_directories(root_ / "disk");
    // Each notes its call with the last part of every path, so that the note reads the same
    // wherever the directories are.
    const std::string note = "for a in \"$@\"; do printf ' %s' \"${a##*/}\"; done >> " +
                             (root_ / "calls").string() + "; echo >> " + (root_ / "calls").string();
    Script("tqs", "printf tqs >> " + (root_ / "calls").string() + "; " + note);
    Script("bare", "printf bare >> " + (root_ / "calls").string() + "; " + note);
    Script("make-board", "printf make >> " + (root_ / "calls").string() + "; " + note +
                             "; mkdir -p \"$1\" && echo 1 > \"$1/modal_participation.txt\"");
  }
  ~StandIns() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  StandIns(const StandIns&) = delete;
  StandIns& operator=(const StandIns&) = delete;

  // Runs the benchmark with the stand-ins and `options`; its exit status.
  int Run(const std::string& options) const {
    const std::string command = std::string(TQS_BENCH_COMPARE_PATH) + " --boards " +
                                (root_ / "boards").string() + " --tqs " + Path("tqs") + " --bare " +
                                Path("bare") + " --make-board " + Path("make-board") + " " +
                                options + " > " + (root_ / "out").string() + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Calls() const {
    std::ifstream in(root_ / "calls");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  fs::path Disk() const { return root_ / "disk"; }

 private:
  std::string Path(const std::string& name) const { return (root_ / name).string(); }
  void Script(const std::string& name, const std::string& body) const {
    std::ofstream(root_ / name) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(root_ / name, fs::perms::owner_all);
  }

  fs::path root_;
};

// The calls of one compared row: a warm-up of each command, then the bare parse and the command
// alternating five times.
std::string Row(const std::string& bare, const std::string& command) {
  std::string calls = bare + "\n" + command + "\n";
  for (int run = 0; run < 5; ++run) calls += bare + "\n" + command + "\n";
  return calls;
}

std::string Rerun(const std::string& dir) {
  const std::string run = "tqs run " + dir + " --analysis transition --quiet --threads 1\n";
  std::string calls = run;
  for (int r = 0; r < 5; ++r) calls += run;
  return calls;
}

}  // namespace

TEST(BenchCompare, RunsBothBoardsEveryThreadCountAndTheRerunOnDiskAndInRam) {
  if (!fs::is_directory("/dev/shm")) GTEST_SKIP() << "no RAM disk at /dev/shm";
  const StandIns tools;
  ASSERT_EQ(tools.Run("--no-large --threads 1,3 --runs 5 --disk " + tools.Disk().string()), 0);
  std::string expected;
  for (const std::string parts : {"1000", "4000"}) {
    const std::string board = "board-200000-" + parts + "-10";
    expected += "make " + board + " --nodes 200000 --parts " + parts + " --modes 10\n";
    for (const std::string analysis : {"stress", "transition"}) {
      for (const std::string threads : {"1", "3"}) {
        expected +=
            Row("bare " + board + " " + analysis,
                "tqs run " + board + " --analysis " + analysis + " --quiet --threads " + threads);
      }
    }
    expected += Row("bare " + board + " transition",
                    "tqs life " + board + " --profile navmat --axis z --duration 1h --quiet");
  }
  const std::string copy = "tqs-bench-rerun-";
  std::string calls = tools.Calls();
  // The copies' names end in the benchmark's process id.
  for (std::size_t at = calls.find(copy); at != std::string::npos; at = calls.find(copy, at)) {
    at += copy.size();
    calls.erase(at, calls.find(' ', at) - at);
  }
  expected += Rerun(copy) + Rerun(copy);
  EXPECT_EQ(calls, expected);
  // Both copies are gone.
  EXPECT_TRUE(fs::is_empty(tools.Disk()));
}

TEST(BenchCompare, FewerThanFiveRunsOrAWrongListIsRefused) {
  const StandIns tools;
  for (const std::string options : {"--runs 4", "--runs 5x", "--threads 1,0", "--parts 1000,x"}) {
    EXPECT_EQ(tools.Run(options), 64) << options;
  }
  EXPECT_EQ(tools.Calls(), "");
}
