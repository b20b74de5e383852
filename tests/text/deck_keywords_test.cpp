// The keyword lines of the board model's deck and mesh, as the writers spell them, and the one
// reader of a deck's blocks.
#include "text/deck_keywords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace {

namespace deck = tqs::deck;

// Checks deck text in both directions. The first tests compare the keyword lines the writers
// produce and read keywords, options and the heading back from single lines. The later ones write
// whole decks to a temporary directory and run ReadDeck on them, first for the blocks it returns
// and then for its errors. Its options decide whether included files are followed and whether node
// coordinates are kept.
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
  // Two asterisks begin a comment, so a keyword inside one does not count.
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
  // An option that the line lacks gives an empty value, and blanks around '=' and a trailing
  // carriage return are not part of a value.
  for (const auto& c : cases) {
    EXPECT_EQ(deck::OptionValue(c.line, c.option), c.value) << c.line << " / " << c.option;
  }
}

TEST(DeckKeywords, TheHeadingGivesTheNumberOfSupports) {
  EXPECT_EQ(deck::HeadingSupports("Board model: 10 parts, 4 supports, 8 modes"), 4);
  EXPECT_EQ(deck::HeadingSupports("Board model: 1 parts, 0 supports, 8 modes"), 0);
  for (const char* line : {"Board model: 10 parts", "Board model: 10 parts, four supports, 8 modes",
                           "Board model: 10 parts, 4 holes", "A plate"}) {
    // No answer differs from zero: a heading with "0 supports" gives 0, while one that cannot be
    // read gives nullopt.
    EXPECT_EQ(deck::HeadingSupports(line), std::nullopt) << line;
  }
}

// A deck as tqs model writes it, with a mesh of its kind: keywords in either case, comments,
// blank and CRLF lines, an element record over two lines, a generated set and a set of sets.
TEST(ReadDeck, GivesTheBlocksTheToolsReadBack) {
  tqs_test::TempDir dir;
  dir.write("mesh.inp",
            "*NODE, NSET=NALL\n"
            "1, 0, 0, 0\n2, 1.5, 0, 0\r\n3, 0, 2, -0.25\n4, 1\n"
            "** gmsh's volumes\n"
            "*Element, type=C3D4, ELSET=Volume1\n"
            "7, 1, 2, 3, 4\n"
            "8, 1, 2,\n"
            "\n"
            "3, 4\n"
            "*ELSET, ELSET=BOARD\n7,\n"
            "*elset, elset=PART_U1, generate\n10, 14, 2\n"
            "*ELSET, ELSET=ALL\nBOARD, part_u1, 8\n"
            "*NSET, NSET=SUPPORT_1\n1, 2\n");
  const std::string path =
      dir.write("board.inp",
                "** The board model\n"
                "*HEADING\n"
                "Board model: 1 parts, 1 supports, 4 modes\n"
                "*INCLUDE, INPUT=mesh.inp\n"
                "*BOUNDARY\nSUPPORT_1, 1, 3\nSUPPORT_1, 6\nSUPPORT_1, ENCASTRE\n"
                "*MATERIAL, NAME=MAT_FR4\n*ELASTIC\n22000, 0.15\n"
                "*DENSITY\n1.85e-09\n1.9e-09, 100\n"
                "*MATERIAL, NAME=MAT_MOLD\n*ELASTIC\n20000, 0.3\n"
                "*SOLID SECTION, ELSET=BOARD, MATERIAL=MAT_FR4\n");
  std::string error;
  // Alone, the deck holds no elements; with its include, the mesh's come in its place.
  const auto alone = deck::ReadDeck(path, error);
  ASSERT_TRUE(alone) << error;
  EXPECT_TRUE(alone->elementBlocks.empty());
  const auto d = deck::ReadDeck(path, error, {.includes = true});
  ASSERT_TRUE(d) << error;

  EXPECT_EQ(d->heading, "Board model: 1 parts, 1 supports, 4 modes");
  // MAT_MOLD has no *DENSITY and so gets no entry.
  ASSERT_EQ(d->densities.size(), 1U);
  // The lookup ignores case, and the first density line counts: 1.85e-09, not the 1.9e-09 given
  // with a second value of 100.
  EXPECT_EQ(d->densities.at("mat_fr4"), 1.85e-09);
  ASSERT_EQ(d->sections.size(), 1U);
  EXPECT_EQ(d->sections[0].elementSet, "BOARD");
  EXPECT_EQ(d->sections[0].material, "MAT_FR4");
  // Three lines give two records, because ENCASTRE names no numbered range.
  ASSERT_EQ(d->boundaries.size(), 2U);
  EXPECT_EQ(d->boundaries[0].nodes, "SUPPORT_1");
  EXPECT_EQ(d->boundaries[0].first, 1);
  EXPECT_EQ(d->boundaries[0].last, 3);
  EXPECT_EQ(d->boundaries[1].first, 6);
  // A single number is a range of one, so "SUPPORT_1, 6" has 6 as both first and last.
  EXPECT_EQ(d->boundaries[1].last, 6);

  ASSERT_EQ(d->nodes.size(), 4U);
  EXPECT_EQ(d->nodes.at(3), (std::array<double, 3>{0, 2, -0.25}));
  // Coordinates left out are zero: "4, 1" gives (1, 0, 0).
  EXPECT_EQ(d->nodes.at(4), (std::array<double, 3>{1, 0, 0}));
  ASSERT_EQ(d->elementBlocks.size(), 1U);
  const deck::ElementBlock& block = d->elementBlocks[0];
  EXPECT_EQ(block.type, "C3D4");
  EXPECT_EQ(block.elementSet, "Volume1");
  // Blocks from an include carry the path and line of the mesh file, not of the deck that includes
  // it.
  EXPECT_EQ(block.file, dir.file("mesh.inp"));
  EXPECT_EQ(block.line, 7);
  ASSERT_EQ(block.elements.size(), 2U);
  EXPECT_EQ(block.elements[1].id, 8);
  EXPECT_EQ(block.elements[1].nodes, (std::vector<long>{1, 2, 3, 4}));
  EXPECT_EQ(block.elements[1].line, 9);

  // The ELSET option of an *ELEMENT line fills a set just as an *ELSET block does.
  EXPECT_EQ(d->elementSets.at("volume1").members, (std::vector<long>{7, 8}));
  EXPECT_EQ(d->elementSets.at("BOARD").members, (std::vector<long>{7}));
  // The generated line "10, 14, 2" runs from 10 to 14 in steps of 2.
  EXPECT_EQ(d->elementSets.at("PART_U1").members, (std::vector<long>{10, 12, 14}));
  EXPECT_EQ(d->elementSets.at("ALL").members, (std::vector<long>{8}));
  // Sets named inside a set are kept by name, spelled as written, and are not expanded; a caller
  // that needs all elements must look them up.
  EXPECT_EQ(d->elementSets.at("ALL").sets, (std::vector<std::string>{"BOARD", "part_u1"}));
  EXPECT_EQ(d->nodeSets.at("NALL").members, (std::vector<long>{1, 2, 3, 4}));
  EXPECT_EQ(d->nodeSets.at("SUPPORT_1").members, (std::vector<long>{1, 2}));

  // Without the coordinates the nodes are not read at all.
  const auto bare = deck::ReadDeck(path, error, {.includes = true, .nodes = false});
  ASSERT_TRUE(bare) << error;
  EXPECT_TRUE(bare->nodes.empty());
  // Leaving out the nodes does not touch the elements, which still list their node numbers.
  EXPECT_EQ(bare->elementBlocks[0].elements.size(), 2U);
}

