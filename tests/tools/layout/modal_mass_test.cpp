// The participation factors integrated from a mesh's own masses, on bricks small enough to check
// by hand.
#include "layout/modal_mass.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"

namespace {

using tqs_test::TempDir;

// Two bricks of 2 x 1 x 1 mm side by side along x, densities 2 and 1 t/mm³: each of their nodes
// stands for a quarter of the first (1, 4, 5, 8: 2·2/8 = 0.5) or shares one of each (2, 3, 6, 7:
// 0.5 + 0.25) or of the second only (9 to 12: 0.25). Node 1 is held in x, y and z, nodes 9 to 12
// in z only.
constexpr const char* kMesh =
    "*NODE, NSET=NALL\n"
    "1, 0, 0, 0\n2, 2, 0, 0\n3, 2, 1, 0\n4, 0, 1, 0\n"
    "5, 0, 0, 1\n6, 2, 0, 1\n7, 2, 1, 1\n8, 0, 1, 1\n"
    "9, 4, 0, 0\n10, 4, 1, 0\n11, 4, 0, 1\n12, 4, 1, 1\n"
    "*ELEMENT, TYPE=C3D8I, ELSET=Volume1\n"
    "1, 1, 2, 3, 4, 5, 6, 7, 8\n"
    "2, 2, 9, 10, 3, 6, 11, 12, 7\n"
    "*ELSET, ELSET=BOARD\n1,\n"
    "*ELSET, ELSET=U1\n2,\n"
    "*NSET, NSET=SUPPORT_1\n1,\n"
    "*NSET, NSET=SUPPORT_2\n9, 10, 11, 12\n";

constexpr const char* kDeck =
    "** a deck as tqs model writes it\n"
    "*INCLUDE, INPUT=mesh.inp\n"
    "*BOUNDARY\nSUPPORT_1, 1, 3\nSUPPORT_2, 3, 3\n"
    "*MATERIAL, NAME=FR4\n*ELASTIC\n22000, 0.15\n*DENSITY\n2\n"
    "*MATERIAL, NAME=MOLD\n*ELASTIC\n20000, 0.3\n*DENSITY\n1\n"
    "*SOLID SECTION, ELSET=BOARD, MATERIAL=FR4\n"
    "*SOLID SECTION, ELSET=U1, MATERIAL=MOLD\n";

TEST(ParticipationFromMesh, WeighsEachNodesShareOfTheBricksMassesByTheModeShape) {
  TempDir dir;
  // Mode 1 moves every node by 1 in z: Γz is the mass of the nodes, 6. Mode 2 moves node 2 by 2
  // in x and node 9 by -4 in y: Γx = 2·0.75, Γy = -4·0.25.
  std::string first = "Displacements of mode 1 12 3 1 mass-normalised\n";
  for (int n = 1; n <= 12; ++n) first += std::to_string(n) + " 0 0 1\n";
  dir.write(".d01", first);
  dir.write(".d02", "Displacements of mode 2 12 3 1 mass-normalised\n2 2 0 0\n9 0 -4 0\n");
  TQS_ModalParticipation data;
  data.modes = {{1, 100.0, {}, {}}, {2, 200.0, {}, {}}};
  std::string error;
  ASSERT_TRUE(tqs::layout::ParticipationFromMesh(
      dir.write("mesh.inp", kMesh), dir.write("board.inp", kDeck), dir.str(), data, error))
      << error;
  EXPECT_NEAR(data.modes[0].gamma[2], 6.0, 1e-12);
  EXPECT_NEAR(data.modes[0].effectiveMass[2], 36.0, 1e-10);
  EXPECT_NEAR(data.modes[1].gamma[0], 1.5, 1e-12);
  EXPECT_NEAR(data.modes[1].gamma[1], -1.0, 1e-12);
  EXPECT_NEAR(data.modes[1].effectiveMass[1], 1.0, 1e-12);
  EXPECT_EQ(data.modes[1].frequencyHz, 200.0);
  // Free in x and y: all but node 1 (5.5); in z also not nodes 9 to 12 (4.5).
  EXPECT_NEAR(data.totalMass, 5.5, 1e-12);
}

// The shapes are read as a run reads them: a line that does not read is passed over, not the end
// of the file, and a node given two lines counts once, with its last.
TEST(ParticipationFromMesh, ReadsTheShapesAsARunDoes) {
  TempDir dir;
  dir.write(".d01",
            "Displacements of mode 1 12 3 1 mass-normalised\n"
            "2 7 7 7\n"
            "4 0 0\n"
            "Displacements of mode 1 12 3 1 mass-normalised\n"
            "2 2 0 0\n"
            "9 0 -4 0\n");
  TQS_ModalParticipation data;
  data.modes = {{1, 100.0, {}, {}}};
  std::string error;
  ASSERT_TRUE(tqs::layout::ParticipationFromMesh(
      dir.write("mesh.inp", kMesh), dir.write("board.inp", kDeck), dir.str(), data, error))
      << error;
  EXPECT_NEAR(data.modes[0].gamma[0], 1.5, 1e-12);
  EXPECT_NEAR(data.modes[0].gamma[1], -1.0, 1e-12);
  EXPECT_NEAR(data.modes[0].gamma[2], 0.0, 1e-12);
}

TEST(ParticipationFromMesh, RefusesMeshesOfOtherElements) {
  TempDir dir;
  std::string mesh = kMesh;
  mesh.replace(mesh.find("C3D8I"), 5, "C3D20R");
  TQS_ModalParticipation data;
  std::string error;
  EXPECT_FALSE(tqs::layout::ParticipationFromMesh(
      dir.write("mesh.inp", mesh), dir.write("board.inp", kDeck), dir.str(), data, error));
  EXPECT_EQ(error, dir.file("mesh.inp") +
                       ":14: C3D20R elements; the masses are integrated over first-order bricks, "
                       "wedges and tetrahedra");
}

// A brick short of a node, or one on a node the mesh does not define, is named by its line.
TEST(ParticipationFromMesh, NamesTheLineOfAnElementItCannotIntegrate) {
  const struct {
    const char* from;
    const char* to;
    const char* error;
  } cases[] = {
      {"2, 2, 9, 10, 3, 6, 11, 12, 7\n", "2, 2, 9, 10, 3, 6, 11, 12\n",
       ":16: C3D8I element 2 has 7 nodes, not 8"},
      {"2, 2, 9, 10, 3, 6, 11, 12, 7\n", "2, 2, 9, 10, 3, 6, 11, 12, 70\n",
       ":16: element 2 names node 70, which the mesh does not define"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string mesh = kMesh;
    mesh.replace(mesh.find(c.from), std::string(c.from).size(), c.to);
    TQS_ModalParticipation data;
    data.modes = {{1, 100.0, {}, {}}};
    std::string error;
    EXPECT_FALSE(tqs::layout::ParticipationFromMesh(
        dir.write("mesh.inp", mesh), dir.write("board.inp", kDeck), dir.str(), data, error));
    EXPECT_EQ(error, dir.file("mesh.inp") + c.error);
  }
}

// A section's material without a density is named with the section's line in the deck.
TEST(ParticipationFromMesh, NamesTheSectionWhoseMaterialHasNoDensity) {
  TempDir dir;
  std::string deck = kDeck;
  deck.replace(deck.find("*DENSITY\n1\n"), 11, "");
  TQS_ModalParticipation data;
  std::string error;
  EXPECT_FALSE(tqs::layout::ParticipationFromMesh(
      dir.write("mesh.inp", kMesh), dir.write("board.inp", deck), dir.str(), data, error));
  EXPECT_EQ(error, dir.file("board.inp") + ":15: material MOLD of U1 has no density");
}

// A right wedge (a triangle of legs 1 extruded by 2, volume 1, density 6) and a tetrahedron
// (legs 1, 2, 3, volume 1, density 4): each node of the wedge stands for a sixth, each of the
// tetrahedron for a quarter.
TEST(ParticipationFromMesh, GivesWedgesAndTetrahedraTheirNodesShares) {
  TempDir dir;
  const std::string mesh =
      "*NODE, NSET=NALL\n"
      "1, 0, 0, 0\n2, 1, 0, 0\n3, 0, 1, 0\n4, 0, 0, 2\n5, 1, 0, 2\n6, 0, 1, 2\n"
      "11, 5, 0, 0\n12, 6, 0, 0\n13, 5, 2, 0\n14, 5, 0, 3\n"
      "*ELEMENT, TYPE=C3D6, ELSET=Volume1\n1, 1, 2, 3, 4, 5, 6\n"
      "*ELEMENT, TYPE=C3D4, ELSET=Volume2\n2, 11, 12, 13, 14\n"
      "*ELSET, ELSET=BOARD\n1,\n*ELSET, ELSET=U1\n2,\n";
  const std::string deck =
      "*MATERIAL, NAME=FR4\n*DENSITY\n6\n*MATERIAL, NAME=MOLD\n*DENSITY\n4\n"
      "*SOLID SECTION, ELSET=BOARD, MATERIAL=FR4\n*SOLID SECTION, ELSET=U1, MATERIAL=MOLD\n";
  // Node 1 of the wedge and node 14 of the tetrahedron move in z.
  dir.write(".d01", "Displacements of mode 1 10 3 1 mass-normalised\n1 0 0 1\n14 0 0 1\n");
  TQS_ModalParticipation data;
  data.modes = {{1, 100.0, {}, {}}};
  std::string error;
  ASSERT_TRUE(tqs::layout::ParticipationFromMesh(
      dir.write("mesh.inp", mesh), dir.write("board.inp", deck), dir.str(), data, error))
      << error;
  EXPECT_NEAR(data.modes[0].gamma[2], 1.0 + 1.0, 1e-12);
  EXPECT_NEAR(data.totalMass, 6.0 + 4.0, 1e-12);
}

}  // namespace
