// Bounded C-string functions: they never write past their bound and always terminate.
#include "text/strings.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

namespace {

// A destination buffer with guard bytes on both sides, to catch any write outside it.
struct Guarded {
  static constexpr std::size_t kSize = 8;
  char before[8];
  char data[kSize];
  char after[8];
  Guarded() {
    // No array here gets a terminator: a function under test has to write the zero itself, and a
    // call that must write nothing can be seen to leave the '?' alone.
    std::memset(before, '#', sizeof before);
    std::memset(data, '?', sizeof data);
    std::memset(after, '#', sizeof after);
  }
  // The guards hold no terminator, so they are compared by explicit length.
  bool Intact() const {
    return std::string(before, sizeof before) == std::string(8, '#') &&
           std::string(after, sizeof after) == std::string(8, '#');
  }
};

}  // namespace

TEST(BoundedStrings, CopyCutsAtTheBoundAndTerminates) {
  struct Case {
    const char* src;
    const char* expected;
  };
  // With a bound of 8, seven characters fit beside the terminator: "abcdefg" is kept whole, while
  // "abcdefgh" loses its h.
  const Case cases[] = {{"", ""},
                        {"abc", "abc"},
                        {"abcdefg", "abcdefg"},
                        {"abcdefgh", "abcdefg"},
                        {"a much longer text than fits", "a much "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.src);
    Guarded g;
    EXPECT_EQ(ZN_strcpy(g.data, Guarded::kSize, c.src), g.data);
    EXPECT_STREQ(g.data, c.expected);
    EXPECT_TRUE(g.Intact());
  }
  Guarded g;
  // A null source counts as an empty text, while a bound of 0 leaves no room even for the
  // terminator, so the buffer below keeps its first '?'.
  ZN_strcpy(g.data, Guarded::kSize, nullptr);
  EXPECT_STREQ(g.data, "");
  Guarded untouched;
  ZN_strcpy(untouched.data, 0, "abc");
  EXPECT_EQ(untouched.data[0], '?');
  EXPECT_TRUE(untouched.Intact());
}

TEST(BoundedStrings, AppendKeepsWithinTheBound) {
  Guarded g;
  ZN_strcpy(g.data, Guarded::kSize, "abc");
  ZN_strcat(g.data, Guarded::kSize, "de");
  EXPECT_STREQ(g.data, "abcde");
  // "abcde" leaves room for two more characters, so f and g are taken and the rest is dropped; the
  // next append finds the buffer full and changes nothing.
  ZN_strcat(g.data, Guarded::kSize, "fghij");
  EXPECT_STREQ(g.data, "abcdefg");
  ZN_strcat(g.data, Guarded::kSize, "x");
  EXPECT_STREQ(g.data, "abcdefg");
  EXPECT_TRUE(g.Intact());

  // A destination without a terminator inside its bound is terminated at the bound, not read past.
  Guarded unterminated;
  ZN_strcat(unterminated.data, Guarded::kSize, "x");
  // A length of 7 means the zero went into the last byte of the bound, which leaves no place for
  // the x.
  EXPECT_EQ(std::strlen(unterminated.data), Guarded::kSize - 1);
  EXPECT_TRUE(unterminated.Intact());
}

TEST(BoundedStrings, TokenizerIsReentrant) {
  char a[] = "==Solver_MOL=3==x";
  char b[] = "one two";
  char* ca = nullptr;
  char* cb = nullptr;
  // The two scans take turns, each continuing from its own pointer; with one shared position, as
  // std::strtok keeps, the third call would go on in the wrong text. Runs of separators give no
  // empty tokens, so the first text yields just "Solver_MOL", "3" and "x".
  EXPECT_STREQ(ZN_strtok(a, "=", &ca), "Solver_MOL");
  EXPECT_STREQ(ZN_strtok(b, " ", &cb), "one");
  EXPECT_STREQ(ZN_strtok(nullptr, "=", &ca), "3");
  EXPECT_STREQ(ZN_strtok(nullptr, " ", &cb), "two");
  EXPECT_STREQ(ZN_strtok(nullptr, "=", &ca), "x");
  EXPECT_EQ(ZN_strtok(nullptr, "=", &ca), nullptr);
  EXPECT_EQ(ZN_strtok(nullptr, " ", &cb), nullptr);
  EXPECT_EQ(ZN_strtok(nullptr, " ", &cb), nullptr);
  char only[] = "===";
  char* co = nullptr;
  EXPECT_EQ(ZN_strtok(only, "=", &co), nullptr);
}

TEST(BoundedStrings, AtoiTakesTheLongestIntegerBeginning) {
  EXPECT_EQ(ZN_atoi("3"), 3);
  EXPECT_EQ(ZN_atoi("  -7"), -7);
  EXPECT_EQ(ZN_atoi("+2"), 2);
  EXPECT_EQ(ZN_atoi("2.9"), 2);
  EXPECT_EQ(ZN_atoi("4x"), 4);
  // A text without a number at its start gives 0, as do an empty and a null one, so the result
  // alone does not tell them from a real 0.
  EXPECT_EQ(ZN_atoi("x4"), 0);
  EXPECT_EQ(ZN_atoi(""), 0);
  EXPECT_EQ(ZN_atoi(nullptr), 0);
}

TEST(BoundedStrings, ItoaWritesDecimalWithinTheBound) {
  char buffer[100];
  EXPECT_STREQ(ZN_itoa(0, buffer, sizeof buffer), "0");
  // INT_MIN has no positive counterpart in int, so a conversion that negated the value first would
  // overflow here.
  EXPECT_STREQ(ZN_itoa(INT_MIN, buffer, sizeof buffer), "-2147483648");
  EXPECT_STREQ(ZN_itoa(INT_MAX, buffer, sizeof buffer), "2147483647");
  Guarded g;
  // The number needs ten characters; the bound keeps the first seven, sign included, and cuts the
  // low digits.
  ZN_itoa(-123456789, g.data, Guarded::kSize);
  EXPECT_STREQ(g.data, "-123456");
  EXPECT_TRUE(g.Intact());
}

TEST(BoundedStrings, ComparisonsAndMemoryFill) {
  EXPECT_EQ(ZN_strcmp("U7", "U7"), 0);
  EXPECT_NE(ZN_strcmp("U7", "U70"), 0);
  // The texts differ only in their third character, which a limit of 2 leaves out.
  EXPECT_EQ(ZN_strncmp("U70", "U71", 2), 0);
  EXPECT_EQ(ZN_strlen("abc"), 3u);
  char buffer[4];
  EXPECT_EQ(ZN_memset(buffer, 'z', sizeof buffer), buffer);
  EXPECT_EQ(std::string(buffer, 4), "zzzz");
  ZN_vmemset(buffer, 0, sizeof buffer);
  EXPECT_EQ(std::string(buffer, 4), std::string(4, '\0'));
}
