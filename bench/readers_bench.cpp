// Throughput of the node traversal and the per-mode readers on million-line files.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "analysis/stress/sma.h"
#include "analysis/transition/dma.h"
#include "geometry/point.h"
#include "input/mode_reader.h"
#include "input/pre_read.h"
#include "platform/process_settings.h"
#include "text/analysis_files.h"
#include "text/scratch_directory.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"
#include "tqsolver/host.h"
#include "tqsolver/solver_config.h"

namespace {

namespace fs = std::filesystem;

// The literal equation count in the results file is three times this number and does not follow it
// when it changes.
constexpr int kNodes = 1'000'000;
constexpr int kGrid = 1000;  // nodes a row; 0.1 apart, so the board is 100 by 100

// The analysis directory of the benchmarks, written once per process and removed at its end:
// a million-node model (both point forms), a million-line stress file and displacement file,
// and sixteen parts over the board.
class BenchDirectory {
 public:
  // The first call also sets the process-wide analysis directory, so it has to come before any
  // reader that relies on that setting.
  static BenchDirectory& Get() {
    static BenchDirectory directory;
    return directory;
  }
  BenchDirectory(const BenchDirectory&) = delete;
  BenchDirectory& operator=(const BenchDirectory&) = delete;

  std::string File(std::string_view name) const { return (path_ / name).string(); }
  std::uintmax_t Bytes(std::string_view name) const { return fs::file_size(path_ / name); }

 private:
  // The settings are published last, once every input is on disk. The unnamed results stream is
  // flushed and closed at the end of its statement. Mode 1 is the only mode listed, and the only
  // one with stress and displacement files.
  BenchDirectory() : scratch_("tqs-readers-bench-") {
    WriteModel();
    WriteStresses();
    WriteDisplacements();
    WriteParts();
    std::ofstream(path_ / tqs::files::kResults)
        << "Number of equations = 3000000\n----------------------\n----------------------\n"
           " Mode 1 Freq 100\n";
    TQS_ProcessSettings settings;
    settings.analysisDir = path_.string();
    TQS_SetProcessSettings(settings);
  }

  // X takes the remainder and Y the integer quotient, so the division must happen before the
  // scaling: i = 1234 gives X = 23.4 and Y = 0.1.
  static double X(int i) { return (i % kGrid) * 0.1; }
  static double Y(int i) { return (i / kGrid) * 0.1; }

  void WriteModel() const {
    std::FILE* out = std::fopen(File(tqs::files::kModel).c_str(), "wb");
    std::fprintf(out, "%d\nnode list\n", kNodes);
    // Even indices use the parenthesised form and odd ones the column form, so each makes up half
    // the file. Ids are i + 1 and therefore start at 1, as in the stress and displacement files.
    for (int i = 0; i < kNodes; ++i) {
      // Nodes stand 1 above the board's top face, clear of the face band of the stress analysis.
      if (i % 2 == 0) {
        std::fprintf(out, "%d (%.6f, %.6f, %.6f)\n", i + 1, X(i), Y(i), 1.0);
      } else {
        std::fprintf(out, "%8d %14.6e %14.6e %14.6e\n", i + 1, X(i), Y(i), 1.0);
      }
    }
    std::fclose(out);
  }

  // The fixed seed repeats the same sequence of draws in each process, which keeps runs
  // comparable.
  void WriteStresses() const {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> stress(0.0, 500.0);
    std::FILE* out = std::fopen(File(tqs::files::StressFileName(1)).c_str(), "wb");
    std::fprintf(out, "node stress\n");
    for (int i = 0; i < kNodes; ++i) std::fprintf(out, "%d %.6e\n", i + 1, stress(random));
    std::fclose(out);
  }

  void WriteDisplacements() const {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> move(-1.0, 1.0);
    std::FILE* out = std::fopen(File(tqs::files::DisplacementFileName(1)).c_str(), "wb");
    std::fprintf(out, "Displacements for mode 1 2 3 1.5 end\n");
    for (int i = 0; i < kNodes; ++i) {
      // C++ leaves the evaluation order of arguments open, so the compiler decides which draw
      // lands in which column. All three come from the same range, so the kind of data is the same
      // either way.
      std::fprintf(out, "%8d %13.5e %13.5e %13.5e\n", i + 1, move(random), move(random),
                   move(random));
    }
    std::fclose(out);
  }

  // Sixteen 10 by 10 parts, 25 apart: a small analysis over most of the nodes.
  void WriteParts() const {
    std::ofstream bbox(path_ / tqs::files::kBBox);
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) {
        // U5, with r = 1 and c = 1, covers 30 to 40 in both x and y. The last row and column end
        // at 90, inside the board.
        const double x = 5 + 25 * c;
        const double y = 5 + 25 * r;
        bbox << "U" << r * 4 + c << " F V 1 Top 2 (" << x << "," << y << ",0) (" << x + 10 << ","
             << y << ",0) (" << x + 10 << "," << y + 10 << ",0) (" << x << "," << y + 10 << ",0)\n";
      }
    }
    // Opening and dropping the stream leaves an empty file of this name.
    std::ofstream(path_ / tqs::files::kSimplifiedBBox);
  }

  // scratch_ must be declared before path_, which refers into it. The deleted copy operations keep
  // that reference from ending up in another object.
  tqs::ScratchDirectory scratch_;
  const fs::path& path_ = scratch_.Path();
};

