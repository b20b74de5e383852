// The s-expression parser of the board files: the tree, KiCad's strings, and the malformed inputs
// it names by line.
#include "layout/sexpr.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tqs::layout::ParseSExpr;
using tqs::layout::SExpr;
using tqs::layout::SExprError;

// Texts held in memory are parsed and then judged by the returned tree or, on failure, by the line
// and message left in the error object. The tests go from a well-formed board, through a table of
// broken texts, to the exact depth at which nesting is refused.
TEST(SExprParser, ReadsListsWordsAndStringsWithTheirLines) {
  SExprError error;
  const auto root = ParseSExpr(
      "(kicad_pcb (version 20211014)\n"
      "  (footprint \"lib:R (0603)\" locked (at 1.5 -2 90)\n"
      "    (fp_text value \"say \\\"10k\\\"\\\\ \\n\")\n"
      "    (pad \"1\")))\n",
      error);
  ASSERT_TRUE(root) << error.message;
  EXPECT_EQ(root->Head(), "kicad_pcb");
  EXPECT_EQ(root->Child("version")->Number(1), 20211014.0);
  const SExpr* fp = root->Child("footprint");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(fp->line, 2);
  EXPECT_EQ(fp->Atom(1), "lib:R (0603)");
  EXPECT_TRUE(fp->HasWord("locked"));
  EXPECT_FALSE(fp->HasWord("lib:R (0603)"));  // a string is not a word
  // Positions count from the head: in `(at 1.5 -2 90)` the word `at` is 0, -2 is 2 and 90 is 3, so
  // 4 lies past the end and gives nullopt.
  EXPECT_EQ(fp->Child("at")->Number(2), -2.0);
  EXPECT_EQ(fp->Child("at")->Number(4), std::nullopt);
  EXPECT_EQ(fp->Child("fp_text")->Atom(2), "say \"10k\"\\ \n");
  EXPECT_EQ(fp->Child("fp_text")->line, 3);
  EXPECT_EQ(fp->Child("pad")->line, 4);  // an escaped line break is no line of the file
  EXPECT_EQ(root->Child("missing"), nullptr);
}

TEST(SExprParser, MalformedInputIsNamedByLine) {
  struct Case {
    const char* text;
    long line;
    const char* message;
  };
  const Case cases[] = {
      {"(kicad_pcb\n  (general (thickness 1.6)\n", 2,
       "a list begins here and is not closed: 2 ')' are missing"},
      {"(kicad_pcb (a))\n)\n", 2, "a ')' closes no list"},
      {"(kicad_pcb (b))) ", 1, "a ')' closes no list"},
      {"(kicad_pcb\n (title \"no end\n here))\n", 2, "a string begins here and is not closed"},
      {"(kicad_pcb)\n(kicad_pcb)", 2, "an element follows the end of the file's list, on line 1"},
      {"Ref,Val,Package\n", 1, "the file does not begin with a list '('"},
      {"  \n\n", 3, "the file holds no list"},
  };
  for (const Case& c : cases) {
    SExprError error;
    EXPECT_FALSE(ParseSExpr(c.text, error)) << c.text;
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(error.message, c.message) << c.text;
  }
}

TEST(SExprParser, RefusesNestingDeeperThanItsLimit) {
  SExprError error;
  // The limit itself is still accepted and one level more is not. The expected message spells out
  // 100, so it depends on this constant's value.
  const int deep = tqs::layout::kMaxSExprDepth;
  EXPECT_TRUE(ParseSExpr(std::string(deep, '(') + std::string(deep, ')'), error));
  EXPECT_FALSE(ParseSExpr(std::string(deep + 1, '(') + std::string(deep + 1, ')'), error));
  EXPECT_EQ(error.message, "lists nest deeper than 100 levels");
}

}  // namespace
