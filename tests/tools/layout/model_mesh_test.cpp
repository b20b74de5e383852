// The board model's geometry meshed by the real gmsh: the supports' node sets lie where the board
// file puts them, and gmsh's mesh becomes the deck's mesh with solid elements only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "layout/child_process.h"
#include "layout/mesh_converter.h"
#include "support/test_files.h"
#include "tools/layout/solver_programs.h"
#include "tools/tqs/tqs_runner.h"

namespace {

namespace fs = std::filesystem;
using tqs_test::ReadFile;
using tqs_test::RunTqs;
using tqs_test::TempDir;

TEST(MeshConversion, KeepsSolidsAsBendingBricksAndTheirSetsAndDropsSurfaceElements) {
  TempDir dir;
  const std::string gmsh = dir.write("gmsh.inp",
                                     "*Heading\n"
                                     " board.geo\n"
                                     "*NODE\n"
                                     "1, 0, 0, 0\n"
                                     "2, 1, 0, 0\n"
                                     "******* E L E M E N T S *************\n"
                                     "*ELEMENT, type=CPS4, ELSET=Surface7\n"
                                     "1, 1, 2, 3, 4\n"
                                     "*ELEMENT, type=C3D8, ELSET=Volume1\n"
                                     "2, 1, 2, 3, 4, 5, 6, 7, 8\n"
                                     "*ELEMENT, type=C3D20, ELSET=Volume2\n"
                                     "3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,\n"
                                     "16, 17, 18, 19, 20\n"
                                     "*ELSET,ELSET=SUPPORT_1\n"
                                     "1, \n"
                                     "*ELSET,ELSET=BOARD\n"
                                     "1, 2, 3, \n"
                                     "*NSET,NSET=SUPPORT_1\n"
                                     "1, 2, \n");
  tqs::layout::MeshSummary summary;
  std::string error;
  ASSERT_TRUE(tqs::layout::ConvertMesh(gmsh, dir.file("mesh.inp"), summary, error)) << error;
  EXPECT_EQ(ReadFile(dir.file("mesh.inp")),
            "*NODE, NSET=NALL\n"
            "1, 0, 0, 0\n"
            "2, 1, 0, 0\n"
            "*ELEMENT, TYPE=C3D8I, ELSET=Volume1\n"
            "2, 1, 2, 3, 4, 5, 6, 7, 8\n"
            "*ELEMENT, TYPE=C3D20R, ELSET=Volume2\n"
            "3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,\n"
            "16, 17, 18, 19, 20\n"
            "*ELSET, ELSET=BOARD\n"
            "2, 3,\n"
            "*NSET, NSET=SUPPORT_1\n"
            "1, 2, \n");
  EXPECT_EQ(summary.nodes, 2);
  EXPECT_EQ(summary.elements, 2);
}

// A chamfered board held by a ring round a hole, a pin and one edge, with a part on each side.
constexpr const char* kBoard =
    "[board]\n"
    "polygon = [[0, 0], [30, 0], [30, 16], [26, 20], [0, 20]]\n"
    "thickness = 1.5\n"
    "material = \"fr4\"\n"
    "[materials.fr4]\n"
    "modulus = 22000\n"
    "poisson = 0.15\n"
    "density = 1.9e-9\n"
    "[[holes]]\n"
    "x = 24\n"
    "y = 5\n"
    "diameter = 3\n"
    "[[supports]]\n"
    "type = \"ring\"\n"
    "hole = 1\n"
    "diameter = 6\n"
    "[[supports]]\n"
    "type = \"point\"\n"
    "x = 4\n"
    "y = 16\n"
    "[[supports]]\n"
    "type = \"edge\"\n"
    "edge = 4\n";

struct Node {
  double x, y, z;
};

TEST(BoardGeometry, GmshPutsEverySupportsNodesWhereTheBoardFileSaysOnTheRightFace) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  const auto gmshPath = tqs::layout::FindProgram("gmsh");
  ASSERT_TRUE(gmshPath) << "gmsh is installed by scripts/setup-deps.sh";
  TempDir in, dir;
  ASSERT_EQ(RunTqs({"placement",
                    in.write("pos.csv",
                             "Ref,Val,Package,PosX,PosY,Rot,Side\n"
                             "U1,X,P,10,8,30,top\n"
                             "U2,X,P,16,14,0,bottom\n"),
                    "--parts",
                    in.write("parts.csv",
                             "package,length,width,height,grading,fpartnum,vpartnum,material\n"
                             "P,4,3,1.2,1,,,fr4\n"),
                    "--out", dir.str(), "--board-thickness", "1.5"})
                .status,
            0);
  const auto model = RunTqs({"model", dir.str(), "--board", in.write("board.toml", kBoard)});
  ASSERT_EQ(model.status, 0) << model.err;
  std::string error;
  ASSERT_EQ(tqs::layout::RunChild(
                {*gmshPath,
                 {dir.file("board.geo"), "-3", "-format", "inp", "-o", dir.file("gmsh.inp")},
                 dir.path(),
                 dir.path() / "gmsh.log",
                 {}},
                error),
            0)
      << error << ReadFile(dir.path() / "gmsh.log");
  tqs::layout::MeshSummary summary;
  ASSERT_TRUE(tqs::layout::ConvertMesh(dir.file("gmsh.inp"), dir.file("mesh.inp"), summary, error));

