// Fuzzes a displacement file: its factor and scale factor land in the table, within its modes.
#include <cstddef>
#include <cstdint>

#include "analysis/transition/dma.h"
#include "fuzz_directory.h"
#include "input/mode_reader.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"
#include "tqsolver/solver_config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& directory = tqs_fuzz::FuzzDirectory::Get();
  // The first byte chooses the mode, the rest is the file.
  const int sfid = size > 0 ? 1 + data[0] % (TQS_MaxModes - 1) : 1;
  const std::string path =
      directory.Write(".d01", size > 0 ? data + 1 : data, size > 0 ? size - 1 : 0);

  // Built once: its constructor starts the process log afresh, which costs more than a read.
  static TQSSolverConfig settings;
  static TQS_Config config(1.6, &settings);
  TQS_Frequency freq;
  TQS_ModeReader reader(&freq, &config);
  ZNS_Ordered components;
  TQS_DMA dma(&components, &freq, &config, &reader);
  reader.ReadDisplacementFile(sfid, path.c_str(), &dma);
  if (freq.get_ScaleFactor(sfid) < 0) __builtin_trap();
  return 0;
}