// What the reader cannot read is named by file and line, in the file where it stands.
TEST(ReadDeck, NamesTheFileAndLineOfWhatItCannotRead) {
  const struct {
    const char* deck;
    const char* error;  // after the file's path
  } cases[] = {
      {"*NODE\n1, 0, 0, 0\nx, 1, 0, 0\n", ":3: a node line does not begin with a node number"},
      {"*NODE\n1, 0, zero, 0\n", ":2: a coordinate of node 1 is not a number"},
      {"*ELEMENT, TYPE=C3D4\n1, 1, 2, 3, four\n", ":2: an element's node is not a number"},
      {"*ELEMENT, TYPE=C3D4\nE1, 1, 2, 3, 4\n",
       ":2: an element line does not begin with an element number"},
      {"*ELSET\n1, 2\n", ":1: *ELSET names no ELSET"},
      {"**\n*NSET, NSET=A, GENERATE\n1\n", ":3: a generated set line needs a first and a last"},
      {"*ELSET, ELSET=A, GENERATE\n1, 9, 0\n", ":2: a generated set line is not numbers"},
      {"*MATERIAL, NAME=FR4\n*DENSITY\nheavy\n", ":3: the density of material FR4 is not a number"},
      {"*INCLUDE\n", ":1: *INCLUDE names no INPUT file"},
  };
  for (const auto& c : cases) {
    tqs_test::TempDir dir;
    const std::string path = dir.write("bad.inp", c.deck);
    std::string error;
    EXPECT_FALSE(deck::ReadDeck(path, error, {.includes = true})) << c.deck;
    EXPECT_EQ(error, path + c.error) << c.deck;
  }

  tqs_test::TempDir dir;
  std::string error;
  const std::string outer = dir.write("outer.inp", "*INCLUDE, INPUT=missing.inp\n");
  EXPECT_FALSE(deck::ReadDeck(outer, error, {.includes = true}));
  // The include is looked for beside the deck that names it, and the message gives that path
  // without a line.
  EXPECT_EQ(error, (dir.path() / "missing.inp").string() + ": cannot be opened for reading");
  // Without following includes the deck itself reads.
  EXPECT_TRUE(deck::ReadDeck(outer, error));
  // A deck that includes itself stops at the solver's depth.
  const std::string loop = dir.write("loop.inp", "*INCLUDE, INPUT=loop.inp\n");
  // Only the depth limit ends this recursion, so the message speaks of nesting, not of a cycle.
  EXPECT_FALSE(deck::ReadDeck(loop, error, {.includes = true}));
  EXPECT_EQ(error, (dir.path() / "loop.inp").string() + ": *INCLUDE nests more than 16 files deep");
}

}  // namespace
