// The board model's geometry meshed by the real gmsh: the supports' node sets lie where the board
// file puts them, and gmsh's mesh becomes the deck's mesh with solid elements only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "layout/child_process.h"
#include "layout/mesh_converter.h"
#include "layout/refined_model.h"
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

// The deck's mesh as the tests look at it: nodes, node sets, elements and element sets.
struct Mesh {
  std::map<long, Node> nodes;
  std::map<std::string, std::vector<long>> nodeSets;
  std::map<long, std::vector<long>> elements;
  std::map<std::string, std::vector<long>> elementSets;

  // The distinct heights of the nodes with lo <= z <= hi, rounded to a micrometre.
  std::set<double> Levels(double lo, double hi) const {
    std::set<double> z;
    for (const auto& [id, n] : nodes) {
      if (n.z >= lo - 1e-9 && n.z <= hi + 1e-9) z.insert(std::round(n.z * 1e6) / 1e6);
    }
    return z;
  }
};

Mesh ReadMesh(const fs::path& path) {
  Mesh m;
  std::istringstream text(ReadFile(path));
  std::string section;
  long element = 0;  // the element whose line ended with a comma
  for (std::string line; std::getline(text, line);) {
    if (line.starts_with("*")) {
      section = line;
      element = 0;
      continue;
    }
    const bool goesOn = !line.empty() && line.back() == ',';
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream fields(line);
    const std::string name = section.substr(section.rfind('=') + 1);
    if (section.starts_with("*NODE")) {
      long id;
      Node n;
      fields >> id >> n.x >> n.y >> n.z;
      m.nodes[id] = n;
    } else if (section.starts_with("*NSET")) {
      for (long id; fields >> id;) m.nodeSets[name].push_back(id);
    } else if (section.starts_with("*ELSET")) {
      for (long id; fields >> id;) m.elementSets[name].push_back(id);
    } else if (section.starts_with("*ELEMENT")) {
      if (element == 0) fields >> element;
      for (long id; fields >> id;) m.elements[element].push_back(id);
      if (!goesOn) element = 0;
    }
  }
  return m;
}

// Meshes DIR/board.geo with the real gmsh and converts the mesh as tqs solve does.
Mesh MeshModel(const fs::path& dir) {
  const auto gmshPath = tqs::layout::FindProgram("gmsh");
  EXPECT_TRUE(gmshPath) << "gmsh is installed by scripts/setup-deps.sh";
  if (!gmshPath) return {};
  const tqs::layout::ChildEnd gmsh = tqs::layout::RunChild(
      {*gmshPath,
       {(dir / "board.geo").string(), "-3", "-format", "inp", "-o", (dir / "gmsh.inp").string()},
       dir,
       dir / "gmsh.log",
       {},
       std::nullopt});
  EXPECT_TRUE(gmsh.how == tqs::layout::ChildEnd::How::Exited && gmsh.status == 0)
      << gmsh.error << ReadFile(dir / "gmsh.log");
  std::string error;
  tqs::layout::MeshSummary summary;
  EXPECT_TRUE(tqs::layout::ConvertMesh((dir / "gmsh.inp").string(), (dir / "mesh.inp").string(),
                                       summary, error))
      << error;
  return ReadMesh(dir / "mesh.inp");
}

// Places the parts of a position file on a board of thickness 1.5 and writes its model.
void Model(const TempDir& in, const TempDir& dir, const std::string& positions,
           const std::string& board) {
  ASSERT_EQ(RunTqs({"placement", in.write("pos.csv", positions), "--parts",
                    in.write("parts.csv",
                             "package,length,width,height,grading,fpartnum,vpartnum,material,"
                             "lead_height,lead_modulus\n"
                             "P,4,3,1.2,1,,,fr4,,\n"
                             "Q,6,6,1.2,1,,,fr4,,\n"
                             "BGA,12,12,1.5,1,,,fr4,0.3,500\n"
                             "J,10,6,4,1,,,fr4,,\n"),
                    "--out", dir.str(), "--board-thickness", "1.5"})
                .status,
            0);
  const auto model = RunTqs({"model", dir.str(), "--board", in.write("board.toml", board)});
  ASSERT_EQ(model.status, 0) << model.err;
}

