// The bundled example examples/tiny under the transition analysis, against verdicts computed
// here from the example's own nodes and displacements.
//
// Result vertices, by hand through the node traversal (board 1.6, COM 110). A part's third board
// slot waits, empty, at the origin, and a candidate in a box must lie farther than it from the
// line through the first two: 103 is refused by U1 (6 from y = 12 against 12). Nodes outside both
// boxes of a part fill any empty slot without that test, so the stray nodes fill the gaps:
//   U1: board 101 102 502   body 113 112 111
//   U2: board 203 201 403   body 213 212 211   (103, 401, 402 passed through it)
//   U3: board 301 302 503   body 313 312 311
//   C4: board 202 103 (one slot empty at the origin)   body 413 412 411
// In every mode the board stays still and each body tilts on it (dz proportional to x), while
// node 501, under no part, carries the mode's largest displacement (10, 5, 2), which scales the
// others. So the board planes keep their normals, and the rotation that takes the undeformed top
// normal onto the board normal turns the displaced top normal by the angle between the two top
// normals: that angle, computed below, is the part's component-to-board angle.
// Default parameters: CBAL 1 degree, MOL 4 (all three modes weigh 1.5), THS 2 / 3 / 4.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/stress/example_run.h"
#include "support/test_files.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/solver.h"
#include "tqsolver/solver_config.h"

using tqs_test::ReadFile;
using tqs_test::TempDir;
using tqs_test::UseExampleCopy;
using tqs_test::Verdicts;

namespace {

using Vec = std::array<double, 3>;

struct Part {
  const char* refdes;
  int side;
  std::array<int, 3> board;
  std::array<int, 3> body;
};

const Part kParts[] = {
    {"U1", 1, {101, 102, 502}, {113, 112, 111}},
    {"U2", 1, {203, 201, 403}, {213, 212, 211}},
    {"U3", 2, {301, 302, 503}, {313, 312, 311}},
    {"C4", 1, {202, 103, 0}, {413, 412, 411}},
};

// "id x y z" lines after `skip` header lines; node 0 is the empty slot at the origin.
std::map<int, Vec> ReadNodeTable(const std::string& path, int skip) {
  std::ifstream in(path);
  std::string line;
  for (int i = 0; i < skip; ++i) std::getline(in, line);
  std::map<int, Vec> table{{0, {0, 0, 0}}};
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int id = 0;
    Vec v{};
    if (fields >> id >> v[0] >> v[1] >> v[2]) table[id] = v;
  }
  return table;
}

// The unit normal of the plane through a, b, c, turned away from the board on the part's side.
Vec Normal(const Vec& a, const Vec& b, const Vec& c, int side) {
  const Vec u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const Vec w{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  Vec n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
  if ((side == 1 && n[2] < 0) || (side == 2 && n[2] > 0)) n = {-n[0], -n[1], -n[2]};
  const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  return {n[0] / length, n[1] / length, n[2] / length};
}

double AngleDegrees(const Vec& p, const Vec& q) {
  const double c = p[0] * q[0] + p[1] * q[1] + p[2] * q[2];
  return std::acos(std::min(1.0, c)) * 180 / std::numbers::pi;
}

struct Plane {
  Vec before;
  Vec after;
};

// The normal of the plane through `ids`, undeformed and displaced by the mode's displacements
// over their largest absolute component.
Plane PlaneOf(const std::array<int, 3>& ids, int side, const std::map<int, Vec>& nodes,
              const std::map<int, Vec>& moves) {
  double scale = 0;
  for (const auto& [id, d] : moves) {
    for (double c : d) scale = std::max(scale, std::fabs(c));
  }
  std::array<Vec, 3> p{};
  std::array<Vec, 3> q{};
  for (int i = 0; i < 3; ++i) {
    p[i] = nodes.at(ids[i]);
    const Vec d = moves.count(ids[i]) != 0 ? moves.at(ids[i]) : Vec{0, 0, 0};
    for (int k = 0; k < 3; ++k) q[i][k] = p[i][k] + d[k] / scale;
  }
  return {Normal(p[0], p[1], p[2], side), Normal(q[0], q[1], q[2], side)};
}

// "SFID:   2  CBA:    4.37237  THW: 1.5" lines of a transition log: mode -> angle.
std::map<int, double> LoggedAngles(const std::string& path) {
  std::map<int, double> angles;
  std::istringstream in(ReadFile(path));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string sfidWord;
    std::string cbaWord;
    int sfid = 0;
    double cba = 0;
    if (fields >> sfidWord >> sfid >> cbaWord >> cba && sfidWord == "SFID:") angles[sfid] = cba;
  }
  return angles;
}

