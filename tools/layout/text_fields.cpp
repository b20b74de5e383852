// Trimming, number fields and patterns for the layout readers.
#include "layout/text_fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tqs::layout {

namespace {

// These helpers judge bytes by fixed ASCII values, not by the locale, so a field reads the same on
// every machine. IsBlank is the one definition of a blank behind Trim, HasBlank and OneWord, and
// through Trim behind ParseNumber. ControlCharacterIn and Printable share HexEscape and so spell a
// byte alike: 0x1f has the halves 1 and f and becomes "\x1f". Trim and WithoutByteOrderMark return
// views into the caller's text, which must outlive them.
std::string HexEscape(unsigned char u) {
  static constexpr char kDigits[] = "0123456789abcdef";
  return std::string("\\x") + kDigits[u >> 4] + kDigits[u & 0xf];
}

// A form feed is not a blank here: Trim leaves it in place, and ControlCharacterIn reports it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v'; }
}  // namespace

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view WithoutByteOrderMark(std::string_view line, long number) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (number == 1 && line.starts_with(kMark)) line.remove_prefix(kMark.size());
  return line;
}

// " +1.5 " is trimmed, loses its '+' and gives 1.5. "+-5" keeps the '+', so that from_chars
// refuses it instead of reading -5.
std::optional<double> ParseNumber(std::string_view field) {
  field = Trim(field);
  // from_chars refuses a leading '+', which spreadsheets and position files may write.
  if (field.size() > 1 && field.front() == '+' && field[1] != '-') field.remove_prefix(1);
  double value = 0.0;
  const char* end = field.data() + field.size();
  const auto [ptr, ec] = std::from_chars(field.data(), end, value);
  // "1.5mm" fails because `ptr` stops before `end`. The finite test is needed because from_chars
  // accepts "inf" and "nan".
  if (field.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  });
  return lower;
}

bool HasBlank(std::string_view text) { return std::any_of(text.begin(), text.end(), IsBlank); }

std::optional<std::string> ControlCharacterIn(std::string_view text) {
  for (const char c : text) {
    // Where char is signed, the bytes of UTF-8 letters are negative and would pass for control
    // characters without this cast.
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return HexEscape(u);
  }
  return std::nullopt;
}

std::string Printable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    out += u < 0x20 || u == 0x7f ? HexEscape(u) : std::string(1, c);
  }
  return out;
}

std::string OneWord(std::string_view text) {
  std::string word(text);
  std::replace_if(word.begin(), word.end(), IsBlank, '_');
  return word;
}

bool NaturalLess(std::string_view a, std::string_view b) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      std::size_t ie = i, je = j;
      while (ie < a.size() && a[ie] == '0') ++ie;
      while (je < b.size() && b[je] == '0') ++je;
      // With leading zeros skipped, the longer run of digits is the larger value, and runs of
      // equal length compare as text. Nothing is converted, so no run is too long: "R2" comes
      // before "R10" because 1 digit is fewer than 2.
      std::size_t in = ie, jn = je;
      while (in < a.size() && digit(a[in])) ++in;
      while (jn < b.size() && digit(b[jn])) ++jn;
      if (in - ie != jn - je) return in - ie < jn - je;
      if (const int c = a.substr(ie, in - ie).compare(b.substr(je, jn - je)); c != 0) return c < 0;
      // Equal values may differ in leading zeros, so each side moves on by its own length; "R02"
      // and "R2" end up equivalent, neither being less.
      i = in, j = jn;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i, ++j;
    }
  }
  // One text is used up here, and the one with less left comes first: "R1" before "R1A".
  return a.size() - i < b.size() - j;
}

bool GlobMatch(std::string_view pattern, std::string_view text) {
  // Iterative matching with one back-tracking point: the last '*' seen.
  std::size_t p = 0, t = 0, star = std::string_view::npos, resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == text[t])) {
      ++p;
      ++t;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (star != std::string_view::npos) {
      // On a mismatch the last '*' takes one more character and matching restarts behind it. For
      // "R*1" and "R11", the '*' first takes nothing and the pattern ends one character early; it
      // then takes the first 1, and the second 1 completes the match.
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace tqs::layout
