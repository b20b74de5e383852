// Fuzzes one displacement file read by the module's reader, as the transition reads it ahead
// (nodes let go as the reading passes them) and as a tool reads it: the lines kept are those the
// last question kept, every one of them readable, and a tool's shape has every node once.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <unordered_set>

#include "fuzz_directory.h"
#include "input/mode_files.h"
#include "text/analysis_files.h"
#include "tqsolver/mode_shapes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& directory = tqs_fuzz::FuzzDirectory::Get();
  const std::string path = directory.Write(tqs::files::DisplacementFileName(1), data, size);
  // Even ids are kept until a larger id than theirs has been read.
  int passed = 0;
  const auto keep = [&passed](int id) { return id % 2 == 0 && id >= passed; };
  const tqs::DisplacementFile file = tqs::ReadDisplacementFile(
      path,
      [&](int id) {
        if (id > passed) passed = id;
        return keep(id);
      },
      true);
  for (const tqs::DisplacementLine& d : file.lines) {
    if (!keep(d.node) || !std::isfinite(d.dx) || !std::isfinite(d.dy) || !std::isfinite(d.dz)) {
      __builtin_trap();
    }
    if (!file.largest || std::fabs(d.dz) > *file.largest) __builtin_trap();
  }
  const auto shape = TQS_ReadModeShape(path);
  if (shape) {
    std::unordered_set<int> seen;
    for (const TQS_NodeDisplacement& d : *shape) {
      if (!seen.insert(d.id).second) __builtin_trap();
    }
  }
  return 0;
}