std::vector<int> FailedModes(TQS_FailedPart* part) {
  std::vector<int> modes;
  if (part == nullptr) return modes;
  ZNS_List details;
  part->GetDetails(details);
  for (ZNS_Obj* o : details) modes.push_back(static_cast<TQS_FailedPartSF*>(o)->GetSFID());
  return modes;
}

}  // namespace

TEST(TinyExample, TransitionAnalysisFailsThePartsThatTiltTooFar) {
  TempDir dir;
  UseExampleCopy("tiny", dir);
  TQSSolverConfig settings;
  settings.set_SolverValue(ETQ_Transition);
  Verdicts verdicts;
  TQS_Solver2 solver(1.6, &settings);
  ASSERT_EQ(solver.Calculate(), ETQS_No_Error);
  solver.GetParts(verdicts.parts);

  const std::map<int, Vec> nodes = ReadNodeTable(dir.file("model.qmod"), 2);
  std::map<std::string, int> grades;
  for (const Part& part : kParts) {
    const std::map<int, double> logged =
        LoggedAngles(dir.file(std::string("ZN_Trans_") + part.refdes + ".log"));
    double threat = 0;
    std::vector<int> failing;
    for (int mode = 1; mode <= 3; ++mode) {
      const std::map<int, Vec> moves = ReadNodeTable(dir.file(".d0" + std::to_string(mode)), 1);
      const Plane board = PlaneOf(part.board, part.side, nodes, moves);
      ASSERT_LT(AngleDegrees(board.before, board.after), 1e-9) << part.refdes << " " << mode;
      const Plane top = PlaneOf(part.body, part.side, nodes, moves);
      const double angle = AngleDegrees(top.before, top.after);
      ASSERT_EQ(logged.count(mode), 1u) << part.refdes << " " << mode;
      EXPECT_NEAR(logged.at(mode), angle, 1e-4) << part.refdes << " " << mode;
      if (angle > 1.0) {
        threat += 1.5;
        failing.push_back(mode);
      }
    }
    const int grade = threat > 4 ? 3 : threat > 3 ? 2 : threat > 2 ? 1 : 0;
    grades[part.refdes] = grade;
    TQS_FailedPart* record = nullptr;
    EXPECT_EQ(solver.GetFailedStatus(part.refdes, record), grade) << part.refdes;
    EXPECT_EQ(FailedModes(record), grade == 0 ? std::vector<int>{} : failing) << part.refdes;
  }
  // The example is built so that the verdicts differ: some parts fail, not all.
  const std::map<std::string, int> designed = {{"U1", 3}, {"U2", 1}, {"U3", 0}, {"C4", 0}};
  EXPECT_EQ(grades, designed);
  EXPECT_EQ(verdicts.parts.entries(), 2u);

  // Every failing mode is one up to MOL: medium in each record.
  EXPECT_EQ(ReadFile(dir.file("FailedParts.txt")), R"(Part: U1 3
SF: 1 152.3 2
SF: 2 287.9 2
SF: 3 410.6 2


Part: U2 1
SF: 1 152.3 2
SF: 3 410.6 2


)");
}

TEST(TinyExample, TransitionAnalysisWithNothingMovingFailsNoPart) {
  TempDir dir;
  UseExampleCopy("tiny", dir);
  const std::map<int, Vec> nodes = ReadNodeTable(dir.file("model.qmod"), 2);
  for (int mode = 1; mode <= 3; ++mode) {
    std::string text = "Displacements mode shape " + std::to_string(mode) + " 35 3 1 mm\n";
    for (const auto& [id, v] : nodes) {
      if (id != 0) text += std::to_string(id) + " 0 0 0\n";
    }
    dir.write(".d0" + std::to_string(mode), text);
  }
  TQSSolverConfig settings;
  settings.set_SolverValue(ETQ_Transition);
  Verdicts verdicts;
  TQS_Solver2 solver(1.6, &settings);
  ASSERT_EQ(solver.Calculate(), ETQS_No_Error);
  solver.GetParts(verdicts.parts);
  EXPECT_EQ(verdicts.parts.entries(), 0u);
  for (const Part& part : kParts) {
    const std::string log = ReadFile(dir.file(std::string("ZN_Trans_") + part.refdes + ".log"));
    EXPECT_NE(log.find("Component failure status: mFP: 0  ETQS_No_Failure\nmATHW: 0\n"),
              std::string::npos)
        << part.refdes;
  }
}
