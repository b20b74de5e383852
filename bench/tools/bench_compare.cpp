// tqs_bench_compare: the whole-run benchmark. For each analysis on two large boards it times
// `tqs run` against the bare parse of the same inputs, with one thread and with all cores, and
// prints the ratios and the run's peak memory.
//
//   tqs_bench_compare --boards DIR [--runs N] [--tqs PATH --bare PATH --make-board PATH]
//
// The three programs default to the ones built beside it.
// Every figure is the median of N runs (3 by default) of the whole process, the bare parse and the
// run alternating so that both see the same machine. A board missing from DIR is generated first.
#include <sys/resource.h>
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

namespace {

namespace fs = std::filesystem;

struct Board {
  const char* name;
  long nodes;
  int parts;
  int modes;
};

constexpr Board kBoards[] = {
    {"200k x 1000 x 10", 200000, 1000, 10},
    {"1M x 1000 x 20", 1000000, 1000, 20},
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

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Tools {
  std::string tqs = TQS_CLI_PATH;
  std::string bare = TQS_BARE_PARSE_PATH;
  std::string makeBoard = TQS_MAKE_BOARD_PATH;
  fs::path boards;
  int runs = 3;
};

// The board's directory, generated when it is missing or was left half-written.
fs::path EnsureBoard(const Tools& tools, const Board& board) {
  const fs::path dir =
      tools.boards / ("board-" + std::to_string(board.nodes) + "-" + std::to_string(board.parts) +
                      "-" + std::to_string(board.modes));
  const fs::path done = dir / ".complete";
  if (fs::exists(done)) return dir;
  std::fflush(stdout);
  std::cout << "generating " << board.name << " in " << dir.string() << " ..." << std::endl;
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

}  // namespace

int main(int argc, char** argv) {
  Tools tools;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--tqs") {
      tools.tqs = argv[i + 1];
    } else if (key == "--bare") {
      tools.bare = argv[i + 1];
    } else if (key == "--make-board") {
      tools.makeBoard = argv[i + 1];
    } else if (key == "--boards") {
      tools.boards = argv[i + 1];
    } else if (key == "--runs") {
      tools.runs = std::max(1, std::atoi(argv[i + 1]));
    }
  }
  if (tools.boards.empty()) {
    std::cerr << "usage: tqs_bench_compare --boards DIR [--runs N] [--tqs PATH --bare PATH "
                 "--make-board PATH]\n";
    return 64;
  }
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<unsigned> threadCounts{1};
  if (cores > 1) threadCounts.push_back(cores);

  std::printf("%-18s %-10s %7s %9s %9s %7s %9s\n", "board", "analysis", "threads", "bare s",
              "tqs s", "ratio", "peak MB");
  bool failed = false;
  for (const Board& board : kBoards) {
    const fs::path dir = EnsureBoard(tools, board);
    for (const char* analysis : {"stress", "transition"}) {
      for (const unsigned threads : threadCounts) {
        std::vector<double> bare, run;
        long peak = 0;
        for (int r = 0; r < tools.runs; ++r) {
          bare.push_back(RunProcess({tools.bare, dir.string(), analysis}).seconds);
          const Measure m = RunProcess({tools.tqs, "run", dir.string(), "--analysis", analysis,
                                        "--quiet", "--threads", std::to_string(threads)});
          if (m.status != 0) failed = true;
          run.push_back(m.seconds);
          peak = std::max(peak, m.peakKiB);
        }
        const double b = Median(bare);
        const double t = Median(run);
        std::printf("%-18s %-10s %7u %9.3f %9.3f %6.2fx %9.1f\n", board.name, analysis, threads, b,
                    t, t / b, static_cast<double>(peak) / 1024.0);
        std::fflush(stdout);
      }
    }
  }
  if (failed) {
    std::cerr << "tqs_bench_compare: a run of tqs failed; its figures are not meaningful\n";
    return 1;
  }
  return 0;
}
