// One face over a stream and over the scanner, so the text forms have a single reading logic.
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <string_view>

#include "geometry/point.h"
#include "text/text_scanner.h"

namespace tqs::geometry_text {

// Formatted extraction from a stream; every operation fails once the stream has failed.
class StreamSource {
 public:
  explicit StreamSource(std::istream& in) : in_(in) {}

  std::optional<char> Char() {
    char c = 0;
    if (in_ >> c) return c;
    return std::nullopt;
  }
  void Unget() { in_.unget(); }
  std::optional<double> Double() {
    double v = 0;
    if (in_ >> v) return v;
    return std::nullopt;
  }
  std::optional<int> Int() {
    int v = 0;
    if (in_ >> v) return v;
    return std::nullopt;
  }
  // The word is held here until the next call, as the scanner's view is held by its text.
  std::optional<std::string_view> Word() {
    if (in_ >> word_) return std::string_view(word_);
    return std::nullopt;
  }
  bool Point(TQS_Point& p) { return static_cast<bool>(in_ >> p); }
  bool Failed() const { return in_.fail(); }

 private:
  std::istream& in_;
  std::string word_;
};

// The same operations on the system's scanner.
class ScannerSource {
 public:
  explicit ScannerSource(TextScanner& in) : in_(in) {}

  std::optional<char> Char() { return in_.Char(); }
  void Unget() { in_.Unget(); }
  std::optional<double> Double() { return in_.Double(); }
  std::optional<int> Int() { return in_.Int(); }
  std::optional<std::string_view> Word() { return in_.Word(); }
  bool Point(TQS_Point& p) { return ReadPoint(in_, p); }
  bool Failed() const { return in_.Failed(); }

 private:
  TextScanner& in_;
};

}  // namespace tqs::geometry_text