TEST(BoardGeometry, GmshPutsEverySupportsNodesWhereTheBoardFileSaysOnTheRightFace) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  TempDir in, dir;
  Model(in, dir,
        "Ref,Val,Package,PosX,PosY,Rot,Side\n"
        "U1,X,P,10,8,30,top\n"
        "U2,X,P,16,14,0,bottom\n",
        kBoard);
  const Mesh mesh = MeshModel(dir.path());
  auto nodes = mesh.nodes;
  auto sets = mesh.nodeSets;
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

constexpr const char* kFr4 =
    "thickness = 1.5\n"
    "material = \"fr4\"\n"
    "[materials.fr4]\n"
    "modulus = 22000\n"
    "poisson = 0.15\n"
    "density = 1.9e-9\n";

// A screw through hole 2 clamps both faces, a clamp from above holds the top face round hole 1,
// a standoff's foot the bottom face; three layers through the board, two in each body.
constexpr const char* kLayeredBoard =
    "holes = [{x = 5, y = 5, diameter = 3}, {x = 25, y = 5, diameter = 3}]\n"
    "supports = [{type = \"ring\", hole = 1, diameter = 6, faces = \"top\"},\n"
    "            {type = \"ring\", hole = 2, diameter = 6, faces = \"both\"},\n"
    "            {type = \"pad\", rectangle = [2, 14, 6, 18]}]\n"
    "[board]\n"
    "rectangle = [0, 0, 30, 20]\n";

TEST(BoardGeometry, LayersAndSupportFacesLandWhereTheBoardFileSaysAndARefinedCopyDoublesThem) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  TempDir in, dir, refined;
  Model(in, dir,
        "Ref,Val,Package,PosX,PosY,Rot,Side\n"
        "U1,X,P,15,14,0,top\n"
        "U2,X,P,15,5,0,bottom\n",
        std::string(kLayeredBoard) + kFr4 + "[mesh]\nboard_layers = 3\npart_layers = 2\n");
  Mesh mesh = MeshModel(dir.path());
  EXPECT_EQ(mesh.Levels(-1.5, 0), (std::set<double>{-1.5, -1, -0.5, 0}));
  EXPECT_EQ(mesh.Levels(1e-3, 1.2), (std::set<double>{0.6, 1.2}));       // U1 on top
  EXPECT_EQ(mesh.Levels(-2.7, -1.501), (std::set<double>{-2.7, -2.1}));  // U2 below

  // Each ring's nodes lie 1.5 to 3 from its hole's centre, on the faces it holds.
  const auto faces = [&](const std::string& set, double x, double y) {
    std::set<double> z;
    for (long id : mesh.nodeSets[set]) {
      const Node& n = mesh.nodes[id];
      EXPECT_GE(std::hypot(n.x - x, n.y - y), 1.5 - 1e-6) << set;
      EXPECT_LE(std::hypot(n.x - x, n.y - y), 3.0 + 1e-6) << set;
      z.insert(n.z);
    }
    return z;
  };
  EXPECT_EQ(faces("SUPPORT_1", 5, 5), (std::set<double>{0}));
  EXPECT_EQ(faces("SUPPORT_2", 25, 5), (std::set<double>{-1.5, 0}));
  for (long id : mesh.nodeSets["SUPPORT_3"]) {
    const Node& n = mesh.nodes[id];
    EXPECT_NEAR(n.z, -1.5, 1e-9);
    EXPECT_TRUE(n.x > 2 - 1e-9 && n.x < 6 + 1e-9 && n.y > 14 - 1e-9 && n.y < 18 + 1e-9);
  }
  EXPECT_GE(mesh.nodeSets["SUPPORT_3"].size(), 4u);

  // The copy refined by 2: twice the layers, finer faces, the same deck.
  std::string error;
  ASSERT_TRUE(tqs::layout::WriteRefinedModel(dir.path(), refined.path(), 2, error)) << error;
  EXPECT_EQ(ReadFile(refined.path() / "board.inp"), ReadFile(dir.path() / "board.inp"));
  EXPECT_EQ(ReadFile(refined.path() / "bbox.txt"), ReadFile(dir.path() / "bbox.txt"));
  const Mesh fine = MeshModel(refined.path());
  EXPECT_EQ(fine.Levels(-1.5, 0).size(), 7u);
  EXPECT_EQ(fine.Levels(1e-3, 1.2).size(), 4u);
  EXPECT_GT(fine.nodeSets.at("SUPPORT_1").size(), 2 * mesh.nodeSets["SUPPORT_1"].size());
  EXPECT_GT(fine.nodes.size(), 4 * mesh.nodes.size());
}

