// A deck's element sets read for the parts of their nodes: sets given on *ELEMENT and by
// *ELSET (listed, generated, nested), the *INCLUDE of the mesh, continued element lines, and the
// names the board model gives a part.
#include "ccx/deck_node_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_files.h"

namespace {

using tqs_test::TempDir;

TEST(DeckNodeParts, GivesEveryNodeOfAPartsElementsToThePart) {
  TempDir dir;
  dir.write("mesh.inp",
            "*NODE, NSET=NALL\n1, 0, 0, 0\n"
            "*ELEMENT, TYPE=C3D8I, ELSET=BOARD\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
            "*ELEMENT, TYPE=C3D20R, ELSET=Volume2\n2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,\n"
            "15, 16, 17, 18, 19, 20, 21, 22, 23, 24\n"
            "*ELEMENT, TYPE=C3D8I\n3, 30, 31, 32, 33, 34, 35, 36, 37\n"
            "4, 40, 41, 42, 43, 44, 45, 46, 47\n"
            "5, 47, 48, 49, 50, 51, 52, 53, 54\n"
            "*ELSET, ELSET=part_r9_a\n2\n"
            "*ELSET,ELSET=LEADS_U1, GENERATE\n3, 4, 1\n"
            "*ELSET, ELSET=PARTS\nPART_R9_A, 5\n"
            "*ELSET, ELSET=SUPPORT_1\n5\n");
  dir.write("board.inp",
            "** the model\n*HEADING\nx\n*INCLUDE, INPUT=mesh.inp\n"
            "*ELSET, ELSET=PART_C1\nPARTS\n*STEP\n*FREQUENCY\n4\n*END STEP\n");
  std::string error;
  // Parts named like the board, a support or another part's leads take nothing of theirs.
  const auto nodes = tqs::cli::NodePartsFromDeck(
      dir.file("board.inp"), {"U1", "R9,A", "C1", "Q7", "BOARD", "SUPPORT_1", "U1_LEADS"}, error);
  ASSERT_TRUE(nodes) << error;
  std::string text;
  for (const TQS_NodePart& n : *nodes) text += std::to_string(n.node) + " " + n.refdes + "\n";
  std::string expected;
  // Element 2 (R9,A as PART_R9_A, in any case): nodes 5 to 24, the board's 5 to 8 among them.
  for (int n = 5; n <= 24; ++n) expected += std::to_string(n) + " R9,A\n";
  // Elements 3 and 4 (U1's leads); node 47 is U1's before C1 (PARTS: element 2 and 5) takes it.
  std::string u1, c1;
  for (int n : {30, 31, 32, 33, 34, 35, 36, 37, 40, 41, 42, 43, 44, 45, 46, 47})
    u1 += std::to_string(n) + " U1\n";
  for (int n = 48; n <= 54; ++n) c1 += std::to_string(n) + " C1\n";
  EXPECT_EQ(text, expected + u1 + c1);
}

TEST(DeckNodeParts, NamesTheFileAndLineOfWhatItCannotRead) {
  TempDir dir;
  dir.write("board.inp", "*INCLUDE, INPUT=missing.inp\n");
  dir.write("bad.inp", "*ELEMENT, TYPE=C3D8I, ELSET=PART_U1\n1, 2, x\n");
  std::string error;
  EXPECT_FALSE(tqs::cli::NodePartsFromDeck(dir.file("board.inp"), {"U1"}, error));
  EXPECT_NE(error.find("missing.inp: cannot be opened"), std::string::npos) << error;
  EXPECT_FALSE(tqs::cli::NodePartsFromDeck(dir.file("bad.inp"), {"U1"}, error));
  EXPECT_NE(error.find("bad.inp:2: an element's node is not a number"), std::string::npos) << error;
}

}  // namespace
