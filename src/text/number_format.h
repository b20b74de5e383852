// The number formatting of every output file: the classic locale's characters, through to_chars.
#pragma once

#include <charconv>
#include <ios>
#include <locale>
#include <string>

namespace tqs {

// A num_put<char> facet whose double insertion formats with std::to_chars, which by its
// definition gives the characters printf gives in the C locale for the same conversion and
// precision (%g, %f, %e), and so exactly what the standard facet writes under the classic
// locale; it is several times faster than the standard facet's printf path. It takes that path
// only where the results are the same: floatfield default, fixed or scientific; adjustfield
// default, left or right; none of showpos, showpoint and uppercase; the classic locale's
// punctuation and character widening. Everything else, long double and the other types go to
// the standard facet.
class NumberFormat : public std::num_put<char> {
 public:
  explicit NumberFormat(std::size_t refs = 0) : std::num_put<char>(refs) {}

 protected:
  using std::num_put<char>::do_put;
  iter_type do_put(iter_type out, std::ios_base& io, char_type fill, double value) const override;
};

// std::to_chars(first, last, value, std::chars_format::general, precision), the text printf's
// "%.<precision>g" gives in the C locale, the same characters and result; faster for the
// precisions of up to 9 digits that the output files use, which it rounds by scaling with an
// exact power of ten where that rounding is certain, leaving every other case to std::to_chars.
std::to_chars_result ToCharsGeneral(char* first, char* last, double value, int precision);

// The classic locale with NumberFormat, made once per process and shared by every stream that
// imbues it; it lives until the process ends.
const std::locale& OutputLocale();

// Appending a number's text to a line being built, for writers that format their records
// themselves (the locale plays no part in to_chars).
// The shortest text that reads back as the same double.
void AppendShortest(std::string& out, double value);
// `digits` significant digits, as %g writes them: for computed values, whose last bits carry no
// information.
void AppendSignificant(std::string& out, double value, int digits);
void AppendInteger(std::string& out, long long value);

}  // namespace tqs
