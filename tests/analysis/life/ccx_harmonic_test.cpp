// Modal superposition against ccx's own harmonic solution of the same board: a small board with
// one part, built by tqs model and solved by tqs solve with a *STEADY STATE DYNAMICS step under
// *BASE MOTION (1 g in z) after its frequency step. The relative displacement of the board face
// under the part, from the imported mode shapes, modal_participation.txt and the response's
// receptance, must be ccx's (whose output is absolute: the base motion is taken off).
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/life/modal_response.h"
#include "support/test_files.h"
#include "tools/layout/solver_programs.h"
#include "tqsolver/modal_participation.h"

namespace {

namespace fs = std::filesystem;
using tqs_test::ReadFile;
using tqs_test::TempDir;
using Complex = std::complex<double>;

constexpr double kG = 9806.65;  // mm/s²
constexpr double kZeta = 0.03;
constexpr int kModes = 8;
// U1's footprint on the top face, off the board's centre so that several modes move it.
constexpr double kX0 = 14, kY0 = 12, kX1 = 26, kY1 = 20;

constexpr const char* kBoard =
    "[board]\n"
    "rectangle = [0, 0, 60, 40]\n"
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
    "[[supports]]\n"
    "type = \"pad\"\n"
    "rectangle = [1, 1, 5, 5]\n"
    "[[supports]]\n"
    "type = \"pad\"\n"
    "rectangle = [55, 1, 59, 5]\n"
    "[[supports]]\n"
    "type = \"pad\"\n"
    "rectangle = [1, 35, 5, 39]\n"
    "[[supports]]\n"
    "type = \"pad\"\n"
    "rectangle = [55, 35, 59, 39]\n"
    "[mesh]\n"
    "size = 4\n"
    "part_size = 2\n"
    "element = \"C3D20R\"\n"
    "[analysis]\n"
    "modes = 8\n";

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

int Tqs(const std::string& args, const fs::path& log) {
  return std::system(
      (Quoted(TQS_BINARY) + " " + args + " >" + Quoted(log.string()) + " 2>&1").c_str());
}

std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// ccx's *NODE PRINT of the steady-state step: per frequency a block of real parts, then one of
// imaginary parts, each "node ux uy uz" after "displacements (vx,vy,vz) for set NALL and time F".
std::map<double, std::map<int, Complex>> HarmonicZ(const fs::path& dat) {
  std::map<double, std::map<int, Complex>> z;
  std::map<double, int> blocks;
  std::ifstream in(dat);
  const std::string title = " displacements (vx,vy,vz) for set NALL and time";
  std::string line;
  double f = 0;
  int part = -1;  // 0 real, 1 imaginary
  while (std::getline(in, line)) {
    if (line.rfind(title, 0) == 0) {
      f = std::stod(line.substr(title.size()));
      part = blocks[f]++;
      continue;
    }
    // The modal factors printed before each frequency's displacements are rows of four numbers
    // too.
    if (line.find("P A R T I C I P A T I O N") != std::string::npos) part = -1;
    std::istringstream row(line);
    int node;
    double ux, uy, uz;
    if (part < 0 || !(row >> node >> ux >> uy >> uz)) continue;
    Complex& w = z[f][node];
    w = part == 0 ? Complex(uz, w.imag()) : Complex(w.real(), uz);
  }
  return z;
}

TEST(CcxHarmonicResponse, ModalSuperpositionGivesCcxsRelativeDisplacementUnderAPart) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
#if !defined(TQS_BINARY)
  GTEST_SKIP() << "tqs is not built";
#else
  TempDir dir;
  tqs_test::WriteFile(dir.path() / "bbox.txt",
                      "U1 PN VPN 1 Top 2 (14,12,0) (26,12,0) (26,20,0) (14,20,0)\n");
  tqs_test::WriteFile(dir.path() / "part_bodies.csv",
                      "refdes,material,lead_height,lead_modulus,package_class,steinberg_c\n"
                      "U1,mold,0,0,,\n");
  tqs_test::WriteFile(dir.path() / "board.toml", kBoard);
  const fs::path log = dir.path() / "tqs.out";
  ASSERT_EQ(Tqs("model " + Quoted(dir.str()) + " --board " + Quoted(dir.file("board.toml")), log),
            0)
      << ReadFile(log);
  ASSERT_EQ(Tqs("solve --quiet " + Quoted(dir.str()), log), 0) << ReadFile(log);
  TQS_FileError error;
  auto participation =
      TQS_ReadModalParticipation((dir.path() / "modal_participation.txt").string(), error);
  ASSERT_TRUE(participation) << error.message;
  const double f1 = participation->modes[0].frequencyHz;

