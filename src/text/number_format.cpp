// NumberFormat: a double's text from std::to_chars, padded as the standard facet pads it.
#include "text/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// What a stream's word in kCharactersSlot says of its locale's characters.
enum KnownCharacters : long { kNotAsked = 0, kAskAgain = 1, kClassic = 2, kOther = 3 };

int CharactersSlot() {
  static const int slot = std::ios_base::xalloc();
  return slot;
}

// A new locale (imbue) or a copied format (copyfmt) must be asked again.
void ForgetCharacters(std::ios_base::event event, std::ios_base& io, int slot) {
  if (event == std::ios_base::imbue_event || event == std::ios_base::copyfmt_event) {
    io.iword(slot) = kAskAgain;
  }
}

// ClassicCharacters of the stream's locale, asked once per stream and locale: getloc() copies the
// locale, whose reference count is shared by every stream that writes the output files, so that
// asking it for every number makes the threads writing logs contend for one cache line.
bool StreamHasClassicCharacters(std::ios_base& io) {
  const int slot = CharactersSlot();
  long& known = io.iword(slot);
  if (known == kClassic) return true;
  if (known == kOther) return false;
  if (known == kNotAsked) io.register_callback(ForgetCharacters, slot);
  const bool classic = ClassicCharacters(io.getloc());
  // register_callback may have moved the words: the slot is taken anew.
  io.iword(slot) = classic ? kClassic : kOther;
  return classic;
}

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                        1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
constexpr int kMaxFastPrecision = 9;
// Room for the longest text of the fast path: a sign, nine digits, a point, "e-308".
constexpr std::ptrdiff_t kFastRoom = 32;

// The general form's text of a zero, and of a finite, normal `value` whose rounding to `precision`
// significant digits the scaling decides: value * 10^k (k = precision - 1 - X, X the decimal
// exponent) is rounded once, so it is within 2^-53 of the exact product; when that product is
// not within twice the error of a half (a tie or near one) nor of a power of ten, its nearest
// integer is the exact value's. Null for every other case.
char* FastGeneral(char* out, double value, int precision) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  if ((bits << 1) == 0) {  // either zero
    if (bits != 0) *out++ = '-';
    *out++ = '0';
    return out;
  }
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0 || biased == 0x7ff) return nullptr;  // subnormal, infinite, NaN
  // floor(e * log10(2)) for the binary exponent e: X or X - 1.
  int exponent = ((biased - 1023) * 1233) >> 12;
  const double magnitude = std::fabs(value);
  const auto scale = [&](int x) {
    const int k = precision - 1 - x;
    return k >= 0 ? magnitude * kExactPowersOfTen[k] : magnitude / kExactPowersOfTen[-k];
  };
  const auto inRange = [&](int x) {
    const int k = precision - 1 - x;
    return k >= -kMaxExactPower && k <= kMaxExactPower;
  };
  if (!inRange(exponent) || !inRange(exponent + 1)) return nullptr;
  double scaled = scale(exponent);
  if (scaled >= kExactPowersOfTen[precision]) scaled = scale(++exponent);
  const double margin = scaled * 0x1p-50;
  if (scaled < kExactPowersOfTen[precision - 1] + margin ||
      scaled >= kExactPowersOfTen[precision] - margin) {
    return nullptr;
  }
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) <= margin) return nullptr;
  auto digitsValue = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
  if (digitsValue == static_cast<std::uint64_t>(kExactPowersOfTen[precision])) {
    digitsValue /= 10;
    ++exponent;
  }
  char digits[kMaxFastPrecision];
  for (int i = precision - 1; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + digitsValue % 10);
    digitsValue /= 10;
  }
  // The fraction's trailing zeros go, and the point with them when nothing follows it.
  int kept = precision;
  while (kept > 1 && digits[kept - 1] == '0') --kept;
  if (value < 0) *out++ = '-';
  if (exponent < -4 || exponent >= precision) {
    *out++ = digits[0];
    if (kept > 1) {
      *out++ = '.';
      out = std::copy(digits + 1, digits + kept, out);
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int e = exponent < 0 ? -exponent : exponent;
    if (e >= 100) *out++ = static_cast<char>('0' + e / 100);
    *out++ = static_cast<char>('0' + e / 10 % 10);
    *out++ = static_cast<char>('0' + e % 10);
  } else if (exponent >= 0) {
    out = std::copy(digits, digits + exponent + 1, out);
    if (kept > exponent + 1) {
      *out++ = '.';
      out = std::copy(digits + exponent + 1, digits + kept, out);
    }
  } else {
    *out++ = '0';
    *out++ = '.';
    out = std::fill_n(out, -exponent - 1, '0');
    out = std::copy(digits, digits + kept, out);
  }
  return out;
}

}  // namespace

std::to_chars_result ToCharsGeneral(char* first, char* last, double value, int precision) {
  // printf takes a precision of 0 as 1 for the general form.
  const int digits = precision == 0 ? 1 : precision;
  if (digits >= 1 && digits <= kMaxFastPrecision && last - first >= kFastRoom) {
    if (char* end = FastGeneral(first, value, digits)) return {end, std::errc{}};
  }
  return std::to_chars(first, last, value, std::chars_format::general, precision);
}

NumberFormat::iter_type NumberFormat::do_put(iter_type out, std::ios_base& io, char_type fill,
                                             double value) const {
  const std::ios_base::fmtflags flags = io.flags();
  // The standard facet's precision: a negative one stands for the default 6.
  const std::streamsize precision = io.precision() < 0 ? 6 : io.precision();
  const std::optional<std::chars_format> format = FormatOf(flags);
  if ((flags & kChangesText) != std::ios_base::fmtflags{} || !format || !PlainAdjustment(flags) ||
      precision > kMaxPrecision || !StreamHasClassicCharacters(io)) {
    return std::num_put<char>::do_put(out, io, fill, value);
  }
  std::array<char, kBufferSize> text;
  const auto [end, error] = *format == std::chars_format::general
                                ? ToCharsGeneral(text.data(), text.data() + text.size(), value,
                                                 static_cast<int>(precision))
                                : std::to_chars(text.data(), text.data() + text.size(), value,
                                                *format, static_cast<int>(precision));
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

namespace tqs {

void AppendShortest(std::string& out, double value) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), result.ptr);
}

void AppendSignificant(std::string& out, double value, int digits) {
  std::array<char, 64> text{};
  const auto result =
      ToCharsGeneral(text.data(), text.data() + text.size(), value, std::clamp(digits, 1, 17));
  out.append(text.data(), result.ptr);
}

void AppendInteger(std::string& out, long long value) {
  std::array<char, 24> text{};
  const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), result.ptr);
}

}  // namespace tqs
