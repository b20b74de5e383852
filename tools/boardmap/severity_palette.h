// The colours of the board map: one per severity, a sequential yellow-orange-red scheme that stays
// ordered for colour-blind readers, and a light neutral grey for parts without a failure.
#pragma once

#include <array>
#include <string_view>

namespace tqs::cli {

struct SeverityStyle {
  std::string_view name;
  std::string_view fill;
  // Text drawn on the fill.
  std::string_view ink;
};

// Indexed by severity 0 to 3.
inline constexpr std::array<SeverityStyle, 4> kSeverityStyles{{
    {"none", "#d4d4d4", "#000000"},
    {"low", "#fecc5c", "#000000"},
    {"medium", "#fd8d3c", "#000000"},
    {"high", "#bd0026", "#ffffff"},
}};

inline constexpr std::string_view kPageFill = "#ffffff";
// A pale blue-grey: apart from the grey of "none" by hue, from the warm severities by both.
inline constexpr std::string_view kBoardFill = "#eef3f8";
inline constexpr std::string_view kBoardStroke = "#5b7085";
inline constexpr std::string_view kPartStroke = "#333333";
// A part the run did not examine: white inside a dashed outline, so that no colour-blind reader
// can take it for a pass, which is filled. (No pattern: the picture refers to nothing outside
// its elements, so that it can be embedded in a page as it is.)
inline constexpr std::string_view kUnexaminedFill = "#ffffff";
inline constexpr std::string_view kUnexaminedOutline =
    " stroke-width=\"1.5\" stroke-dasharray=\"4 3\"";

// The board model's supports, a cool blue apart from every severity and from the board, and its
// holes, punched white through board and support alike.
inline constexpr std::string_view kSupportFill = "#7f9fd0";
inline constexpr std::string_view kSupportStroke = "#1f3f73";
inline constexpr std::string_view kHoleFill = "#ffffff";

// A severity outside 0 to 3 (only a hand-edited failed-parts file holds one) is drawn as "none".
inline const SeverityStyle& StyleOf(int severity) {
  const bool known = severity >= 0 && severity < static_cast<int>(kSeverityStyles.size());
  return kSeverityStyles[static_cast<std::size_t>(known ? severity : 0)];
}

}  // namespace tqs::cli
