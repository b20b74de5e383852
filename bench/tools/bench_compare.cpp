// tqs_bench_compare: the whole-run benchmark. For each analysis on large boards it times
// `tqs run` against the bare parse of the same inputs, for each thread count asked for, and
// prints the spread of the run times, the ratio of the medians and the run's peak memory, and
// `tqs life` against the bare parse of the model and displacement files it reads. Last,
// it times a transition rerun (the part logs of an earlier run replaced) on the boards' disk
// directory and on a copy in a RAM disk, since replacing files costs a real disk more.
//
//   tqs_bench_compare --boards DIR [--runs N] [--threads LIST] [--parts LIST] [--no-large]
//                     [--disk DIR] [--ram DIR] [--tqs PATH --bare PATH --make-board PATH]
//
// LIST is comma-separated: --threads 1,8 (default 1 and every usable processor), --parts
// 1000,4000 (the part counts of the 200k-node boards, default both). The 1M x 1000 x 20 board is
// measured unless --no-large. The rerun comparison runs on the 200k-node board with the fewest
// parts where the boards are, or on a copy in --disk, and on a copy in --ram (default /dev/shm,
// skipped when it is missing); it warns when the disk directory is a RAM disk or the RAM disk is
// none. The three programs default to the ones built beside it. Every figure comes from N runs
// (5 by default, at least 5) after one warm-up run that is not counted, the bare parse and the
// run alternating so that both see the same machine; each is given as the smallest, the median
// and the largest. A board missing from DIR is generated first.
#include <sched.h>
#include <sys/resource.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "run_spread.h"

namespace {

namespace fs = std::filesystem;

struct Board {
  long nodes;
  int parts;
  int modes;

