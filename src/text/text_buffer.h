// Text of an output file built in one string, with the characters a stream of the output files
// writes, for the writers of large logs that would otherwise spend most of their time in a
// stream's work per insertion.
#pragma once

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace tqs {

// The width of the next insertion, right-aligned and padded with spaces, as std::setw sets it
// for one insertion into a stream.
struct Width {
  int characters;
};

// Appends text as an AtomicOutputFile (or any stream in the classic locale with default flags)
// writes it: integers in decimal, doubles in the general form with six significant digits (the
// default precision), a Width for the next insertion only. Written out with one write.
class TextBuffer {
 public:
  TextBuffer& operator<<(std::string_view text) {
    Pad(text.size());
    text_.append(text);
    return *this;
  }
  TextBuffer& operator<<(char c) {
    Pad(1);
    text_.push_back(c);
    return *this;
  }
  template <std::integral Integer>
  TextBuffer& operator<<(Integer value) {
    if constexpr (std::is_same_v<Integer, bool>) {
      return *this << static_cast<int>(value);
    } else {
      char digits[24];
      const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
      return *this << std::string_view(digits, static_cast<std::size_t>(end - digits));
    }
  }
  TextBuffer& operator<<(double value);
  TextBuffer& operator<<(Width width) {
    width_ = width.characters;
    return *this;
  }

  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  void Pad(std::size_t length) {
    if (width_ > 0 && static_cast<std::size_t>(width_) > length) {
      text_.append(static_cast<std::size_t>(width_) - length, ' ');
    }
    width_ = 0;
  }

  std::string text_;
  int width_ = 0;
};

}  // namespace tqs
