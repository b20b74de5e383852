// Fuzzes the reader of part position files, KiCad's CSV and ASCII forms and any CSV: every part
// it gives has a designator a bounding-box line keeps, and every finding names a line of the
// input.
#include <cstddef>
#include <cstdint>

#include "layout/placement_reader.h"
#include "layout_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = tqs_fuzz::FuzzDirectory::Get().Write("board.pos", data, size);
  tqs::layout::Findings findings;
  const auto parts = tqs::layout::ReadPlacements(path, tqs::layout::PositionColumns{}, findings);
  for (const auto& p : parts) {
    if (tqs::layout::DesignatorProblem(p.refdes)) __builtin_trap();
  }
  tqs_fuzz::CheckFindings(findings, data, size);
  return 0;
}