  std::string Name() const {
    const std::string n = nodes % 1000000 == 0 ? std::to_string(nodes / 1000000) + "M"
                                               : std::to_string(nodes / 1000) + "k";
    return n + " x " + std::to_string(parts) + " x " + std::to_string(modes);
  }
};

struct Measure {
  double seconds = 0;
  long peakKiB = 0;
  int status = 0;
};

// Runs the command with its output discarded and returns its wall time and peak resident memory.
Measure RunProcess(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    std::FILE* null = std::fopen("/dev/null", "w");
    if (null != nullptr) {
      ::dup2(::fileno(null), STDOUT_FILENO);
      ::dup2(::fileno(null), STDERR_FILENO);
    }
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  Measure m;
  if (pid < 0) {
    m.status = -1;
    return m;
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.peakKiB = usage.ru_maxrss;
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return m;
}

using tqs_bench::ParseList;
using tqs_bench::Spread;
using tqs_bench::SpreadOf;

// Fewer runs give no meaningful median on a shared machine.
constexpr int kLeastRuns = 5;

// Whether `dir` is on a file system held in memory.
bool IsRamDisk(const fs::path& dir) {
  struct statfs info {};
  constexpr long kTmpfs = 0x01021994;
  constexpr long kRamfs = 0x858458f6;
  return ::statfs(dir.c_str(), &info) == 0 &&
         (static_cast<long>(info.f_type) == kTmpfs || static_cast<long>(info.f_type) == kRamfs);
}

// The processors this process may run on, as the solver counts them for --threads 0.
int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return CPU_COUNT(&set);
  }
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

struct Tools {
  std::string tqs = TQS_CLI_PATH;
  std::string bare = TQS_BARE_PARSE_PATH;
  std::string makeBoard = TQS_MAKE_BOARD_PATH;
  fs::path boards;
  fs::path disk;  // empty: the rerun on the board where it is
  fs::path ram = "/dev/shm";
  int runs = 5;
};

// The board's directory, generated when it is missing or was left half-written.
fs::path EnsureBoard(const Tools& tools, const Board& board) {
  const fs::path dir =
      tools.boards / ("board-" + std::to_string(board.nodes) + "-" + std::to_string(board.parts) +
                      "-" + std::to_string(board.modes));
  const fs::path done = dir / ".complete";
  // A board generated before the generator wrote the modal data is generated anew.
  if (fs::exists(done) && fs::exists(dir / "modal_participation.txt")) return dir;
  std::fflush(stdout);
  std::cout << "generating " << board.Name() << " in " << dir.string() << " ..." << std::endl;
  const Measure m =
      RunProcess({tools.makeBoard, dir.string(), "--nodes", std::to_string(board.nodes), "--parts",
                  std::to_string(board.parts), "--modes", std::to_string(board.modes)});
  if (m.status != 0) {
    std::cerr << "tqs_bench_compare: generating " << dir.string() << " failed\n";
    std::exit(1);
  }
  std::ofstream(done) << "generated\n";
  return dir;
}

// Times the bare parse of `parsed` ("stress" or "transition": the model and the mode files of
// that analysis) and a tqs command on `dir`, after a warm-up run of each, and prints one row.
// False when a run of tqs failed.
bool CompareCommand(const Tools& tools, const std::string& board, const fs::path& dir,
                    const char* parsed, const std::vector<std::string>& runCommand,
                    const char* label, int threads) {
  const std::vector<std::string> bareCommand{tools.bare, dir.string(), parsed};
  RunProcess(bareCommand);
  bool ok = RunProcess(runCommand).status == 0;
  std::vector<double> bare, run;
  long peak = 0;
  for (int r = 0; r < tools.runs; ++r) {
    bare.push_back(RunProcess(bareCommand).seconds);
    const Measure m = RunProcess(runCommand);
    ok = ok && m.status == 0;
    run.push_back(m.seconds);
    peak = std::max(peak, m.peakKiB);
  }
  const Spread b = SpreadOf(bare);
  const Spread t = SpreadOf(run);
  std::printf("%-18s %-10s %7d %8.3f %8.3f %8.3f %8.3f %8.3f %8.3f %6.2fx %8.1f\n", board.c_str(),
              label, threads, b.low, b.median, b.high, t.low, t.median, t.high, t.median / b.median,
              static_cast<double>(peak) / 1024.0);
  std::fflush(stdout);
  return ok;
}

// `tqs run` of one analysis against the bare parse of its inputs.
bool CompareRun(const Tools& tools, const std::string& board, const fs::path& dir,
                const char* analysis, int threads) {
  return CompareCommand(tools, board, dir, analysis,
                        {tools.tqs, "run", dir.string(), "--analysis", analysis, "--quiet",
                         "--threads", std::to_string(threads)},
                        analysis, threads);
}

// `tqs life` (one thread: it reads the mesh once and each mode file once) against the bare parse
// of the model and the displacement files it reads.
bool CompareLife(const Tools& tools, const std::string& board, const fs::path& dir) {
  return CompareCommand(tools, board, dir, "transition",
                        {tools.tqs, "life", dir.string(), "--profile", "navmat", "--axis", "z",
                         "--duration", "1h", "--quiet"},
                        "life", 1);
}

// The times of a transition rerun on `dir`, whose part logs the warm-up run leaves there.
Spread TimeRerun(const Tools& tools, const fs::path& dir) {
  const std::vector<std::string> command{tools.tqs,    "run",     dir.string(), "--analysis",
                                         "transition", "--quiet", "--threads",  std::to_string(1)};
  RunProcess(command);
  std::vector<double> times;
  for (int r = 0; r < tools.runs; ++r) times.push_back(RunProcess(command).seconds);
  return SpreadOf(times);
}

}  // namespace

