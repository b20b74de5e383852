// A profile from a CSV file: the header "frequency_hz,g2_per_hz", then one breakpoint a line.
#pragma once

#include <optional>
#include <string>

#include "analysis/life/psd.h"

namespace tqs::life {

inline constexpr std::string_view kPsdFileHeader = "frequency_hz,g2_per_hz";

// The profile of the file, or nothing after an error naming the file and the line: a missing or
// wrong header, a line that is not two numbers, frequencies that do not increase, a level of zero
// or less, fewer than two breakpoints. Lines beginning with '#' and empty lines are passed over.
std::optional<Psd> ReadPsdFile(const std::string& path);

}  // namespace tqs::life