  // The same deck with the harmonic step after the frequency step: the modes are kept for it
  // (STORAGE), its own results go to the printout only, for every node.
  std::string deck = ReadFile(dir.path() / "board.inp");
  deck = Replaced(deck, "*FREQUENCY\n", "*FREQUENCY, STORAGE=YES\n");
  deck = Replaced(deck, "*STEP\n", "*AMPLITUDE, NAME=ONEG\n0., 9806.65, 1.e6, 9806.65\n*STEP\n");
  std::ostringstream step;
  step << "*STEP\n*STEADY STATE DYNAMICS\n"
       << 0.8 * f1 << ", " << 1.2 * f1 << ", 4, 1.\n"
       << "*MODAL DAMPING\n1, " << kModes << ", " << kZeta << "\n"
       << "*BASE MOTION, DOF=3, AMPLITUDE=ONEG, TYPE=ACCELERATION\n"
       << "*NODE FILE, FREQUENCY=0\nU\n*EL FILE, FREQUENCY=0\nS\n"
       << "*NODE PRINT, NSET=NALL\nU\n*END STEP\n";
  tqs_test::WriteFile(dir.path() / "board.inp", deck + step.str());
  ASSERT_EQ(Tqs("solve --quiet " + Quoted(dir.str()), log), 0) << ReadFile(log);
  participation =
      TQS_ReadModalParticipation((dir.path() / "modal_participation.txt").string(), error);
  ASSERT_TRUE(participation) << error.message;
  ASSERT_EQ(participation->modes.size(), static_cast<std::size_t>(kModes));

  // The board-face nodes of the footprint, outline included, and their mode shapes in z.
  std::vector<int> footprint;
  {
    std::ifstream model(dir.path() / "model.qmod");
    std::string skip;
    std::getline(model, skip);
    std::getline(model, skip);
    for (int id; model >> id;) {
      double x, y, z;
      model >> x >> y >> z;
      const double e = 1e-6;
      if (std::abs(z) < e && x > kX0 - e && x < kX1 + e && y > kY0 - e && y < kY1 + e) {
        footprint.push_back(id);
      }
    }
  }
  ASSERT_GE(footprint.size(), 9u);
  std::map<int, std::vector<double>> phi;
  std::vector<tqs::life::ModeDamping> damping;
  for (const TQS_ModeParticipation& m : participation->modes) {
    damping.push_back({m.frequencyHz, kZeta});
    std::ifstream shape(dir.path() / ((m.mode < 10 ? ".d0" : ".d") + std::to_string(m.mode)));
    std::string header;
    std::getline(shape, header);
    std::map<int, double> dz;
    for (int id; shape >> id;) {
      double dx, dy, z;
      shape >> dx >> dy >> z;
      dz[id] = z;
    }
    for (int id : footprint) phi[id].push_back(dz.at(id) * m.gamma[2]);
  }

  const auto harmonic = HarmonicZ(dir.path() / "ccx.dat");
  int compared = 0;
  for (const auto& [f, nodes] : harmonic) {
    if (f < 0.8 * f1 - 1e-3 || f > 1.2 * f1 + 1e-3) continue;
    SCOPED_TRACE(f);
    const double omega = 2 * std::numbers::pi * f;
    // ccx's output is absolute: it carries the base motion -a/ω², real for a real acceleration.
    // And ccx damps the base's velocity too (its modal force is -Γa(1 - 2jζωᵢ/ω), as its printed
    // modal factors show), where the response damps the relative motion only: the two differ
    // in phase by about 2ζ, in size by about 2ζ², at the resonance.
    Complex ccxMean, ours, ccxModel;
    for (int id : footprint) {
      const std::vector<double>& c = phi.at(id);
      std::vector<double> cw;
      for (std::size_t i = 0; i < c.size(); ++i) {
        cw.push_back(c[i] * 2 * std::numbers::pi * damping[i].frequencyHz);
      }
      const Complex ccx = nodes.at(id) + kG / (omega * omega);
      const Complex mine = -tqs::life::Receptance(damping, c, f) * kG;
      const Complex dampedBase =
          mine + Complex(0, 2 * kZeta / omega) * tqs::life::Receptance(damping, cw, f) * kG;
      const double n = static_cast<double>(footprint.size());
      ccxMean += ccx / n;
      ours += mine / n;
      ccxModel += dampedBase / n;
      EXPECT_LT(std::abs(dampedBase - ccx), 1e-3 * std::abs(ccx)) << "node " << id;
    }
    // The fitted plane at the centre of the footprint's nodes is their mean.
    EXPECT_LT(std::abs(std::abs(ours) - std::abs(ccxMean)), 0.01 * std::abs(ccxMean))
        << "ours " << ours << ", ccx " << ccxMean;
    EXPECT_LT(std::abs(ccxModel - ccxMean), 1e-3 * std::abs(ccxMean))
        << "ours with the base damped " << ccxModel << ", ccx " << ccxMean;
    ++compared;
  }
  EXPECT_GE(compared, 5) << "the steady-state step's frequencies around the first mode";
#endif
}

}  // namespace