int main(int argc, char** argv) {
  Tools tools;
  std::vector<int> threadCounts;
  std::vector<int> partCounts{1000, 4000};
  bool large = true;
  bool usage = false;
  for (int i = 1; i < argc; ++i) {
    const std::string key = argv[i];
    if (key == "--no-large") {
      large = false;
      continue;
    }
    if (i + 1 >= argc) {
      usage = true;
      break;
    }
    const std::string value = argv[++i];
    if (key == "--tqs") {
      tools.tqs = value;
    } else if (key == "--bare") {
      tools.bare = value;
    } else if (key == "--make-board") {
      tools.makeBoard = value;
    } else if (key == "--boards") {
      tools.boards = value;
    } else if (key == "--ram") {
      tools.ram = value;
    } else if (key == "--disk") {
      tools.disk = value;
    } else if (key == "--runs") {
      const std::vector<int> runs = ParseList(value);
      usage = usage || runs.size() != 1 || runs.front() < kLeastRuns;
      if (!usage) tools.runs = runs.front();
    } else if (key == "--threads") {
      threadCounts = ParseList(value);
      usage = usage || threadCounts.empty();
    } else if (key == "--parts") {
      partCounts = ParseList(value);
      usage = usage || partCounts.empty();
    } else {
      usage = true;
    }
  }
  if (usage || tools.boards.empty()) {
    std::cerr
        << "usage: tqs_bench_compare --boards DIR [--runs N] [--threads LIST] [--parts LIST] "
           "[--no-large] [--disk DIR] [--ram DIR] [--tqs PATH --bare PATH --make-board PATH]\n"
           "  --runs N: at least 5\n";
    return 64;
  }
  if (threadCounts.empty()) {
    threadCounts.push_back(1);
    if (UsableProcessors() > 1) threadCounts.push_back(UsableProcessors());
  }
  std::vector<Board> boards;
  for (const int parts : partCounts) boards.push_back({200000, parts, 10});
  if (large) boards.push_back({1000000, 1000, 20});

  std::printf("%-18s %-10s %7s %8s %8s %8s %8s %8s %8s %7s %8s\n", "board", "analysis", "threads",
              "bare min", "bare med", "bare max", "tqs min", "tqs med", "tqs max", "ratio",
              "peak MB");
  bool failed = false;
  for (const Board& board : boards) {
    const fs::path dir = EnsureBoard(tools, board);
    for (const char* analysis : {"stress", "transition"}) {
      for (const int threads : threadCounts) {
        failed = !CompareRun(tools, board.Name(), dir, analysis, threads) || failed;
      }
    }
    failed = !CompareLife(tools, board.Name(), dir) || failed;
  }

  // A rerun replaces every part log of the run before it; on a disk that frees blocks, which a
  // RAM disk does at no cost.
  const Board rerun{200000, *std::min_element(partCounts.begin(), partCounts.end()), 10};
  if (fs::is_directory(tools.ram)) {
    const fs::path board = EnsureBoard(tools, rerun);
    const std::string copyName = "tqs-bench-rerun-" + std::to_string(::getpid());
    const fs::path disk = tools.disk.empty() ? board : tools.disk / copyName;
    const fs::path copy = tools.ram / copyName;
    if (disk != board) {
      fs::create_directories(tools.disk);
      fs::copy(board, disk, fs::copy_options::recursive);
    }
    fs::copy(board, copy, fs::copy_options::recursive);
    if (IsRamDisk(disk)) {
      std::cerr << "tqs_bench_compare: warning: the rerun's disk directory " << disk.string()
                << " is on a RAM disk; give --disk DIR on the disk in question\n";
    }
    if (!IsRamDisk(copy)) {
      std::cerr << "tqs_bench_compare: warning: " << tools.ram.string() << " is not a RAM disk\n";
    }
    const Spread onDisk = TimeRerun(tools, disk);
    const Spread inRam = TimeRerun(tools, copy);
    if (disk != board) fs::remove_all(disk);
    fs::remove_all(copy);
    std::printf(
        "\ntransition rerun, 1 thread, %s: disk %.3f s (%.3f-%.3f), RAM disk %.3f s "
        "(%.3f-%.3f), %.2fx\n",
        rerun.Name().c_str(), onDisk.median, onDisk.low, onDisk.high, inRam.median, inRam.low,
        inRam.high, onDisk.median / inRam.median);
  }
  if (failed) {
    std::cerr << "tqs_bench_compare: a run of tqs failed; its figures are not meaningful\n";
    return 1;
  }
  return 0;
}
