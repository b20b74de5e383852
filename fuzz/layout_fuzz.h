// What the layout readers' harnesses share: the input written to a file of the fuzzing
// process's own directory (the readers take paths), and the check of the findings.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_directory.h"
#include "layout/finding.h"

namespace tqs_fuzz {

// Every finding has a message and names a line of the input, or none (0).
inline void CheckFindings(const tqs::layout::Findings& findings, const std::uint8_t* data,
                          std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const long lines = 1 + static_cast<long>(std::count(text.begin(), text.end(), '\n'));
  for (const auto& f : findings.Items()) {
    if (f.message.empty() || f.line < 0 || f.line > lines) __builtin_trap();
  }
}

}  // namespace tqs_fuzz
