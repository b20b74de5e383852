// Word and number extraction with formatted-stream semantics: the common shapes of numbers by hand,
// every other decimal through fast_float.
#include "text/text_scanner.h"

#include <fast_float/fast_float.h>

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace tqs {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The general path: any decimal form a stream reads, through fast_float. Returns the end of the
// number, or null where a stream would fail.
const char* ParseAnyDecimal(const char* first, const char* last, double& value) {
  const char* body = first;
  if (body < last && (*body == '+' || *body == '-')) ++body;
  // Streams read no "inf" or "nan": a number must begin with a digit or a decimal point.
  if (body >= last || !(IsDigit(*body) || *body == '.')) return nullptr;
  if (*first == '+') ++first;
  auto result = fast_float::from_chars(first, last, value);
  if (result.ec != std::errc()) return nullptr;
  // A stream takes an exponent marker as part of the number and then fails on "1e" or "1e+";
  // it also fails on a value beyond the range of a double.
  if (result.ptr < last && (*result.ptr == 'e' || *result.ptr == 'E')) return nullptr;
  if (std::isinf(value)) return nullptr;
  return result.ptr;
}

// The common shape of a result file's numbers, "-1.234567e-03" or "12.5": at most 19 digits and a
// value that is exact as m * 10^e or m / 10^e with m < 2^53 and |e| <= 22. Both factors are then
// exact doubles and the one rounding of the product or quotient is the correct rounding of the
// decimal, the same value the general path gives. Returns null for any other text, which the
// general path then decides. Only where doubles are evaluated in double precision: an 80-bit
// intermediate would round twice.
const char* ParseShortDecimal(const char* p, const char* last, double& value) {
#if defined(FLT_EVAL_METHOD) && FLT_EVAL_METHOD == 0
  static constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  constexpr int kMaxDigits = 19;
  constexpr int kMaxExactPower = 22;
  constexpr std::uint64_t kMaxExactMantissa = std::uint64_t{1} << 53;

  bool negative = false;
  if (p < last && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  std::uint64_t mantissa = 0;
  int digits = 0;
  while (p < last && IsDigit(*p)) {
    mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
    ++digits;
    ++p;
  }
  int exponent = 0;
  if (p < last && *p == '.') {
    ++p;
    const char* fraction = p;
    while (p < last && IsDigit(*p)) {
      mantissa = mantissa * 10 + static_cast<unsigned>(*p - '0');
      ++digits;
      ++p;
    }
    exponent = -static_cast<int>(p - fraction);
  }
  if (digits == 0 || digits > kMaxDigits) return nullptr;
  if (p < last && (*p == 'e' || *p == 'E')) {
    ++p;
    bool negativeExponent = false;
    if (p < last && (*p == '+' || *p == '-')) {
      negativeExponent = *p == '-';
      ++p;
    }
    const char* exponentDigits = p;
    int written = 0;
    while (p < last && IsDigit(*p) && p - exponentDigits < 4) {
      written = written * 10 + (*p - '0');
      ++p;
    }
    if (p == exponentDigits || (p < last && IsDigit(*p))) return nullptr;
    exponent += negativeExponent ? -written : written;
  }
  // A marker after the number is the general path's to judge.
  if (p < last && (*p == 'e' || *p == 'E')) return nullptr;
  if (mantissa > kMaxExactMantissa || exponent < -kMaxExactPower || exponent > kMaxExactPower) {
    return nullptr;
  }
  const auto m = static_cast<double>(mantissa);
  const double magnitude = exponent < 0 ? m / kPowersOfTen[-exponent] : m * kPowersOfTen[exponent];
  value = negative ? -magnitude : magnitude;
  return p;
#else
  (void)p;
  (void)last;
  (void)value;
  return nullptr;
#endif
}

}  // namespace

bool TextScanner::AtEnd() {
  SkipBlanks();
  return pos_ >= text_.size();
}

std::optional<std::string_view> TextScanner::Word() {
  if (failed_) return std::nullopt;
  SkipBlanks();
  std::size_t start = pos_;
  while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
  if (pos_ == start) return Fail<std::string_view>();
  return text_.substr(start, pos_ - start);
}

std::optional<char> TextScanner::Char() {
  if (failed_) return std::nullopt;
  SkipBlanks();
  if (pos_ >= text_.size()) return Fail<char>();
  return text_[pos_++];
}

void TextScanner::Unget() {
  if (pos_ > 0) --pos_;
}

bool TextScanner::SkipWords(int n) {
  for (int i = 0; i < n; ++i) {
    if (!Word()) return false;
  }
  return true;
}

bool TextScanner::Read(int& value) {
  if (failed_) return false;
  SkipBlanks();
  const char* p = text_.data() + pos_;
  const char* last = text_.data() + text_.size();
  // Streams accept one leading sign, '+' included.
  bool negative = false;
  if (p < last && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  const char* digits = p;
  while (p < last && *p == '0') ++p;
  const char* significant = p;
  // Summed as they are passed: the sum of more digits than ten may wrap, but it is not taken.
  std::uint64_t magnitude = 0;
  while (p < last && IsDigit(*p)) {
    magnitude = magnitude * 10 + static_cast<unsigned>(*p - '0');
    ++p;
  }
  if (p == digits) return FailRead();
  // More than ten significant digits overflow any int; ten fit the 64-bit sum.
  if (p - significant > 10) return FailRead();
  const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
  if (magnitude > limit) return FailRead();
  pos_ = static_cast<std::size_t>(p - text_.data());
  const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
  value = static_cast<int>(negative ? -signedMagnitude : signedMagnitude);
  return true;
}

bool TextScanner::Read(double& value) {
  if (failed_) return false;
  SkipBlanks();
  const char* first = text_.data() + pos_;
  const char* last = text_.data() + text_.size();
  double parsed = 0.0;
  const char* end = ParseShortDecimal(first, last, parsed);
  if (end == nullptr) end = ParseAnyDecimal(first, last, parsed);
  if (end == nullptr) return FailRead();
  pos_ = static_cast<std::size_t>(end - text_.data());
  value = parsed;
  return true;
}

std::optional<double> ParseWholeDouble(std::string_view text) {
  TextScanner s(text);
  auto v = s.Double();
  if (!v || !s.AtEnd()) return std::nullopt;
  return v;
}

std::optional<int> ParseWholeInt(std::string_view text) {
  TextScanner s(text);
  auto v = s.Int();
  if (!v || !s.AtEnd()) return std::nullopt;
  return v;
}

}  // namespace tqs
