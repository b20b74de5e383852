// NumberFormat: the same characters as the standard facet under the classic locale, for the
// flags it formats itself, for those it hands on, and through the output files.
#include "text/number_format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "support/comma_punctuation.h"
#include "support/test_files.h"
#include "text/atomic_output_file.h"

namespace {

using Flags = std::ios_base::fmtflags;

struct Format {
  Flags flags;
  std::streamsize precision;
  std::streamsize width;
  char fill;
};

// The text of one insertion of `value` with `format` into a stream with `locale`, and the width
// the insertion left.
std::string Inserted(const std::locale& locale, const Format& format, double value) {
  std::ostringstream out;
  out.imbue(locale);
  out.flags(format.flags);
  out.precision(format.precision);
  out.fill(format.fill);
  out.width(format.width);
  out << value;
  return out.str() + " (width after: " + std::to_string(out.width()) + ")";
}

std::string Describe(const Format& format, double value) {
  std::ostringstream text;
  text << "flags " << std::hex << static_cast<unsigned>(format.flags) << std::dec << " precision "
       << format.precision << " width " << format.width << " fill '" << format.fill << "' value "
       << std::hexfloat << value;
  return text.str();
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// glibc's printf writes a NaN with its sign bit set as "-nan", the mingw runtime's as "nan". The
// facet writes glibc's text on every platform (NonFiniteValuesAreWrittenAsGlibcWritesThem), so a
// standard facet that writes the other is no reference for such a NaN.
bool StandardFacetSignsNaN() {
  static const bool signs = [] {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << -kNaN;
    return out.str() == "-nan";
  }();
  return signs;
}

void ExpectAsClassic(const Format& format, double value) {
  if (std::isnan(value) && std::signbit(value) && !StandardFacetSignsNaN()) return;
  EXPECT_EQ(Inserted(tqs::OutputLocale(), format, value),
            Inserted(std::locale::classic(), format, value))
      << Describe(format, value);
}

// Zeros, subnormals, the switch points of the general form (1e-5, 1e-4 and the precision's power
// of ten), halves and other rounding boundaries, the limits, the non-finite values.
constexpr double kValues[] = {0.0,
                              -0.0,
                              std::numeric_limits<double>::denorm_min(),
                              -std::numeric_limits<double>::denorm_min(),
                              2.2250738585072009e-308,
                              std::numeric_limits<double>::min(),
                              1e-5,
                              9.99999e-6,
                              9.999995e-6,
                              1e-4,
                              9.9999949e-5,
                              9.9999951e-5,
                              -0.0605447,
                              0.121105,
                              0.5,
                              1.5,
                              2.5,
                              -2.5,
                              0.125,
                              1.0 / 3.0,
                              -2.0 / 3.0,
                              9.5,
                              99999.95,
                              999999.0,
                              999999.5,
                              -999999.5,
                              9999995.0,
                              123456789.0,
                              1e15,
                              1e16,
                              -1e16,
                              1.2345678901234567e17,
                              1e22,
                              1e23,
                              1e300,
                              -1e300,
                              std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::max(),
                              kNaN,
                              -kNaN,
                              kInf,
                              -kInf};

}  // namespace

TEST(NumberFormat, WritesWhatTheClassicFacetWritesForEveryFormatItTakes) {
  const Flags fields[] = {Flags{}, std::ios_base::fixed, std::ios_base::scientific};
  const Flags adjustments[] = {Flags{}, std::ios_base::left, std::ios_base::right};
  const std::streamsize precisions[] = {-1, 0, 1, 5, 6, 17, 40};
  struct Padding {
    std::streamsize width;
    char fill;
  };
  // No width, widths narrower and wider than the text, a fill other than the space.
  const Padding paddings[] = {{0, ' '}, {-3, ' '}, {4, ' '}, {14, ' '}, {30, '*'}, {12, '0'}};
  for (const Flags field : fields) {
    for (const Flags adjustment : adjustments) {
      for (const std::streamsize precision : precisions) {
        for (const Padding& padding : paddings) {
          const Format format{field | adjustment, precision, padding.width, padding.fill};
          for (const double value : kValues) ExpectAsClassic(format, value);
        }
      }
    }
  }
}

TEST(NumberFormat, LeavesTheFormatsItDoesNotTakeToTheStandardFacet) {
  const Flags flags[] = {
      std::ios_base::showpos,
      std::ios_base::showpoint,
      std::ios_base::showpoint | std::ios_base::fixed,
      std::ios_base::uppercase,
      std::ios_base::uppercase | std::ios_base::scientific,
      std::ios_base::fixed | std::ios_base::scientific,
      std::ios_base::internal,
      std::ios_base::internal | std::ios_base::showpos,
      std::ios_base::left | std::ios_base::right,
  };
  for (const Flags f : flags) {
    for (const double value : kValues) {
      ExpectAsClassic({f, 6, 0, ' '}, value);
      ExpectAsClassic({f, 3, 16, '_'}, value);
    }
  }
}

TEST(NumberFormat, LeavesOtherPunctuationToTheStandardFacet) {
  const std::locale comma(std::locale::classic(), new tqs_test::CommaPunctuation);
  const std::locale commaWithFacet(comma, new tqs::NumberFormat);
  for (const Flags field : {Flags{}, std::ios_base::fixed}) {
    const Format format{field, 2, 12, ' '};
    EXPECT_EQ(Inserted(commaWithFacet, format, 1234567.25), Inserted(comma, format, 1234567.25));
  }
  EXPECT_EQ(Inserted(commaWithFacet, {std::ios_base::fixed, 2, 0, ' '}, 1234567.25),
            "1.234.567,25 (width after: 0)");
}

// A stream's locale is asked once, and again after each imbue and copyfmt.
TEST(NumberFormat, AsksAStreamsNewLocaleAgain) {
  const std::locale comma(std::locale::classic(), new tqs_test::CommaPunctuation);
  const std::locale commaWithFacet(comma, new tqs::NumberFormat);
  std::ostringstream out;
  out.imbue(tqs::OutputLocale());
  out << std::fixed << std::setprecision(2) << 1234567.25 << ' ';
  out.imbue(commaWithFacet);
  out << 1234567.25 << ' ';
  std::ostringstream plain;
  plain.imbue(tqs::OutputLocale());
  out.copyfmt(plain);
  out << 1234567.25 << ' ';
  std::ostringstream commaStream;
  commaStream.imbue(commaWithFacet);
  commaStream << std::fixed << std::setprecision(1);
  out.copyfmt(commaStream);
  out << 1234567.25;
  EXPECT_EQ(out.str(), "1234567.25 1.234.567,25 1.23457e+06 1.234.567,2");
}

// What glibc's printf writes for them, padded and under every floatfield, written out by hand.
TEST(NumberFormat, NonFiniteValuesAreWrittenAsGlibcWritesThem) {
  struct Case {
    double value;
    Format format;
    const char* text;
  };
  const Case cases[] = {
      {kNaN, {Flags{}, 6, 0, ' '}, "nan"},
      {-kNaN, {Flags{}, 6, 0, ' '}, "-nan"},
      {-kNaN, {std::ios_base::fixed, 5, 6, ' '}, "  -nan"},
      {-kNaN, {std::ios_base::scientific | std::ios_base::left, 3, 7, '*'}, "-nan***"},
      {kNaN, {std::ios_base::fixed | std::ios_base::right, 0, 5, '0'}, "00nan"},
      {kInf, {std::ios_base::left, 6, 5, '_'}, "inf__"},
      {-kInf, {Flags{}, 6, 6, ' '}, "  -inf"},
      {-kInf, {std::ios_base::fixed, 17, 2, ' '}, "-inf"},
      {kInf, {std::ios_base::scientific, 0, 0, ' '}, "inf"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Inserted(tqs::OutputLocale(), c.format, c.value),
              std::string(c.text) + " (width after: 0)")
        << Describe(c.format, c.value);
  }
}

// Random bit patterns (every exponent, NaNs with either sign) and values of the sizes a run
// writes, under random formats of those the facet takes.
TEST(NumberFormat, WritesWhatTheClassicFacetWritesForARandomSample) {
  std::mt19937_64 random(20261225);
  std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
  std::uniform_int_distribution<int> exponent(-12, 12);
  std::uniform_int_distribution<int> precision(-1, 20);
  std::uniform_int_distribution<int> width(0, 24);
  std::uniform_int_distribution<int> pick(0, 2);
  const Flags fields[] = {Flags{}, std::ios_base::fixed, std::ios_base::scientific};
  const Flags adjustments[] = {Flags{}, std::ios_base::left, std::ios_base::right};
  for (int i = 0; i < 200'000; ++i) {
    const double value = i % 2 == 0 ? std::bit_cast<double>(random())
                                    : mantissa(random) * std::pow(10.0, exponent(random));
    const Format format{fields[pick(random)] | adjustments[pick(random)], precision(random),
                        width(random), pick(random) == 0 ? '#' : ' '};
    ExpectAsClassic(format, value);
    if (HasFailure()) break;
  }
}

// The text of an output file, written out by hand: what every platform must write.
TEST(NumberFormat, OutputFilesHoldTheClassicText) {
  tqs_test::TempDir dir;
  const std::string path = dir.file("numbers.txt");
  tqs::AtomicOutputFile out;
  ASSERT_TRUE(out.Open(path, tqs::AtomicOutputFile::Mode::Replace));
  out << 0.0 << ' ' << -0.0 << ' ' << 1e-5 << ' ' << 1e-4 << ' ' << 0.0001234567 << ' ' << 999999.4
      << ' ' << 999999.5 << ' ' << 1e15 << ' ' << 1e16 << ' ' << -1e300 << '\n';
  out << std::setw(12) << -0.0605447 << '|' << std::left << std::setfill('*') << std::setw(10)
      << 0.121105 << '|' << std::setw(2) << -123.456 << '|' << 7.5 << '\n';
  out << std::right << std::setfill(' ') << std::fixed << std::setprecision(5) << 1e-7 << ' ' << 2.5
      << ' ' << std::setprecision(0) << 2.5 << ' ' << 3.5 << '\n';
  out << std::scientific << std::setprecision(3) << 123456.0 << ' '
      << std::numeric_limits<double>::denorm_min() << '\n';
  out << std::defaultfloat << std::setprecision(6) << std::setw(6) << kNaN << ' ' << -kNaN << ' '
      << kInf << ' ' << -kInf << '\n';
  ASSERT_TRUE(out.Close());
  EXPECT_EQ(tqs_test::ReadFile(path),
            "0 -0 1e-05 0.0001 0.000123457 999999 1e+06 1e+15 1e+16 -1e+300\n"
            "  -0.0605447|0.121105**|-123.456|7.5\n"
            "0.00000 2.50000 2 4\n"
            "1.235e+05 4.941e-324\n"
            "   nan -nan inf -inf\n");
}

// The general form's fast path rounds by scaling; std::to_chars, which rounds the exact value,
// is the reference: texts written out by hand for the layout, then values at and next to every
// kind of boundary the scaling must leave alone (halves, powers of ten, the exact powers' range)
// and values of the shapes the result files hold, for every precision the fast path takes.
TEST(ToCharsGeneral, GivesStdToCharsTextAtEveryRoundingBoundary) {
  struct Case {
    double value;
    int precision;
    const char* text;
  };
  const Case cases[] = {
      {0.000123456789, 6, "0.000123457"},
      {1.25e-5, 6, "1.25e-05"},
      {-3.0, 6, "-3"},
      {999999.4, 6, "999999"},
      {999999.6, 6, "1e+06"},
      {123.0004, 6, "123"},
      {1234.5678, 9, "1234.5678"},
      {6.02214076e23, 4, "6.022e+23"},
      {-0.0, 6, "-0"},
      {0.0, 9, "0"},
      {0.07, 1, "0.07"},
      {1.96, 2, "2"},
      {4.7e-9, 0, "5e-09"},
  };
  for (const Case& c : cases) {
    char text[64];
    const auto result = tqs::ToCharsGeneral(text, text + sizeof text, c.value, c.precision);
    EXPECT_EQ(std::string(text, result.ptr), c.text) << c.value << " " << c.precision;
  }

  const auto expectAsStd = [](double value, int precision) {
    char fast[64];
    char reference[64];
    const auto a = tqs::ToCharsGeneral(fast, fast + sizeof fast, value, precision);
    const auto b = std::to_chars(reference, reference + sizeof reference, value,
                                 std::chars_format::general, precision);
    EXPECT_EQ(std::string(fast, a.ptr), std::string(reference, b.ptr))
        << std::hexfloat << value << " precision " << precision;
  };
  std::mt19937_64 random(20261226);
  std::uniform_int_distribution<int> exponent(-30, 30);
  std::uniform_real_distribution<double> unit(1.0, 10.0);
  for (int precision = 0; precision <= 10; ++precision) {
    const int digits = std::max(precision, 1);
    std::uniform_int_distribution<std::int64_t> significand(
        static_cast<std::int64_t>(std::pow(10.0, digits - 1)),
        static_cast<std::int64_t>(std::pow(10.0, digits)) - 1);
    for (int i = 0; i < 20'000; ++i) {
      const double power = std::pow(10.0, exponent(random));
      // A half between two kept digits (a tie where the product is exact), a power of ten, and
      // a decimal of nine digits, as the result files write them.
      const double half = (static_cast<double>(significand(random)) + 0.5) * power;
      const double ten = power;
      const double decimal = std::round(unit(random) * 1e8) / 1e8 * power;
      for (const double v : {half, ten, decimal}) {
        for (const double w : {v, std::nextafter(v, 0.0), std::nextafter(v, HUGE_VAL)}) {
          expectAsStd(w, precision);
          expectAsStd(-w, precision);
        }
      }
      if (HasFailure()) return;
    }
  }
}
