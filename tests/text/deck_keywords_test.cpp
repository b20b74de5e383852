// The keyword lines of the board model's deck and mesh, as the writers spell them and the report
// reads them back.
#include "text/deck_keywords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

namespace deck = tqs::deck;

TEST(DeckKeywords, TheWritersLines) {
  EXPECT_EQ(deck::HeadingLines(10, 4, 8), "*HEADING\nBoard model: 10 parts, 4 supports, 8 modes\n");
  EXPECT_EQ(deck::MaterialLine("MAT_FR4"), "*MATERIAL, NAME=MAT_FR4\n");
  EXPECT_EQ(deck::SolidSectionLine("BOARD", "MAT_FR4"),
            "*SOLID SECTION, ELSET=BOARD, MATERIAL=MAT_FR4\n");
  EXPECT_EQ(deck::ElementLine("C3D8I", "Volume1"), "*ELEMENT, TYPE=C3D8I, ELSET=Volume1\n");
}

TEST(DeckKeywords, KeywordsAndOptionsReadWithoutRegardToCaseOrBlanks) {
  const std::string section = deck::SolidSectionLine("BOARD", "MAT_FR4");
  EXPECT_TRUE(deck::IsKeyword(section, deck::kSolidSection));
  EXPECT_TRUE(deck::IsKeyword("*solid section,elset=BOARD", deck::kSolidSection));
  EXPECT_FALSE(deck::IsKeyword("** *SOLID SECTION", deck::kSolidSection));
  EXPECT_FALSE(deck::IsKeyword(section, deck::kElement));

  const struct {
    const char* line;
    std::string_view option;
    const char* value;
  } cases[] = {
      {"*SOLID SECTION, ELSET=BOARD, MATERIAL=MAT_FR4\r", deck::kMaterialOption, "MAT_FR4"},
      {"*SOLID SECTION, ELSET=BOARD, MATERIAL=MAT_FR4", deck::kElementSetOption, "BOARD"},
      {"*Element, type=C3D20, ELSET=Volume1", deck::kTypeOption, "C3D20"},
      {"*ELEMENT,\tTYPE = C3D8 ,ELSET=V", deck::kTypeOption, "C3D8"},
      // An option's name is the whole word before '=': ELTYPE is not TYPE.
      {"*ELEMENT, ELTYPE=C3D8", deck::kTypeOption, ""},
      {"*ELEMENT, TYPE=C3D8", deck::kElementSetOption, ""},
      {"*ELSET, ELSET=A, GENERATE", deck::kElementSetOption, "A"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(deck::OptionValue(c.line, c.option), c.value) << c.line << " / " << c.option;
  }
}

TEST(DeckKeywords, TheHeadingGivesTheNumberOfSupports) {
  EXPECT_EQ(deck::HeadingSupports("Board model: 10 parts, 4 supports, 8 modes"), 4);
  EXPECT_EQ(deck::HeadingSupports("Board model: 1 parts, 0 supports, 8 modes"), 0);
  for (const char* line : {"Board model: 10 parts", "Board model: 10 parts, four supports, 8 modes",
                           "Board model: 10 parts, 4 holes", "A plate"}) {
    EXPECT_EQ(deck::HeadingSupports(line), std::nullopt) << line;
  }
}

}  // namespace
