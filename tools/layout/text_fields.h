// The field helpers of the layout readers: trimming, whole-field numbers, words.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tqs::layout {

std::string_view Trim(std::string_view text);

// The first line of a file without the UTF-8 byte-order mark that some spreadsheet programs write
// before it; other lines unchanged.
std::string_view WithoutByteOrderMark(std::string_view line, long number);

// The whole field as a finite number; empty when anything but the number is there.
std::optional<double> ParseNumber(std::string_view field);

// Lower-case ASCII copy, for case-insensitive comparisons of keywords.
std::string Lower(std::string_view text);

// Whether the text holds a blank, which would split it in a bounding-box line.
bool HasBlank(std::string_view text);

// The first control character of the text (a byte below 0x20, or 0x7f) as "\xHH"; empty when
// there is none. The bounding-box readers take such a byte for a blank, or a NUL for the end.
std::optional<std::string> ControlCharacterIn(std::string_view text);
// The text with its control characters written as "\xHH", for messages.
std::string Printable(std::string_view text);

// The text with every blank replaced by '_', so that it stays one word of a bounding-box line.
std::string OneWord(std::string_view text);

// Designator order: "R2" before "R10", comparing runs of digits by their value.
bool NaturalLess(std::string_view a, std::string_view b);

// Whether `text` matches the pattern, in which '*' stands for any run of characters and '?' for
// one character.
bool GlobMatch(std::string_view pattern, std::string_view text);

}  // namespace tqs::layout
