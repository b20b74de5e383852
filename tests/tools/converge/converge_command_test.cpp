// tqs converge end to end: a small board modelled, solved by the real gmsh and ccx, refined and
// solved again, the modes paired by their shapes and the parts near a band flagged; and the
// inputs it refuses before solving anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "tools/layout/solver_programs.h"
#include "tools/tqs/tqs_runner.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using tqs_test::ReadFile;
using tqs_test::RunTqs;
using tqs_test::TempDir;

// A 30 x 20 board clamped along one short edge, with three parts on top.
constexpr const char* kBoard =
    "[board]\n"
    "polygon = [[0, 0], [30, 0], [30, 20], [0, 20]]\n"
    "thickness = 1.5\n"
    "material = \"fr4\"\n"
    "[materials.fr4]\n"
    "modulus = 22000\n"
    "poisson = 0.15\n"
    "density = 1.9e-9\n"
    "[[supports]]\n"
    "type = \"edge\"\n"
    "edge = 4\n"
    "[mesh]\n"
    "size = 4\n"
    "part_size = 2.5\n"
    "element = \"C3D8I\"\n"
    "[analysis]\n"
    "modes = 4\n";

// Modelled and solved once for all the tests of this file.
class Converge : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!tqs_test::kSolverProgramsRun) return;
    board_ = new TempDir;
    const TempDir& in = *board_;
    const std::string dir = in.file("board");
    fs::create_directories(dir);
    ASSERT_EQ(RunTqs({"placement",
                      in.write("pos.csv",
                               "Ref,Val,Package,PosX,PosY,Rot,Side\n"
                               "U1,X,P,8,10,0,top\n"
                               "U2,X,P,18,6,0,top\n"
                               "U3,X,P,25,15,30,top\n"),
                      "--parts",
                      in.write("parts.csv",
                               "package,length,width,height,grading,fpartnum,vpartnum,material\n"
                               "P,4,3,1.5,1,,,fr4\n"),
                      "--out", dir, "--board-thickness", "1.5"})
                  .status,
              0);
    ASSERT_EQ(RunTqs({"model", dir, "--board", in.write("board.toml", kBoard)}).status, 0);
    const auto solved = RunTqs({"solve", dir, "--quiet"});
    ASSERT_EQ(solved.status, 0) << solved.err;
  }
  static void TearDownTestSuite() {
    delete board_;
    board_ = nullptr;
  }

  void SetUp() override {
    if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
    fs::copy(board_->file("board"), work.file("board"), fs::copy_options::recursive);
  }

  std::string Dir() const { return work.file("board"); }

  // One check of the transition analysis with fitted planes; its JSON.
  json Check(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> args = {"converge",     Dir(), "--analysis", "transition",
                                     "--tilt-plane", "fit", "--json",     "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = RunTqs(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return json::parse(r.out);
  }

  static double LargestTilt(const json& side) {
    return side["deciding"].is_null() ? 0.0 : side["deciding"]["figure"].get<double>();
  }

  static TempDir* board_;
  TempDir work;
};

TempDir* Converge::board_ = nullptr;