// The mean in-plane size of the board's elements whose centres lie `from` to `to` outside the
// footprint [x0, x1] x [y0, y1]: the larger side of each element's extent in x and y.
double MeanBoardElementSize(const Mesh& mesh, double x0, double y0, double x1, double y1,
                            double from, double to) {
  double sum = 0;
  int count = 0;
  for (long id : mesh.elementSets.at("BOARD")) {
    double lx = 1e9, ly = 1e9, hx = -1e9, hy = -1e9, cx = 0, cy = 0;
    const std::vector<long>& corners = mesh.elements.at(id);
    for (long n : corners) {
      const Node& p = mesh.nodes.at(n);
      lx = std::min(lx, p.x), ly = std::min(ly, p.y), hx = std::max(hx, p.x),
      hy = std::max(hy, p.y);
      cx += p.x / static_cast<double>(corners.size());
      cy += p.y / static_cast<double>(corners.size());
    }
    const double d =
        std::hypot(std::max({x0 - cx, 0.0, cx - x1}), std::max({y0 - cy, 0.0, cy - y1}));
    if (d <= from || d > to) continue;
    sum += std::max(hx - lx, hy - ly);
    ++count;
  }
  EXPECT_GT(count, 0) << from << " to " << to;
  return count ? sum / count : 0;
}

TEST(BoardGeometry, NearSizeMakesTheFaceRoundAFootprintFinerThanFarFromIt) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  const std::string board = std::string("[board]\nrectangle = [0, 0, 60, 30]\n") + kFr4 +
                            "[[supports]]\ntype = \"edge\"\nedge = 2\n"
                            "[mesh]\nsize = 4\npart_size = 2\n";
  const char* positions = "Ref,Val,Package,PosX,PosY,Rot,Side\nU1,X,Q,12,15,0,top\n";
  TempDir in, plain, refined;
  Model(in, plain, positions, board);
  Model(in, refined, positions, board + "near_size = 1\nnear_distance = 3\n");
  const Mesh coarse = MeshModel(plain.path());
  const Mesh fine = MeshModel(refined.path());
  // U1 covers [9, 15] x [12, 18]; near_size holds out to 3 mm, size from 6 mm on.
  const double near = MeanBoardElementSize(fine, 9, 12, 15, 18, 0, 3);
  const double far = MeanBoardElementSize(fine, 9, 12, 15, 18, 10, 100);
  EXPECT_LT(near, 1.5);
  EXPECT_GT(far, 3.0);
  EXPECT_LT(near, 0.6 * MeanBoardElementSize(coarse, 9, 12, 15, 18, 0, 3));
  EXPECT_NEAR(far, MeanBoardElementSize(coarse, 9, 12, 15, 18, 10, 100), 0.5);
}

// The volume of each element set: every element of the model is a prism standing in z, its
// first half of nodes one end and the second the other.
std::map<std::string, double> SetVolumes(const Mesh& mesh) {
  std::map<std::string, double> volumes;
  for (const auto& [set, ids] : mesh.elementSets) {
    for (long id : ids) {
      const std::vector<long>& corners = mesh.elements.at(id);
      const std::size_t n = corners.size() / 2;
      double twice = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const Node& a = mesh.nodes.at(corners[i]);
        const Node& b = mesh.nodes.at(corners[(i + 1) % n]);
        twice += a.x * b.y - a.y * b.x;
      }
      const double height = mesh.nodes.at(corners[n]).z - mesh.nodes.at(corners[0]).z;
      volumes[set] += std::abs(twice / 2 * height);
    }
  }
  return volumes;
}

