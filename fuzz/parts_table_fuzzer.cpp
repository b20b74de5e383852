// Fuzzes the reader of the parts table: it reads a table or refuses the input with an error, and
// every finding names a line of the input.
#include <cstddef>
#include <cstdint>

#include "layout/parts_table.h"
#include "layout_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = tqs_fuzz::FuzzDirectory::Get().Write("parts.csv", data, size);
  for (const bool sizesOptional : {false, true}) {
    tqs::layout::Findings findings;
    const auto table = tqs::layout::PartsTable::Read(path, findings, sizesOptional);
    if (!table && !findings.HasErrors()) __builtin_trap();
    tqs_fuzz::CheckFindings(findings, data, size);
  }
  return 0;
}
