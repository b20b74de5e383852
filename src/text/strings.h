// Bounded C-string functions over fixed character buffers, as the solver's records use them.
#pragma once

#include <cstddef>

// Every bounded function writes at most dstSize characters including the terminator, and always
// terminates when dstSize > 0. Source text that does not fit is cut.
char* ZN_strcpy(char* dst, std::size_t dstSize, const char* src);
char* ZN_strcat(char* dst, std::size_t dstSize, const char* src);
int ZN_strcmp(const char* a, const char* b);
int ZN_strncmp(const char* a, const char* b, std::size_t n);
std::size_t ZN_strlen(const char* s);
// Re-entrant tokenizer: first call with the string, later calls with null; null when no token is
// left.
char* ZN_strtok(char* str, const char* delimiters, char** context);
// Formatted-extraction semantics: leading blanks skipped, longest integer prefix, 0 when none.
int ZN_atoi(const char* s);
// Decimal text of value; the buffer always stays terminated.
char* ZN_itoa(int value, char* buffer, std::size_t bufferSize);
void* ZN_memset(void* buffer, int value, std::size_t n);
void ZN_vmemset(volatile void* pointer, int value, std::size_t n);

namespace tqs {

// Characters of the path buffers that the legacy interfaces fill, the terminator included.
inline constexpr std::size_t kPathSize = 1024;

}  // namespace tqs
