// The board model's groups in their namespaces, meshed by the real gmsh and solved by the real
// ccx: parts named like the board, a support or another part's leads, and a material named like a
// lead layer's, are meshed and solved as themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "tools/layout/solver_programs.h"
#include "tools/tqs/tqs_runner.h"

namespace {

using tqs_test::ReadFile;
using tqs_test::RunTqs;
using tqs_test::TempDir;

// A 40 x 40 board held on its four edges; SUPPORT_1 is the edge y = 0.
constexpr const char* kBoard =
    "[board]\n"
    "rectangle = [0, 0, 40, 40]\n"
    "thickness = 1.6\n"
    "material = \"fr4\"\n"
    "[materials.fr4]\n"
    "modulus = 22000\n"
    "poisson = 0.15\n"
    "density = 1.9e-9\n"
    "[materials.mold]\n"
    "modulus = 20000\n"
    "poisson = 0.3\n"
    "density = 2.0e-9\n"
    "[materials.u1_leads]\n"
    "modulus = 3000\n"
    "poisson = 0.3\n"
    "density = 4.0e-9\n"
    "[[supports]]\n"
    "type = \"edge\"\n"
    "edge = 1\n"
    "[[supports]]\n"
    "type = \"edge\"\n"
    "edge = 2\n"
    "[[supports]]\n"
    "type = \"edge\"\n"
    "edge = 3\n"
    "[[supports]]\n"
    "type = \"edge\"\n"
    "edge = 4\n"
    "[analysis]\n"
    "modes = 2\n";

struct Vector {
  double x = 0, y = 0, z = 0;
};

// "id x y z" lines after a header of `skip` lines, as model.qmod and the mode files hold them.
std::map<long, Vector> NodeTable(const std::string& text, int skip) {
  std::map<long, Vector> table;
  std::istringstream in(text);
  std::string line;
  for (int i = 0; i < skip; ++i) std::getline(in, line);
  for (long id; in >> id;) in >> table[id].x >> table[id].y >> table[id].z;
  return table;
}

TEST(ModelGroups, PartsNamedLikeTheBoardASupportOrLeadsAreSolvedAsThemselves) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  TempDir in, dir;
  const auto placed =
      RunTqs({"placement",
              in.write("pos.csv",
                       "Ref,Val,Package,PosX,PosY,Rot,Side\n"
                       "SUPPORT_1,X,SOIC-8,12,20,30,top\n"
                       "U1,X,XFMR,28,12,0,bottom\n"
                       "U1_LEADS,X,SOIC-8,12,32,0,top\n"
                       "BOARD,X,CHIP,24,22,0,top\n"),
              "--parts",
              in.write("parts.csv",
                       "package,length,width,height,grading,fpartnum,vpartnum,material,lead_height,"
                       "lead_modulus\n"
                       "SOIC-8,5,4,1.75,1,,,mold,,\n"
                       "XFMR,6,6,8,1,,,mold,1,60\n"
                       "CHIP,5,4,2,1,,,u1_leads,,\n"),
              "--out", dir.str(), "--outline", "0,0,40,40"});
  ASSERT_EQ(placed.status, 0) << placed.err;
  const auto model = RunTqs({"model", dir.str(), "--board", in.write("board.toml", kBoard)});
  ASSERT_EQ(model.status, 0) << model.err;
  const auto solved = RunTqs({"solve", dir.str(), "--quiet"});
  ASSERT_EQ(solved.status, 0) << solved.err << ReadFile(dir.path() / "gmsh.log");

  const auto nodes = NodeTable(ReadFile(dir.path() / "model.qmod"), 2);
  const auto mode1 = NodeTable(ReadFile(dir.path() / "result-1.qdis"), 1);
  ASSERT_FALSE(nodes.empty());
  ASSERT_EQ(mode1.size(), nodes.size());
  // Held are the nodes of the four edges and no others: no part was clamped with SUPPORT_1.
  double peak = 0;
  for (const auto& [id, u] : mode1) peak = std::max(peak, std::hypot(u.x, u.y, u.z));
  for (const auto& [id, u] : mode1) {
    const Vector& at = nodes.at(id);
    const bool edge = at.x == 0 || at.x == 40 || at.y == 0 || at.y == 40;
    EXPECT_EQ(std::hypot(u.x, u.y, u.z) < 1e-9 * peak, edge)
        << "node " << id << " at " << at.x << ", " << at.y << ", " << at.z;
  }
  // Every part's nodes, from the deck's sets, lie in its own body: none took the board's
  // elements, nor another part's leads.
  struct Body {
    double x0, y0, x1, y1, z0, z1;
  };
  const std::map<std::string, Body> bodies = {
      {"SUPPORT_1", {7.5, 15.5, 16.5, 24.5, 0, 1.75}},  // turned by 30 degrees: its box
      {"U1", {25, 9, 31, 15, -9.6, -1.6}},              // 1 of leads and 7 of body below
      {"U1_LEADS", {9.5, 30, 14.5, 34, 0, 1.75}},
      {"BOARD", {21.5, 20, 26.5, 24, 0, 2}}};
  std::map<std::string, int> count;
  std::istringstream owners(ReadFile(dir.path() / "node_parts.txt"));
  std::string header;
  std::getline(owners, header);
  ASSERT_EQ(header, "node part");
  for (std::string part; owners >> header >> part;) {
    ++count[part];
    const Vector& at = nodes.at(std::stol(header));
    const Body& b = bodies.at(part);
    EXPECT_TRUE(at.x >= b.x0 - 1e-6 && at.x <= b.x1 + 1e-6 && at.y >= b.y0 - 1e-6 &&
                at.y <= b.y1 + 1e-6 && at.z >= b.z0 - 1e-6 && at.z <= b.z1 + 1e-6)
        << part << ": node " << header << " at " << at.x << ", " << at.y << ", " << at.z;
  }
  for (const auto& [part, body] : bodies) EXPECT_GT(count[part], 8) << part;
  // The lead layer and the material named like it are two materials of the deck.
  const std::string deck = ReadFile(dir.path() / "board.inp");
  EXPECT_NE(deck.find("*MATERIAL, NAME=LEADS_U1\n*ELASTIC\n60, 0.3\n"), std::string::npos);
  EXPECT_NE(deck.find("*MATERIAL, NAME=MAT_U1_LEADS\n*ELASTIC\n3000, 0.3\n"), std::string::npos);
  EXPECT_NE(deck.find("*SOLID SECTION, ELSET=PART_BOARD, MATERIAL=MAT_U1_LEADS\n"),
            std::string::npos);
}

}  // namespace
