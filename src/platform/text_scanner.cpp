// Word and number extraction with formatted-stream semantics, on std::from_chars and fast_float.
#include "platform/text_scanner.h"

#include <charconv>
#include <cmath>

#include <fast_float/fast_float.h>

namespace tqs {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void TextScanner::SkipBlanks() {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
}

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

std::optional<int> TextScanner::Int() {
  if (failed_) return std::nullopt;
  SkipBlanks();
  const char* first = text_.data() + pos_;
  const char* last = text_.data() + text_.size();
  // Streams accept a leading '+', from_chars does not.
  if (first < last && *first == '+') {
    ++first;
    if (first < last && *first == '-') return Fail<int>();
  }
  int value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc()) return Fail<int>();
  pos_ = static_cast<std::size_t>(ptr - text_.data());
  return value;
}

std::optional<double> TextScanner::Double() {
  if (failed_) return std::nullopt;
  SkipBlanks();
  const char* first = text_.data() + pos_;
  const char* last = text_.data() + text_.size();
  const char* body = first;
  if (body < last && (*body == '+' || *body == '-')) ++body;
  // Streams read no "inf" or "nan": a number must begin with a digit or a decimal point.
  if (body >= last || !(IsDigit(*body) || *body == '.')) return Fail<double>();
  if (*first == '+') ++first;
  double value = 0.0;
  auto result = fast_float::from_chars(first, last, value);
  if (result.ec != std::errc()) return Fail<double>();
  // A stream takes an exponent marker as part of the number and then fails on "1e" or "1e+";
  // it also fails on a value beyond the range of a double.
  if (result.ptr < last && (*result.ptr == 'e' || *result.ptr == 'E')) return Fail<double>();
  if (std::isinf(value)) return Fail<double>();
  pos_ = static_cast<std::size_t>(result.ptr - text_.data());
  return value;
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