// A chip under a BGA and another across its side: each stands on its own face, board and parts
// keep all their material, and ccx solves the model with each part's nodes on its side.
TEST(BoardGeometry, PartsOfTheTwoSidesOverlapInPlanEachOnItsOwnFace) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  TempDir in, dir;
  Model(in, dir,
        "Ref,Val,Package,PosX,PosY,Rot,Side\n"
        "U1,X,BGA,15,15,0,top\n"    // [9, 21] x [9, 21]
        "U2,X,P,15,15,0,bottom\n"   // under U1's middle
        "U3,X,P,21,12,30,bottom\n"  // across U1's right side
        "U4,X,Q,32,15,0,top\n",     // alone
        std::string("[board]\nrectangle = [0, 0, 40, 30]\n") + kFr4 +
            "[[supports]]\ntype = \"edge\"\nedge = 2\n"
            "[[supports]]\ntype = \"edge\"\nedge = 4\n"
            "[analysis]\nmodes = 3\n");
  const Mesh mesh = MeshModel(dir.path());
  const auto volumes = SetVolumes(mesh);
  EXPECT_NEAR(volumes.at("BOARD"), 40 * 30 * 1.5, 1e-6);
  EXPECT_NEAR(volumes.at("LEADS_U1"), 12 * 12 * 0.3, 1e-6);  // its balls
  EXPECT_NEAR(volumes.at("PART_U1"), 12 * 12 * 1.2, 1e-6);
  EXPECT_NEAR(volumes.at("PART_U2"), 4 * 3 * 1.2, 1e-6);
  // U3's corners, turned, are written to six digits.
  EXPECT_NEAR(volumes.at("PART_U3"), 4 * 3 * 1.2, 1e-4);
  EXPECT_NEAR(volumes.at("PART_U4"), 6 * 6 * 1.2, 1e-6);
  // Each part's nodes lie on its side; U2 stands on the bottom face over its whole footprint.
  std::map<std::string, std::set<long>> partNodes;
  for (const auto& [set, ids] : mesh.elementSets) {
    for (long id : ids) {
      for (long n : mesh.elements.at(id)) partNodes[set].insert(n);
    }
  }
  for (const auto& [part, top] :
       {std::pair{"PART_U1", true}, {"PART_U2", false}, {"PART_U3", false}, {"PART_U4", true}}) {
    for (long n : partNodes[part]) {
      const double z = mesh.nodes.at(n).z;
      EXPECT_TRUE(top ? z > -1e-9 : z < -1.5 + 1e-9) << part << " node " << n << " z " << z;
    }
  }
  int under = 0;
  for (const auto& [id, n] : mesh.nodes) {
    const bool inU2 = std::abs(n.x - 15) < 2 - 1e-6 && std::abs(n.y - 15) < 1.5 - 1e-6;
    if (!inU2 || std::abs(n.z + 1.5) > 1e-9) continue;
    ++under;
    EXPECT_TRUE(partNodes["PART_U2"].count(id)) << "board node " << id << " under U2";
  }
  EXPECT_GT(under, 0);

  const auto solved = RunTqs({"solve", dir.str(), "--quiet"});
  ASSERT_EQ(solved.status, 0) << solved.err;
  // The importer's node owners, from the deck's sets, keep the sides apart.
  const Mesh deck = ReadMesh(dir.path() / "mesh.inp");
  std::istringstream owners(ReadFile(dir.path() / "node_parts.txt"));
  std::map<std::string, int> owned;
  std::string line;
  std::getline(owners, line);
  for (long id; owners >> id >> line;) {
    const double z = deck.nodes.at(id).z;
    EXPECT_TRUE(line == "U1" || line == "U4" ? z > -1e-9 : z < -1.5 + 1e-9) << line << " " << id;
    ++owned[line];
  }
  EXPECT_EQ(owned.size(), 4u);
}

