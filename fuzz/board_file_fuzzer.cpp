// Fuzzes the reader of the board file (TOML): it reads a board or refuses the input with an
// error, every finding names a line of the input, and a board it reads names a material it
// describes.
#include <cstddef>
#include <cstdint>

#include "layout/board_description.h"
#include "layout_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = tqs_fuzz::FuzzDirectory::Get().Write("board.toml", data, size);
  tqs::layout::Findings findings;
  const auto board = tqs::layout::ReadBoardDescription(path, findings);
  if (!board && !findings.HasErrors()) __builtin_trap();
  if (board && !findings.HasErrors() && !board->materials.count(board->material)) __builtin_trap();
  tqs_fuzz::CheckFindings(findings, data, size);
  return 0;
}
