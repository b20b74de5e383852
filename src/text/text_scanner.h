// The one reader of words and numbers in the system, with the semantics of formatted stream
// extraction: leading blanks are skipped, the longest numeric beginning is taken ("4x" gives 4,
// "2.7" read as an int gives 2), and a field that does not begin with a number fails.
#pragma once

#include <optional>
#include <string_view>

namespace tqs {

// A cursor over one line of text. Like a stream, it fails for good at its first failed
// extraction: every later extraction fails too, so a field after a bad one is never taken.
class TextScanner {
 public:
  explicit TextScanner(std::string_view text) : text_(text) {}

  // The next run of non-blank characters.
  std::optional<std::string_view> Word();
  std::optional<int> Int() {
    int value = 0;
    if (!Read(value)) return std::nullopt;
    return value;
  }
  std::optional<double> Double() {
    double value = 0.0;
    if (!Read(value)) return std::nullopt;
    return value;
  }
  // The same two extractions for the readers' inner loops, without an optional to build and take
  // apart per field; `value` is unchanged on failure.
  bool Read(int& value);
  bool Read(double& value);
  // The next non-blank character.
  std::optional<char> Char();
  // Puts back the character that Char() just read.
  void Unget();
  // Skips the next `n` words, failing when fewer remain.
  bool SkipWords(int n);

  bool Failed() const { return failed_; }
  // Nothing but blanks remains.
  bool AtEnd();
  std::string_view Rest() const { return text_.substr(pos_); }

 private:
  static bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }
  void SkipBlanks() {
    while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  }
  bool FailRead() {
    failed_ = true;
    return false;
  }
  template <typename T>
  std::optional<T> Fail() {
    failed_ = true;
    return std::nullopt;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool failed_ = false;
};

// Parses the whole of `text` (surrounding blanks allowed) as a number; for option values and the
// like, where trailing characters are an error rather than ignored.
std::optional<double> ParseWholeDouble(std::string_view text);
std::optional<int> ParseWholeInt(std::string_view text);

}  // namespace tqs