TEST_F(Converge, PairsTheModesOfBothMeshesAndFlagsAPartCloseToTheLimit) {
  const json first = Check();
  EXPECT_EQ(first["factor"], 2.0);
  EXPECT_EQ(first["fine_dir"], Dir() + "-refined-2");
  EXPECT_TRUE(fs::exists(Dir() + "-refined-2/results.qslv"));
  EXPECT_GT(first["nodes"]["fine"].get<long>(), first["nodes"]["coarse"].get<long>());
  // The same file for the report, in DIR.
  EXPECT_EQ(json::parse(ReadFile(fs::path(Dir()) / "mesh_convergence.json")), first);

  // Every mode finds its partner: shapes alike, frequencies within a few per cent.
  ASSERT_EQ(first["modes"].size(), 4u);
  std::vector<int> fineModes;
  for (const json& m : first["modes"]) {
    EXPECT_GT(m["mac"].get<double>(), 0.98) << m;
    EXPECT_LT(std::abs(m["change"].get<double>()), 0.05) << m;
    EXPECT_NEAR(m["change"].get<double>(),
                m["fine_frequency"].get<double>() / m["coarse_frequency"].get<double>() - 1, 1e-12);
    fineModes.push_back(m["fine_mode"].get<int>());
  }
  std::sort(fineModes.begin(), fineModes.end());
  EXPECT_EQ(fineModes, (std::vector<int>{1, 2, 3, 4}));

  // With the limit far above every tilt, every part passes on both meshes, none near the limit.
  double largest = 0;
  for (const json& p : first["parts"])
    largest = std::max({largest, LargestTilt(p["coarse"]), LargestTilt(p["fine"])});
  ASSERT_GT(largest, 0);
  const std::string params = work.write("far.txt", "Solver_CBAL=" + std::to_string(largest * 10));
  const json far = Check({"--params", params});
  ASSERT_EQ(far["parts"].size(), 3u);
  for (const json& p : far["parts"]) {
    EXPECT_EQ(p["coarse"]["status"], "passed") << p;
    EXPECT_FALSE(p["mesh_sensitive"].get<bool>()) << p;
  }

  // A limit 5 % above U2's tilt on the coarse mesh puts U2 close to it: flagged, whatever the
  // fine mesh says.
  const double u2 = LargestTilt(far["parts"][1]["coarse"]);
  const json near =
      Check({"--params", work.write("near.txt", "Solver_CBAL=" + std::to_string(u2 * 1.05))});
  const json& flagged = near["parts"][1];
  EXPECT_EQ(flagged["refdes"], "U2");
  EXPECT_TRUE(flagged["coarse"]["close_to_band"].get<bool>()) << flagged;
  EXPECT_NEAR(flagged["coarse"]["nearest"]["distance"].get<double>(), 1 / 1.05 - 1, 1e-4);
  EXPECT_TRUE(flagged["mesh_sensitive"].get<bool>());

  // The table says so too.
  const auto table = RunTqs({"converge", Dir(), "--analysis", "transition", "--tilt-plane", "fit",
                             "--quiet", "--params", work.file("near.txt")});
  ASSERT_EQ(table.status, 0) << table.err;
  const std::size_t row = table.out.find("\nU2 ");
  ASSERT_NE(row, std::string::npos) << table.out;
  const std::string line = table.out.substr(row + 1, table.out.find('\n', row + 1) - row - 1);
  EXPECT_NE(line.find("yes: "), std::string::npos) << line;
}

TEST_F(Converge, RefusesBadInputBeforeSolvingAnything) {
  for (const std::string factor : {"1", "0.5", "-2"}) {
    const auto r = RunTqs({"converge", Dir(), "--factor", factor, "--quiet"});
    EXPECT_EQ(r.status, 64) << factor;
    EXPECT_NE(r.err.find("--factor " + factor +
                         ": the element sizes are divided by it, so it "
                         "must be greater than 1; nothing was solved"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(fs::exists(Dir() + "-refined-1"));

  // A directory that tqs model never wrote into.
  TempDir bare;
  tqs_test::CopyExample("tiny", bare.path());
  const auto r = RunTqs({"converge", bare.str(), "--quiet"});
  EXPECT_EQ(r.status, 66);
  EXPECT_NE(r.err.find(bare.file("board.geo") + " is missing: tqs converge re-meshes the board "
                                                "model that tqs model writes"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(bare.str() + "-refined-2"));
}

TEST_F(Converge, AFailedSolveOfTheRefinedMeshLeavesDirUntouched) {
  // gmsh cannot read what follows the model; DIR's own mesh was solved before.
  const fs::path geometry = fs::path(Dir()) / "board.geo";
  tqs_test::WriteFile(geometry, ReadFile(geometry) + "this is no geometry;\n");
  std::vector<std::pair<std::string, std::string>> before;
  for (const auto& entry : fs::directory_iterator(Dir()))
    before.emplace_back(entry.path().filename().string(), ReadFile(entry.path()));
  std::sort(before.begin(), before.end());

  const auto r = RunTqs({"converge", Dir(), "--quiet"});
  EXPECT_EQ(r.status, 65);
  EXPECT_NE(r.err.find("gmsh"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("gmsh.log"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(Dir() + " is untouched"), std::string::npos) << r.err;
  std::vector<std::pair<std::string, std::string>> after;
  for (const auto& entry : fs::directory_iterator(Dir()))
    after.emplace_back(entry.path().filename().string(), ReadFile(entry.path()));
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, before);
}

}  // namespace