  std::map<long, Node> nodes;
  std::map<std::string, std::vector<long>> sets;
  std::istringstream mesh(ReadFile(dir.file("mesh.inp")));
  std::string section;
  for (std::string line; std::getline(mesh, line);) {
    if (line.starts_with("*")) {
      section = line;
      continue;
    }
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream fields(line);
    if (section.starts_with("*NODE")) {
      long id;
      Node n;
      fields >> id >> n.x >> n.y >> n.z;
      nodes[id] = n;
    } else if (section.starts_with("*NSET")) {
      for (long id; fields >> id;) sets[section.substr(section.find('=') + 1)].push_back(id);
    }
  }
  for (const char* support : {"SUPPORT_1", "SUPPORT_2", "SUPPORT_3"}) {
    ASSERT_GE(sets[support].size(), 4u) << support;
  }
  for (long id : sets["SUPPORT_1"]) {  // the ring: bottom face, 1.5 to 3 from the hole's centre
    const Node& n = nodes[id];
    EXPECT_NEAR(n.z, -1.5, 1e-9);
    EXPECT_GE(std::hypot(n.x - 24, n.y - 5), 1.5 - 1e-6);
    EXPECT_LE(std::hypot(n.x - 24, n.y - 5), 3.0 + 1e-6);
  }
  for (long id : sets["SUPPORT_2"]) {  // the pin: a 1 mm square of the bottom face
    const Node& n = nodes[id];
    EXPECT_NEAR(n.z, -1.5, 1e-9);
    EXPECT_LE(std::abs(n.x - 4), 0.5 + 1e-9);
    EXPECT_LE(std::abs(n.y - 16), 0.5 + 1e-9);
  }
  for (long id : sets["SUPPORT_3"]) {  // side 4: from the fourth point (26, 20) to the fifth
    const Node& n = nodes[id];
    EXPECT_NEAR(n.y, 20, 1e-9);
    EXPECT_GE(n.z, -1.5 - 1e-9);
    EXPECT_LE(n.z, 1e-9);
  }
  // The bottom part hangs under the board, the top part stands on it.
  double lowest = 0, highest = 0;
  for (const auto& [id, n] : nodes) {
    lowest = std::min(lowest, n.z);
    highest = std::max(highest, n.z);
  }
  EXPECT_NEAR(lowest, -2.7, 1e-9);
  EXPECT_NEAR(highest, 1.2, 1e-9);
}

}  // namespace
