// The field helpers of the layout readers: trimming, whole-field numbers, words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tqs::layout {

std::string_view Trim(std::string_view text);

// The whole field as a finite number; empty when anything but the number is there.
std::optional<double> ParseNumber(std::string_view field);

// Lower-case ASCII copy, for case-insensitive comparisons of keywords.
std::string Lower(std::string_view text);

// Whether the text holds a blank, which would split it in a bounding-box line.
bool HasBlank(std::string_view text);

// The text with every blank replaced by '_', so that it stays one word of a bounding-box line.
std::string OneWord(std::string_view text);

// Designator order: "R2" before "R10", comparing runs of digits by their value.
bool NaturalLess(std::string_view a, std::string_view b);

// Whether `text` matches the pattern, in which '*' stands for any run of characters and '?' for
// one character.
bool GlobMatch(std::string_view pattern, std::string_view text);

}  // namespace tqs::layout
