// Fuzzes the static check's part data file; the check writes its failed-parts file beside it.
#include <cstddef>
#include <cstdint>

#include "fuzz_directory.h"
#include "text/analysis_files.h"
#include "tqsolver/static_solver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& directory = tqs_fuzz::FuzzDirectory::Get();
  directory.Write(TQS_StaticPartDataFileName, data, size);
  TQStaticSolver check;
  check.calculate(directory.Path().string() + "/");
  return 0;
}