// A run's reading objects over the benchmark directory, with the model file located.
struct Readers {
  // `directory` is the first member, so the files exist and the process settings are in place
  // before the readers are constructed. The solver value is set before Verify runs. A failed check
  // is kept in `verified` for the benchmark to report.
  Readers() : directory(BenchDirectory::Get()) {
    settings.set_SolverValue(ETQ_Stress);
    int numEquations = 0;
    verified = preRead.Verify(numEquations) == ETQS_No_Error;
  }
  // An analysis declared after its Readers is destroyed first, so it is gone before the components
  // are.
  ~Readers() { components.clearAndDestroy(); }

  BenchDirectory& directory;
  TQSSolverConfig settings;
  // config keeps the address of settings, and the two readers below are given the addresses of
  // freq and config. Declaring the targets first means they are constructed before their users and
  // destroyed after them.
  TQS_Config config{1.6, &settings};
  TQS_Frequency freq;
  TQS_PreRead preRead{&freq, &config};
  TQS_ModeReader modeReader{&freq, &config};
  ZNConfig paths{nullptr};
  ZNS_Ordered components;
  bool verified = false;

  // What a run hands the analysis it makes.
  tqs::AnalysisContext Context() { return {components, freq, config, modeReader, paths}; }
};

long long gVisited = 0;
// Counts nodes whose id is not zero. The model's ids run from 1, so a full pass gives 1,000,000.
void CountNode(TQS_Vertex& node) { gVisited += node.GetID() != 0; }

// Takes the bytes and items of one iteration, since the flag multiplies by the iteration count and
// divides by the time: 1,000,000 items over 100 iterations in 2 s give 50,000,000 a second.
// Passing totals would count the iterations twice.
void SetThroughput(benchmark::State& state, std::uintmax_t bytes, long long items) {
  state.counters["bytes_per_second"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kIsIterationInvariantRate,
                         benchmark::Counter::kIs1024);
  state.counters["items_per_second"] =
      benchmark::Counter(static_cast<double>(items), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ForEachNode(benchmark::State& state) {
  Readers readers;
  if (!readers.verified) {
    state.SkipWithError("the benchmark directory did not pass the preflight");
    return;
  }
  for (auto _ : state) {
    // Without this reset the count would grow across iterations instead of describing one pass.
    gVisited = 0;
    benchmark::DoNotOptimize(readers.preRead.ForEachNode(&CountNode));
    benchmark::DoNotOptimize(gVisited);
  }
  SetThroughput(state, readers.directory.Bytes(tqs::files::kModel), kNodes);
}
BENCHMARK(BM_ForEachNode)->Unit(benchmark::kMillisecond);

// The order follows a run: verify, read the parts, prepare the analysis with them, hand it every
// node, then read the mode file. Only the last step is timed. Verify has already run in the
// Readers constructor.
void BM_ReadStressFile(benchmark::State& state) {
  Readers readers;
  TQS_SMA sma(readers.Context());
  // The test stops at a failed preflight, so the parts are read only from a verified directory.
  if (!readers.verified || readers.preRead.ReadBBoxData(readers.components) != ETQS_No_Error) {
    state.SkipWithError("the benchmark directory did not pass the preflight");
    return;
  }
  sma.Prepare(readers.components);
  if (readers.preRead.ForEachNode([&](TQS_Vertex& node) { sma.TakeNode(node); }) != ETQS_No_Error) {
    state.SkipWithError("the benchmark directory's model file cannot be read");
    return;
  }
  const std::string path = readers.directory.File(tqs::files::StressFileName(1));
  for (auto _ : state) {
    // The same prepared sma receives mode 1 in every iteration, so any state it keeps carries over
    // from one to the next.
    benchmark::DoNotOptimize(readers.modeReader.ReadStressFile(1, path.c_str(), &sma));
  }
  SetThroughput(state, readers.directory.Bytes(tqs::files::StressFileName(1)), kNodes);
}
BENCHMARK(BM_ReadStressFile)->Unit(benchmark::kMillisecond);

// Unlike the stress benchmark, this one reads no parts and passes no nodes to the analysis before
// the loop, so the time is that of reading the file into a dma without that setup.
void BM_ReadDisplacementFile(benchmark::State& state) {
  Readers readers;
  TQS_DMA dma(readers.Context());
  const std::string path = readers.directory.File(tqs::files::DisplacementFileName(1));
  for (auto _ : state) {
    benchmark::DoNotOptimize(readers.modeReader.ReadDisplacementFile(1, path.c_str(), &dma));
  }
  SetThroughput(state, readers.directory.Bytes(tqs::files::DisplacementFileName(1)), kNodes);
}
BENCHMARK(BM_ReadDisplacementFile)->Unit(benchmark::kMillisecond);

}  // namespace
