// Fuzzes the reader of KiCad board files, from the s-expression parser to the outline's loops,
// holes and footprints: it either reads a board or refuses the input with findings that each
// have a message and a line within the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "layout/kicad_board.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const long lines = 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
  tqs::layout::Findings findings;
  const auto board = tqs::layout::ParseKicadBoard(text, "board.kicad_pcb", findings);
  if (!board && !findings.HasErrors()) __builtin_trap();
  for (const auto& f : findings.Items()) {
    if (f.message.empty() || f.line < 0 || f.line > lines) __builtin_trap();
  }
  return 0;
}
