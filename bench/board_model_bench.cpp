// The time tqs model takes on boards of many features: holes in a grid, half of them screwed with
// a ring round them, and a part between every four holes. Every feature is checked against its
// neighbours, so the time should grow in proportion to their number (the complexity line).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "layout/board_model.h"
#include "text/analysis_files.h"
#include "text/scratch_directory.h"

namespace {

namespace fs = std::filesystem;

constexpr double kPitch = 6.0;  // mm between holes

// DIR and its board file with `holes` holes, written for one size of board.
struct ManyFeatures {
  explicit ManyFeatures(int holes) : scratch("tqs-model-bench-") {
    const int columns = static_cast<int>(std::ceil(std::sqrt(holes)));
    const double width = (columns + 1) * kPitch;
    const double height = (holes / columns + 2) * kPitch;
    std::ofstream board(scratch.Path() / "board.toml");
    board << "[board]\nrectangle = [0, 0, " << width << ", " << height
          << "]\nthickness = 1.6\nmaterial = \"fr4\"\n"
             "[materials.fr4]\nmodulus = 22000\npoisson = 0.15\ndensity = 1.9e-9\n";
    std::ofstream bbox(scratch.Path() / tqs::files::kBBox);
    std::ofstream bodies(scratch.Path() / tqs::files::kPartBodies);
    bodies << "refdes,material,lead_height,lead_modulus\n";
    for (int i = 0; i < holes; ++i) {
      const double x = kPitch * (1 + i % columns), y = kPitch * (1 + i / columns);
      board << "[[holes]]\nx = " << x << "\ny = " << y << "\ndiameter = 2\n";
      if (i % columns == columns - 1) continue;
      // A 2 x 1.5 part in the middle of the four holes to its upper right.
      const double cx = x + kPitch / 2, cy = y + kPitch / 2;
      bbox << "U" << i << " F V 0 Top 1 (" << cx - 1 << "," << cy - 0.75 << ",0) (" << cx + 1 << ","
           << cy - 0.75 << ",0) (" << cx + 1 << "," << cy + 0.75 << ",0) (" << cx - 1 << ","
           << cy + 0.75 << ",0)\n";
      bodies << "U" << i << ",fr4,0,0\n";
    }
    for (int i = 0; i < holes; i += 2) {
      board << "[[supports]]\ntype = \"ring\"\nhole = " << i + 1 << "\ndiameter = 4\n";
    }
  }
  tqs::ScratchDirectory scratch;
};

void BM_ModelManyFeatures(benchmark::State& state) {
  const ManyFeatures board(static_cast<int>(state.range(0)));
  const std::string dir = board.scratch.Path().string();
  const std::string boardFile = (board.scratch.Path() / "board.toml").string();
  for (auto _ : state) {
    const auto outcome = tqs::layout::RunModel(dir, boardFile);
    if (!outcome.written) state.SkipWithError("tqs model refused the board");
    benchmark::DoNotOptimize(outcome.parts);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ModelManyFeatures)
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
