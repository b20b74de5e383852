// Word and number extraction with formatted-stream semantics.
#include "platform/text_scanner.h"

#include <gtest/gtest.h>

using tqs::TextScanner;

TEST(TextScanner, TakesTheLongestNumericBeginning) {
  struct Case {
    const char* text;
    std::optional<int> asInt;
    std::optional<double> asDouble;
  };
  // Int stops at the first character that is no digit, so "1e3" gives 1 but 1000.0 as a double. An
  // exponent begun without digits, as in "1e" or "2.5Ex", fails as a double and does not fall back
  // to 1 or 2.5.
  const Case cases[] = {
      {"4x", 4, 4.0},          {"  2.7", 2, 2.7},     {"+3", 3, 3.0},
      {"-12 rest", -12, -12.0}, {"abc", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt}, {"inf", std::nullopt, std::nullopt},
      {"nan", std::nullopt, std::nullopt}, {"+-1", std::nullopt, std::nullopt},
      {".5", std::nullopt, 0.5}, {"1e3", 1, 1000.0},  {"99999999999", std::nullopt, 99999999999.0},
      {"1e", 1, std::nullopt},  {"1e+", 1, std::nullopt}, {"2.5Ex", 2, std::nullopt},
      {"1e400", 1, std::nullopt}, {"-1e400", -1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextScanner(c.text).Int(), c.asInt);
    EXPECT_EQ(TextScanner(c.text).Double(), c.asDouble);
  }
}

// Int fails on "abc". Word could read that same text, yet it fails too, because the failure sticks
// to the scanner.
TEST(TextScanner, FailsForGoodAfterTheFirstFailedField) {
  TextScanner s("U7 abc 3 4");
  EXPECT_EQ(s.Word(), "U7");
  EXPECT_FALSE(s.Int());
  EXPECT_TRUE(s.Failed());
  EXPECT_FALSE(s.Word());
  EXPECT_FALSE(s.Int());
}

TEST(TextScanner, CharSkipsBlanksAndCanBePutBack) {
  TextScanner s("  (1");
  EXPECT_EQ(s.Char(), '(');
  // Only the bracket goes back, so the next Char returns it again and Int then reads the 1.
  s.Unget();
  EXPECT_EQ(s.Char(), '(');
  EXPECT_EQ(s.Int(), 1);
  EXPECT_TRUE(s.AtEnd());
}
