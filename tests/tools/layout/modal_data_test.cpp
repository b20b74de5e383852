// The modal data of a solved board against closed forms: a simply supported rectangular plate
// built with tqs model and solved by the real gmsh and ccx, whose first frequency, effective mass
// and mass-normalised mode shape are known exactly, with either element.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "support/test_files.h"
#include "tools/layout/solver_programs.h"
#include "tools/tqs/tqs_runner.h"
#include "tqsolver/modal_participation.h"

namespace {

namespace fs = std::filesystem;
using std::numbers::pi;
using tqs_test::RunTqs;
using tqs_test::TempDir;

// A bare FR-4 plate, a x b x h, its four side faces held simply: out of plane and along the edge.
constexpr double kA = 100.0, kB = 80.0, kH = 1.6;          // mm
constexpr double kE = 22000.0, kNu = 0.15, kRho = 1.9e-9;  // MPa, t/mm³

std::string Plate(const std::string& element, const std::string& size) {
  std::string text =
      "[board]\n"
      "rectangle = [0, 0, 100, 80]\n"
      "thickness = 1.6\n"
      "material = \"fr4\"\n"
      "[materials.fr4]\n"
      "modulus = 22000\n"
      "poisson = 0.15\n"
      "density = 1.9e-9\n";
  for (int edge = 1; edge <= 4; ++edge) {
    text +=
        "[[supports]]\ntype = \"edge\"\nedge = " + std::to_string(edge) + "\nhold = \"simple\"\n";
  }
  return text + "[mesh]\nsize = " + size + "\nelement = \"" + element +
         "\"\n[analysis]\nmodes = 3\n";
}

class SolvedPlate : public ::testing::Test {
 protected:
  // tqs model and tqs solve on a directory without parts; the solve's stderr.
  std::string Solve(const std::string& element, const std::string& size) {
    tqs_test::WriteFile(dir.path() / "bbox.txt", "");
    tqs_test::WriteFile(dir.path() / "part_bodies.csv",
                        "refdes,material,lead_height,lead_modulus\n");
    const auto model =
        RunTqs({"model", dir.str(), "--board", in.write("plate.toml", Plate(element, size))});
    EXPECT_EQ(model.status, 0) << model.err;
    const auto solved = RunTqs({"solve", dir.str(), "--quiet"});
    EXPECT_EQ(solved.status, 0) << solved.err;
    return solved.err;
  }

  // The z displacement of mode 1 at the top-face node nearest the plate's centre.
  double CentreOfMode1() const {
    std::ifstream model(dir.path() / "model.qmod");
    std::string line;
    std::getline(model, line);
    std::getline(model, line);
    int centre = 0;
    double nearest = 1e9;
    for (int id; model >> id;) {
      double x, y, z;
      model >> x >> y >> z;
      const double d = std::hypot(x - kA / 2, y - kB / 2) + std::abs(z);
      if (d < nearest) nearest = d, centre = id;
    }
    EXPECT_LT(nearest, 2.0);
    std::ifstream shape(dir.path() / ".d01");
    std::getline(shape, line);
    for (int id; shape >> id;) {
      double dx, dy, dz;
      shape >> dx >> dy >> dz;
      if (id == centre) return dz;
    }
    ADD_FAILURE() << "node " << centre << " is not in .d01";
    return 0.0;
  }

  TempDir in;
  TempDir dir;
};

// Navier's solution: φ₁ = sin(πx/a) sin(πy/b) / √(ρhab/4) mass-normalised, so that
//   f₁ = (π/2) √(D/(ρh)) (1/a² + 1/b²),   D = Eh³/(12(1 − ν²)),
//   Γ₁ = ∫ρh φ₁ dA = (4ab/π²) ρh / √(ρhab/4),   Γ₁² = (64/π⁴) ρabh,   Γ₁ φ₁(centre) = 16/π².
// With C3D20R the participation factors are ccx's; with C3D8I, whose factors ccx prints wrong,
// they are integrated from the mesh's own masses.
TEST_F(SolvedPlate, SimplySupportedMatchesNaviersFrequencyEffectiveMassAndModeShape) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  const double d = kE * kH * kH * kH / (12 * (1 - kNu * kNu));
  const double f1 = pi / 2 * std::sqrt(d / (kRho * kH)) * (1 / (kA * kA) + 1 / (kB * kB));
  EXPECT_NEAR(f1, 639.87, 0.01);
  const double mass = kRho * kA * kB * kH;
  const double fraction = 64 / (pi * pi * pi * pi);

  for (const auto& [element, size] : {std::pair{"C3D20R", "5"}, {"C3D8I", "4"}}) {
    SCOPED_TRACE(element);
    EXPECT_EQ(Solve(element, size), "");
    TQS_FileError error;
    const auto data =
        TQS_ReadModalParticipation((dir.path() / "modal_participation.txt").string(), error);
    ASSERT_TRUE(data) << error.message;
    ASSERT_EQ(data->modes.size(), 3u);
    const TQS_ModeParticipation& first = data->modes[0];
    EXPECT_NEAR(first.frequencyHz, f1, 0.02 * f1);
    EXPECT_NEAR(first.effectiveMass[2], fraction * mass, 0.02 * fraction * mass);
    // The plate only bends in its first mode, and its in-plane freedoms are held or idle.
    EXPECT_LT(first.effectiveMass[0] + first.effectiveMass[1], 1e-6 * first.effectiveMass[2]);
    // The plate's mass, less what its held edges carry.
    EXPECT_GT(data->totalMass, 0.94 * mass);
    EXPECT_LT(data->totalMass, 1.001 * mass);
    // The shapes are imported as ccx wrote them, mass-normalised: with the participation factor
    // they give the mode's displacement per unit base displacement, whatever the mesh.
    const double centre = first.gamma[2] * CentreOfMode1();
    EXPECT_NEAR(centre, 16 / (pi * pi), 0.02 * 16 / (pi * pi));
  }
}

}  // namespace
