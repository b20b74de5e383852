// NumberFormat: a double's text from std::to_chars, padded as the standard facet pads it.
#include "text/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <system_error>

namespace tqs {
namespace {

// The longest text taken: a fixed conversion of the largest double (309 integer digits) with a
// sign, a point and kMaxPrecision decimals.
constexpr std::streamsize kMaxPrecision = 600;
constexpr std::size_t kBufferSize = 1024;

// Flags that change the text (a '+', a point kept, capitals), left to the standard facet.
constexpr std::ios_base::fmtflags kChangesText =
    std::ios_base::showpos | std::ios_base::showpoint | std::ios_base::uppercase;

// The conversion of a floatfield; none for hexfloat, whose "0x" prefix to_chars leaves out.
std::optional<std::chars_format> FormatOf(std::ios_base::fmtflags flags) {
  const std::ios_base::fmtflags field = flags & std::ios_base::floatfield;
  if (field == std::ios_base::fmtflags{}) return std::chars_format::general;
  if (field == std::ios_base::fixed) return std::chars_format::fixed;
  if (field == std::ios_base::scientific) return std::chars_format::scientific;
  return std::nullopt;
}

// Internal padding goes after a sign; every other adjustment the standard facet treats as left
// or as right, and those two are all that is taken here.
bool PlainAdjustment(std::ios_base::fmtflags flags) {
  const std::ios_base::fmtflags adjust = flags & std::ios_base::adjustfield;
  return adjust == std::ios_base::fmtflags{} || adjust == std::ios_base::left ||
         adjust == std::ios_base::right;
}

// Whether the locale punctuates and widens as the classic one does: the same facets, so '.' for
// the decimal point, no grouping and char for char. The output files' own locale is known
// without asking for its facets, which costs a dynamic_cast each.
bool ClassicCharacters(const std::locale& locale) {
  if (locale == OutputLocale()) return true;
  static const std::locale& classic = std::locale::classic();
  static const auto* const punctuation = &std::use_facet<std::numpunct<char>>(classic);
  static const auto* const widening = &std::use_facet<std::ctype<char>>(classic);
  return &std::use_facet<std::numpunct<char>>(locale) == punctuation &&
         &std::use_facet<std::ctype<char>>(locale) == widening;
}

}  // namespace

NumberFormat::iter_type NumberFormat::do_put(iter_type out, std::ios_base& io, char_type fill,
                                             double value) const {
  const std::ios_base::fmtflags flags = io.flags();
  // The standard facet's precision: a negative one stands for the default 6.
  const std::streamsize precision = io.precision() < 0 ? 6 : io.precision();
  const std::optional<std::chars_format> format = FormatOf(flags);
  if ((flags & kChangesText) != std::ios_base::fmtflags{} || !format || !PlainAdjustment(flags) ||
      precision > kMaxPrecision || !ClassicCharacters(io.getloc())) {
    return std::num_put<char>::do_put(out, io, fill, value);
  }
  std::array<char, kBufferSize> text;
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value, *format,
                                          static_cast<int>(precision));
  if (error != std::errc{}) return std::num_put<char>::do_put(out, io, fill, value);

  const std::streamsize length = end - text.data();
  const std::streamsize width = io.width();
  io.width(0);
  const std::streamsize padding = width > length ? width - length : 0;
  if ((flags & std::ios_base::adjustfield) == std::ios_base::left) {
    out = std::copy(text.data(), end, out);
    return std::fill_n(out, padding, fill);
  }
  out = std::fill_n(out, padding, fill);
  return std::copy(text.data(), end, out);
}

const std::locale& OutputLocale() {
  // The locale owns the facet from here on and deletes it with its last copy.
  static const std::locale locale(std::locale::classic(), new NumberFormat);
  return locale;
}

}  // namespace tqs
