// TextBuffer: doubles through the output files' general form.
#include "text/text_buffer.h"

#include "text/number_format.h"

namespace tqs {

namespace {

// A stream's default precision.
constexpr int kDefaultPrecision = 6;

}  // namespace

TextBuffer& TextBuffer::operator<<(double value) {
  char text[64];
  const auto result = ToCharsGeneral(text, text + sizeof text, value, kDefaultPrecision);
  return *this << std::string_view(text, static_cast<std::size_t>(result.ptr - text));
}

}  // namespace tqs