// A connector reaching 3 mm beyond the board's edge and a bottom chip across a corner: each stands
// on its part over the board, cut flush with the edge, with its density raised so that the model
// holds the whole bodies' mass; nothing of the model lies beyond the outline.
TEST(BoardGeometry, ABodyBeyondTheEdgeStandsOnItsPartOverTheBoardWithItsWholeMass) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  TempDir in, dir;
  Model(in, dir,
        "Ref,Val,Package,PosX,PosY,Rot,Side\n"
        "J1,X,J,38,15,0,top\n"     // [33, 43] x [12, 18]
        "U1,X,P,1.5,1,0,bottom\n"  // [-0.5, 3.5] x [-0.5, 2.5]
        "U2,X,P,20,15,0,top\n",
        std::string("[board]\nrectangle = [0, 0, 40, 30]\n") + kFr4 +
            "[[supports]]\ntype = \"edge\"\nedge = 1\n"
            "[[supports]]\ntype = \"edge\"\nedge = 2\n"
            "[analysis]\nmodes = 2\n");
  // Over the board: J1 on [33, 40] x [12, 18], U1 on [0, 3.5] x [0, 2.5].
  const double j1 = 7 * 6, u1 = 3.5 * 2.5;
  const double fr4 = 1.9e-9;
  std::ostringstream materials;
  materials << "*MATERIAL, NAME=BODY_J1\n*ELASTIC\n22000, 0.15\n*DENSITY\n"
            << fr4 * 60 / j1 << "\n*MATERIAL, NAME=BODY_U1\n*ELASTIC\n22000, 0.15\n*DENSITY\n"
            << fr4 * 12 / u1 << "\n";
  const std::string deck = ReadFile(dir.path() / "board.inp");
  EXPECT_NE(deck.find(materials.str()), std::string::npos) << deck;
  EXPECT_NE(deck.find("*SOLID SECTION, ELSET=PART_J1, MATERIAL=BODY_J1\n"), std::string::npos);
  EXPECT_NE(deck.find("*SOLID SECTION, ELSET=PART_U2, MATERIAL=MAT_FR4\n"), std::string::npos);

  const Mesh mesh = MeshModel(dir.path());
  const auto volumes = SetVolumes(mesh);
  EXPECT_NEAR(volumes.at("BOARD"), 40 * 30 * 1.5, 1e-6);
  EXPECT_NEAR(volumes.at("PART_J1"), j1 * 4, 1e-6);
  EXPECT_NEAR(volumes.at("PART_U1"), u1 * 1.2, 1e-6);
  for (const auto& [id, n] : mesh.nodes) {
    EXPECT_TRUE(n.x > -1e-9 && n.x < 40 + 1e-9 && n.y > -1e-9 && n.y < 30 + 1e-9) << id;
  }
  // The whole bodies' mass, to the six digits the deck writes its densities with.
  const double mass = fr4 * (volumes.at("BOARD") + volumes.at("PART_U2")) +
                      fr4 * 60 / j1 * volumes.at("PART_J1") + fr4 * 12 / u1 * volumes.at("PART_U1");
  EXPECT_NEAR(mass / (fr4 * (40 * 30 * 1.5 + 10 * 6 * 4 + 2 * 4 * 3 * 1.2)), 1.0, 1e-12);
  // Edge 2 holds its whole side, J1's piece of it too.
  std::set<double> heldY;
  for (long id : mesh.nodeSets.at("SUPPORT_2")) {
    EXPECT_NEAR(mesh.nodes.at(id).x, 40, 1e-9);
    heldY.insert(mesh.nodes.at(id).y);
  }
  EXPECT_TRUE(heldY.count(0) && heldY.count(30));
  EXPECT_NE(heldY.upper_bound(12.5), heldY.lower_bound(17.5));  // inside J1's piece

  const auto solved = RunTqs({"solve", dir.str(), "--quiet"});
  EXPECT_EQ(solved.status, 0) << solved.err;
}

// A footprint (or a pad) a little inside the edge leaves a strip of board narrower than the
// elements round it, which gmsh folded over the footprint (here 4.8 to 8.7 mm³ more board than
// there is) until the edge was divided as finely as the footprint facing it.
TEST(BoardGeometry, AStripOfBoardBetweenAFootprintAndTheEdgeIsMeshedOnce) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  for (const char* x : {"34.89", "34.7", "34.4"}) {  // J1 0.11, 0.3 and 0.6 inside x = 40
    SCOPED_TRACE(x);
    TempDir in, dir;
    Model(in, dir,
          std::string("Ref,Val,Package,PosX,PosY,Rot,Side\nJ1,X,J,") + x +
              ",15,0,top\nU1,X,P,20,28.2,0,bottom\n",
          std::string("[board]\nrectangle = [0, 0, 40, 30]\n") + kFr4 +
              "[[supports]]\ntype = \"edge\"\nedge = 1\n"
              "[[supports]]\ntype = \"pad\"\nrectangle = [0.3, 12, 10, 18]\n");
    const auto volumes = SetVolumes(MeshModel(dir.path()));
    EXPECT_NEAR(volumes.at("BOARD"), 40 * 30 * 1.5, 1e-6);
    EXPECT_NEAR(volumes.at("PART_J1"), 10 * 6 * 4, 1e-6);
  }
}

}  // namespace
