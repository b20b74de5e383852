// Text from input files made safe to print: a designator may hold control characters, which a
// terminal would act on and a spreadsheet would hide.
#pragma once

#include <string>
#include <string_view>

namespace tqs::cli {

// Every control character (below 0x20, and 0x7f) as \xHH; all other bytes unchanged.
std::string PrintableText(std::string_view text);

}  // namespace tqs::cli
