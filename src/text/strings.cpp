// Bounded C-string functions.
#include "text/strings.h"

#include <charconv>
#include <cstring>

#include "text/text_scanner.h"

// Copies, appends, compares, splits and converts null-terminated text in plain character buffers.
// ZN_strcat and ZN_itoa place their text through ZN_strcpy, so the cut and the terminator come
// from its one loop. A null source copies as empty text, whereas the comparisons and the length
// hand their pointers straight to the C library and need terminated strings.
char* ZN_strcpy(char* dst, std::size_t dstSize, const char* src) {
  if (dstSize == 0) return dst;
  std::size_t n = 0;
  if (src != nullptr) {
    // The + 1 keeps a place for the terminator: with dstSize 4, "abcdef" becomes "abc".
    while (n + 1 < dstSize && src[n] != '\0') {
      dst[n] = src[n];
      ++n;
    }
  }
  dst[n] = '\0';
  return dst;
}

char* ZN_strcat(char* dst, std::size_t dstSize, const char* src) {
  if (dstSize == 0) return dst;
  std::size_t used = 0;
  while (used < dstSize && dst[used] != '\0') ++used;
  if (used == dstSize) {
    // No terminator inside the bound: terminate at the bound rather than read past it.
    dst[dstSize - 1] = '\0';
    return dst;
  }
  ZN_strcpy(dst + used, dstSize - used, src);
  return dst;
}

int ZN_strcmp(const char* a, const char* b) { return std::strcmp(a, b); }

int ZN_strncmp(const char* a, const char* b, std::size_t n) { return std::strncmp(a, b, n); }

std::size_t ZN_strlen(const char* s) { return std::strlen(s); }

char* ZN_strtok(char* str, const char* delimiters, char** context) {
  char* s = str != nullptr ? str : *context;
  if (s == nullptr) return nullptr;
  s += std::strspn(s, delimiters);
  if (*s == '\0') {
    *context = s;
    return nullptr;
  }
  char* end = s + std::strcspn(s, delimiters);
  // The token is ended inside the caller's text, which must therefore be writable.
  if (*end != '\0') {
    *end = '\0';
    *context = end + 1;
  } else {
    *context = end;
  }
  return s;
}

int ZN_atoi(const char* s) {
  if (s == nullptr) return 0;
  return tqs::TextScanner(s).Int().value_or(0);
}

char* ZN_itoa(int value, char* buffer, std::size_t bufferSize) {
  if (bufferSize == 0) return buffer;
  // The longest int, "-2147483648", takes 11 characters, so the terminator still fits.
  char text[16];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  *end = '\0';
  ZN_strcpy(buffer, bufferSize, text);
  return buffer;
}

void* ZN_memset(void* buffer, int value, std::size_t n) { return std::memset(buffer, value, n); }

void ZN_vmemset(volatile void* pointer, int value, std::size_t n) {
  auto* p = static_cast<volatile unsigned char*>(pointer);
  for (std::size_t i = 0; i < n; ++i) p[i] = static_cast<unsigned char>(value);
}
