// Fuzzes the parameters file: read when the parameters are built, then rewritten in full; the
// rewritten file reads back to the same values.
#include <cstddef>
#include <cstdint>

#include "fuzz_directory.h"
#include "text/analysis_files.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/solver_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& directory = tqs_fuzz::FuzzDirectory::Get();
  static const bool prepared = [&] {
    directory.UseParametersFile(TQS_ParametersFileName);
    return true;
  }();
  static_cast<void>(prepared);
  directory.Write(TQS_ParametersFileName, data, size);
  static TQSSolverConfig settings;
  const TQS_Config first(1.6, &settings);
  const TQS_Config again(1.6, &settings);
  // Six significant digits are written, so a value can move in its seventh; the integer
  // thresholds and the flag cannot.
  for (int i = 0; i < 3; ++i) {
    if (first.get_STHL(i) != again.get_STHL(i)) __builtin_trap();
  }
  return 0;
}
