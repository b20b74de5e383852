// Fuzzes the part data log reader the tools recover an earlier run's part statuses with: whatever
// the text, the blocks it gives begin on lines of the file in order, and none holds more than the
// file does.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "fuzz_directory.h"
#include "tqsolver/part_data_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& directory = tqs_fuzz::FuzzDirectory::Get();
  const auto blocks =
      TQS_ReadPartDataLog(directory.Write(TQS_TransitionPartDataLogName, data, size));
  if (!blocks) return 0;
  const auto lines = static_cast<long>(std::count(data, data + size, '\n')) + 1;
  long previous = 0;
  for (const TQS_PartDataBlock& block : *blocks) {
    if (block.line <= previous || block.line > lines) __builtin_trap();
    if (block.refdes.size() > size || block.modes.size() > static_cast<std::size_t>(lines)) {
      __builtin_trap();
    }
    previous = block.line;
  }
  return 0;
}
