// Fuzzes a displacement file: its factor and scale factor land in the table, within its modes.
#include <cstddef>
#include <cstdint>

#include "analysis/transition/dma.h"
#include "fuzz_directory.h"
#include "input/mode_reader.h"
#include "platform/process_settings.h"
#include "text/analysis_files.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"

// Writes the input as a mode file, reads it into a frequency table made for this input, with a
// TQS_DMA over an empty component collection, and traps if the chosen mode's scale factor is
// negative.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& directory = tqs_fuzz::FuzzDirectory::Get();
  // A first byte of 0 selects mode 1; the file name stays that of mode 1 whichever mode is
  // selected.
  const auto [sfid, path] =
      directory.WriteModeFile(tqs::files::DisplacementFileName(1), data, size);

  TQS_Config& config = tqs_fuzz::Parameters();
  TQS_Frequency freq;
  TQS_ModeReader reader(&freq, &config);
  ZNS_Ordered components;
  const ZNConfig paths(nullptr);
  TQS_DMA dma({components, freq, config, reader, paths});
  static_cast<void>(reader.ReadDisplacementFile(sfid, path.c_str(), &dma));
  if (freq.get_ScaleFactor(sfid) < 0) __builtin_trap();
  return 0;
}
