// Word and number extraction with formatted-stream semantics.
#include "text/text_scanner.h"

#include <fast_float/fast_float.h>
#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>

using tqs::TextScanner;

TEST(TextScanner, TakesTheLongestNumericBeginning) {
  struct Case {
    const char* text;
    std::optional<int> asInt;
    std::optional<double> asDouble;
  };
  // The two readings stop at different places: for "1e400" the integer ends before the e and gives
  // 1, while the double takes the exponent and is out of range. An exponent marker without digits,
  // as in "1e", fails the double instead of giving 1.
  const Case cases[] = {
      {"4x", 4, 4.0},
      {"  2.7", 2, 2.7},
      {"+3", 3, 3.0},
      {"-12 rest", -12, -12.0},
      {"abc", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt},
      {"+-1", std::nullopt, std::nullopt},
      {".5", std::nullopt, 0.5},
      {"1e3", 1, 1000.0},
      {"99999999999", std::nullopt, 99999999999.0},
      {"1e", 1, std::nullopt},
      {"1e+", 1, std::nullopt},
      {"2.5Ex", 2, std::nullopt},
      {"1e400", 1, std::nullopt},
      {"-1e400", -1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each reading gets a scanner of its own, since the first would use up the text or leave the
    // scanner failed.
    EXPECT_EQ(TextScanner(c.text).Int(), c.asInt);
    EXPECT_EQ(TextScanner(c.text).Double(), c.asDouble);
  }
}

TEST(TextScanner, FailsForGoodAfterTheFirstFailedField) {
  TextScanner s("U7 abc 3 4");
  EXPECT_EQ(s.Word(), "U7");
  EXPECT_FALSE(s.Int());
  EXPECT_TRUE(s.Failed());
  // "abc" would be a valid word, so only the earlier failure can make this call fail.
  EXPECT_FALSE(s.Word());
  EXPECT_FALSE(s.Int());
}

TEST(TextScanner, CharSkipsBlanksAndCanBePutBack) {
  TextScanner s("  (1");
  EXPECT_EQ(s.Char(), '(');
  // Only the bracket is put back, so the next call reads it again and the integer starts right
  // behind it.
  s.Unget();
  EXPECT_EQ(s.Char(), '(');
  EXPECT_EQ(s.Int(), 1);
  EXPECT_TRUE(s.AtEnd());
}

TEST(TextScanner, IntTakesTheWholeIntRangeAndNoMore) {
  struct Case {
    const char* text;
    std::optional<int> value;
    const char* rest;
  };
  // Leading zeros do not count towards the limit, and a sign must have its digit directly behind
  // it. The lowest int is written as a difference because 2147483648 does not fit an int before
  // the minus is applied.
  const Case cases[] = {
      {"2147483647 x", 2147483647, " x"}, {"-2147483648", -2147483647 - 1, ""},
      {"2147483648", std::nullopt, ""},   {"-2147483649", std::nullopt, ""},
      {"000000000000042;", 42, ";"},      {"-0", 0, ""},
      {"12345678901", std::nullopt, ""},  {"+", std::nullopt, ""},
      {"- 1", std::nullopt, ""},          {"7.9", 7, ".9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextScanner s(c.text);
    EXPECT_EQ(s.Int(), c.value);
    // The rest is compared only after a success; the empty texts in the failing rows are
    // placeholders.
    if (c.value) {
      EXPECT_EQ(s.Rest(), c.rest);
    }
  }
}

// The hand-written path for short decimals must give exactly the value and the end that the
// general path gives, for every shape around its limits: digit counts up to and past 19, powers
// of ten up to and past 22, mantissas around 2^53, signs, missing parts and exponent markers.
TEST(TextScanner, ShortDecimalsReadExactlyAsTheGeneralPath) {
  // The fixed seed gives the same texts in every run, so a failure can be repeated.
  std::mt19937_64 random(20261224);
  const char* const tails[] = {"", " ", "x", "e", "E+", ",", ")", "e-x"};
  auto digitsOf = [&](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + random() % 10);
    return d;
  };
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    switch (random() % 3) {
      case 0:
        text += '-';
        break;
      case 1:
        text += '+';
        break;
      default:
        break;
    }
    const int whole = static_cast<int>(random() % 21);
    // The range is -4 to 16: a negative count means no decimal point at all, and 0 a point with no
    // digits after it.
    const int fraction = static_cast<int>(random() % 21) - 4;
    text += digitsOf(whole);
    if (fraction >= 0) text += '.' + digitsOf(fraction);
    if (random() % 2 == 0) {
      text += random() % 2 == 0 ? 'e' : 'E';
      if (random() % 2 == 0) text += random() % 2 == 0 ? '-' : '+';
      text += std::to_string(random() % 40);
    }
    text += tails[random() % std::size(tails)];

    SCOPED_TRACE(text);
    TextScanner s(text);
    const auto value = s.Double();
    // The reference: fast_float over the text, with the stream's rules for signs and markers.
    const char* first = text.data() + (text[0] == '+' ? 1 : 0);
    const char* last = text.data() + text.size();
    double expected = 0.0;
    // The first character after the signs must be a digit or a point, so a text made only of a
    // sign and a tail such as "x" counts as no number.
    const auto body = text.find_first_not_of("+-");
    const bool startsNumeric =
        body != std::string::npos &&
        (std::isdigit(static_cast<unsigned char>(text[body])) != 0 || text[body] == '.');
    const auto result = fast_float::from_chars(first, last, expected);
    // fast_float reads "1e" as 1 and stops at the e, where the scanner must fail; so a result that
    // ends at a marker counts as a failure, also after a full exponent, as in "1e5e". An infinite
    // result counts as out of range.
    const bool ok = startsNumeric && result.ec == std::errc() &&
                    (result.ptr == last || (*result.ptr != 'e' && *result.ptr != 'E')) &&
                    !std::isinf(expected);
    ASSERT_EQ(value.has_value(), ok);
    if (!ok) continue;
    // The bits are compared because == takes -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(expected));
    EXPECT_EQ(s.Rest(), std::string_view(result.ptr, static_cast<std::size_t>(last - result.ptr)));
  }
}
