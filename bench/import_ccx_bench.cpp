// Throughput of tqs import-ccx on a synthetic .frd of a quarter of a million nodes and three modes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include "ccx/ccx_import.h"
#include "ccx/frd_reader.h"
#include "text/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

// This count goes into the 2C and 100CL header lines and bounds every node loop, so the headers
// and the records stay in step when it changes.
constexpr int kNodes = 250'000;
constexpr int kGrid = 500;  // nodes a row
constexpr int kModes = 3;

// A result file laid out as ccx 2.20 writes a frequency step, written once per process and
// removed at its end.
class BenchFrd {
 public:
  // The file is written on the first call, so both benchmarks read the same one. The static object
  // is destroyed at normal process exit, and the scratch directory with it.
  static BenchFrd& Get() {
    static BenchFrd file;
    return file;
  }
  BenchFrd(const BenchFrd&) = delete;
  BenchFrd& operator=(const BenchFrd&) = delete;

  const std::string& Path() const { return path_; }
  std::string Out() const { return (dir_ / "analysis").string(); }
  std::int64_t Bytes() const { return static_cast<std::int64_t>(fs::file_size(path_)); }

 private:
  // Writes the node block, then for each mode a DISP, a STRESS and an ERROR block, each block
  // closed by -3, and ends the file with 9999.
  BenchFrd() : scratch_("tqs-import-bench-"), path_((dir_ / "board.frd").string()) {
    std::FILE* f = std::fopen(path_.c_str(), "w");
    if (f == nullptr) return;
    std::fputs("    1C\n    1UBENCHMARK BOARD\n", f);
    std::fprintf(f, "    2C%30d%37d\n", kNodes, 1);
    // Node 501 lands at x = 0.2, y = 0.2. A negative %12.5E fills all twelve columns, as in
    // -2.00000E-03, so neighbouring numbers can touch and only the column positions separate them.
    for (int n = 1; n <= kNodes; ++n) {
      std::fprintf(f, " -1%10d%12.5E%12.5E%12.5E\n", n, 0.2 * (n % kGrid), 0.2 * (n / kGrid),
                   (n % 7 == 0) ? 1.6 : 0.0);
    }
    std::fputs(" -3\n", f);
    for (int mode = 1; mode <= kModes; ++mode) {
      const double hz = 150.0 * mode + 0.123456;
      WriteHeader(f, mode, hz, "DISP", 4);
      // The header announces four components, but the records below carry three numbers: ALL is
      // flagged as a calculated component and has no column of its own.
      for (const char* c :
           {" -5  D1          1    2    1    0\n", " -5  D2          1    2    2    0\n",
            " -5  D3          1    2    3    0\n", " -5  ALL         1    2    0    0    1ALL\n"}) {
        std::fputs(c, f);
      }
      for (int n = 1; n <= kNodes; ++n) {
        const double s = std::sin(0.001 * n * mode);
        std::fprintf(f, " -1%10d%12.5E%12.5E%12.5E\n", n, 1e-3 * s, -2e-3 * s, 40.0 * s);
      }
      std::fputs(" -3\n", f);
      WriteHeader(f, mode, hz, "STRESS", 6);
      // The names stand in the order of the six values in each record below, so the two must be
      // changed together.
      for (const char* c : {"SXX", "SYY", "SZZ", "SXY", "SYZ", "SZX"}) {
        std::fprintf(f, " -5  %-8s    1    4    1    1\n", c);
      }
      for (int n = 1; n <= kNodes; ++n) {
        const double s = std::cos(0.001 * n * mode);
        std::fprintf(f, " -1%10d%12.5E%12.5E%12.5E%12.5E%12.5E%12.5E\n", n, 1e5 * s, -3e4 * s,
                     2e3 * s, 7e3 * s, -1e2 * s, 4e4 * s);
      }
      std::fputs(" -3\n", f);
      WriteHeader(f, mode, hz, "ERROR", 1);
      std::fputs(" -5  STR(%)      1    1    0    0\n", f);
      for (int n = 1; n <= kNodes; ++n) std::fprintf(f, " -1%10d%12.5E\n", n, 1.0);
      std::fputs(" -3\n", f);
    }
    std::fputs(" 9999\n", f);
    std::fclose(f);
  }

  // Writes only the lines that open a result block. The caller must follow with `components` -5
  // lines, the nodal records and the closing -3. For mode 2 the 100CL line carries 102,
  // 300.1234560 and 250000.
  static void WriteHeader(std::FILE* f, int mode, double hz, const char* name, int components) {
    std::fprintf(f, "    1PSTEP%26d%12d%12d\n", mode, 1, 1);
    std::fprintf(f, "    1PGM                1.000000E+00\n");
    std::fprintf(f, "    1PMODE%26d\n", mode);
    std::fprintf(f, "  100CL%5d%12.7f%12d%22d%5dMODAL%7d\n", 100 + mode, hz, kNodes, 2, mode, 1);
    std::fprintf(f, " -4  %-8s%5d    1\n", name, components);
  }

  // These three members must keep this order: dir_ refers into scratch_, and path_ is built from
  // dir_ in the constructor.
  tqs::ScratchDirectory scratch_;
  const fs::path& dir_ = scratch_.Path();
  std::string path_;
};

// Parsing alone: every record split by column and every number converted.
struct NullHandler final : tqs::cli::FrdHandler {
  // Adding one number from each record gives the parsed data a visible use while keeping the
  // handler's own cost small.
  double sum = 0.0;
  Status OnNodeBlock(long) override { return {}; }
  Status OnNode(int, double x, double, double) override {
    sum += x;
    return {};
  }
  Status OnNodesEnd() override { return {}; }
  Status OnResultBegin(const tqs::cli::FrdResultBlock&) override { return {}; }
  Status OnResultValues(int, std::span<const double> values) override {
    sum += values[0];
    return {};
  }
  Status OnResultEnd(const tqs::cli::FrdResultBlock&) override { return {}; }
  Status OnEnd() override { return {}; }
};

// The file is fetched before the loop, so writing it is not timed. Each iteration gets a new
// handler, whose sum starts at zero.
void BM_ReadFrd(benchmark::State& state) {
  const BenchFrd& frd = BenchFrd::Get();
  for (auto _ : state) {
    NullHandler handler;
    auto error = tqs::cli::ReadFrd(frd.Path(), handler);
    if (error) state.SkipWithError(error->message.c_str());
    benchmark::DoNotOptimize(handler.sum);
  }
  state.SetBytesProcessed(state.iterations() * frd.Bytes());
}
BENCHMARK(BM_ReadFrd)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole import: parsing, von Mises, and writing the analysis directory.
void BM_ImportCcx(benchmark::State& state) {
  const BenchFrd& frd = BenchFrd::Get();
  tqs::cli::CcxImportOptions options;
  options.frdPath = frd.Path();
  options.outDir = frd.Out();
  // This equals the z given to every seventh node in the file, so the import finds nodes at the
  // board's top.
  options.boardTopZ = 1.6;
  for (auto _ : state) {
    tqs::cli::CcxImportSummary summary;
    auto error = tqs::cli::ImportCcx(options, summary);
    if (error) state.SkipWithError(error->message.c_str());
    benchmark::DoNotOptimize(summary.nodes);
  }
  // Only the bytes of the .frd input count towards the rate, not those written to the output
  // directory.
  state.SetBytesProcessed(state.iterations() * frd.Bytes());
}
BENCHMARK(BM_ImportCcx)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
