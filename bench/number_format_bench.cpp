// Writing a transition log's worth of doubles through AtomicOutputFile, with the standard facet's
// printf path and with NumberFormat, the facet every output file uses.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <iomanip>
#include <locale>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "text/analysis_files.h"
#include "text/atomic_output_file.h"
#include "text/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr int kModes = 10;
constexpr int kPointsPerMode = 33;

// Where the logs go: the RAM disk where there is one, so that the sync at every close costs
// little beside the text; else the temporary directory.
fs::path LogParent() {
  std::error_code ec;
  if (fs::is_directory("/dev/shm", ec)) return "/dev/shm";
  return fs::temp_directory_path();
}

// The numbers of one log: coordinates of a few millimetres, small displacements and an exact zero
// now and then, as the transition logs hold them.
std::vector<double> LogValues() {
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> coordinate(-5.0, 12.0);
  std::uniform_real_distribution<double> displacement(-0.005, 0.005);
  std::uniform_int_distribution<int> kind(0, 9);
  std::vector<double> values;
  for (int i = 0; i < kModes * (2 + 3 * kPointsPerMode); ++i) {
    const int k = kind(random);
    values.push_back(k == 0 ? 0.0 : k < 5 ? coordinate(random) : displacement(random));
  }
  return values;
}

// One log in the layout of the transition logs: a grade line per mode, then its points.
void WriteLog(std::ostream& out, const std::vector<double>& values) {
  auto next = values.begin();
  for (int mode = 1; mode <= kModes; ++mode) {
    out << "SFID: " << std::setw(3) << mode << "  CBA: " << std::setw(10) << *next++
        << "  THW: " << *next++ << '\n';
    for (int p = 0; p < kPointsPerMode; ++p) {
      out << "   mG[" << p % 6 << "]: [" << 1000 + p << ", (" << next[0] << ", " << next[1] << ", "
          << next[2] << ")]\n";
      next += 3;
    }
  }
}

void BM_WriteTransitionLog(benchmark::State& state, bool numberFormat) {
  const tqs::ScratchDirectory directory("tqs-number-format-bench-", LogParent());
  const std::string path = (directory.Path() / tqs::files::TransitionLogName("U1")).string();
  const std::vector<double> values = LogValues();
  for (auto _ : state) {
    tqs::AtomicOutputFile out;
    // The stream as it was before NumberFormat: the standard facet of the classic locale.
    if (!numberFormat) out.imbue(std::locale::classic());
    if (!out.Open(path, tqs::AtomicOutputFile::Mode::Replace)) {
      state.SkipWithError("cannot write the log");
      return;
    }
    WriteLog(out, values);
    if (!out.Close()) {
      state.SkipWithError("cannot write the log");
      return;
    }
  }
  state.counters["doubles_per_second"] = benchmark::Counter(
      static_cast<double>(values.size()), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["log_bytes"] = static_cast<double>(fs::file_size(path));
}
BENCHMARK_CAPTURE(BM_WriteTransitionLog, standard_facet, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WriteTransitionLog, number_format, true)->Unit(benchmark::kMicrosecond);

}  // namespace
