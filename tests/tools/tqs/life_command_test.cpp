// tqs life on a plate whose first mode is known in closed form: the ranked table, JSON and CSV,
// the results file, and the command lines and inputs that give no life and write nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/life_plate.h"
#include "support/test_files.h"
#include "tools/tqs/tqs_runner.h"

using tqs_test::LifePlate;
using tqs_test::ReadFile;
using tqs_test::RunTqs;
using tqs_test::TempDir;

TEST(LifeCommand, PrintsTheRankedTableAndWritesTheResults) {
  TempDir dir;
  LifePlate().Write(dir);
  const auto r = RunTqs(
      {"life", dir.str(), "--profile", "navmat", "--axis", "z", "--duration", "30min", "--quiet"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The duration was given as 30min and is printed in hours, 0.5 h. The comparison stops after the
  // first columns, so the rest of the table is not fixed here.
  EXPECT_TRUE(r.out.starts_with(
      "Life under navmat (6.05818 grms), z for 0.5 h: 0 of 2 parts fail (damage of 1 or more)\n"
      "\n"
      "Refdes  Class  Z3sigma (mm)  Z_allow (mm)"))
      << r.out;
  // The leading line break ties each name to the start of a row. U1 has to come before C1, which
  // has no package class and shows a dash.
  EXPECT_LT(r.out.find("\nU1      qfn"), r.out.find("\nC1      -"));
  // 6.05818 = √(1.5 + 10.8 + 0.04·350·ln(2000/350)), the three segments by hand. The warnings
  // name their files.
  EXPECT_NE(r.err.find("part_bodies.csv: 1 part has no package class"), std::string::npos) << r.err;
  EXPECT_TRUE(ReadFile(dir.file("life_results.txt")).starts_with("tqs life results 1\n"));
}

TEST(LifeCommand, JsonAndCsv) {
  TempDir dir;
  LifePlate().Write(dir);
  // Two axes share the one duration. Each axis becomes an exposure of its own, and a part's axes
  // keep the order of the command line, so index 1 is x.
  const auto j = RunTqs({"life", dir.str(), "--profile", "flat", "--axis", "z", "--axis", "x",
                         "--duration", "1h", "--json", "--quiet"});
  ASSERT_EQ(j.status, 0) << j.err;
  const auto json = nlohmann::json::parse(j.out);
  ASSERT_EQ(json["parts"].size(), 2u);
  const auto& u1 = json["parts"][0];
  EXPECT_EQ(u1["refdes"], "U1");
  for (const char* key : {"z3sigma_mm", "z_allow_mm", "cycles_to_failure", "damage", "life_hours"})
    EXPECT_TRUE(u1[key].is_number()) << key;
  EXPECT_EQ(json["exposures"].size(), 2u);
  EXPECT_EQ(u1["axes"][1]["axis"], "x");
  EXPECT_NEAR(u1["z_allow_mm"].get<double>(), 0.319371, 1e-6);

  // The CSV run has one axis. Its header is compared in full, because scripts that read the
  // columns by name or place depend on it.
  const auto c = RunTqs({"life", dir.str(), "--profile", "flat", "--axis", "z", "--duration", "1h",
                         "--csv", "--quiet"});
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_TRUE(c.out.starts_with(
      "refdes,package_class,z3sigma_mm,z_allow_mm,cycles_to_failure,damage,life_hours,margin\n"
      "U1,qfn,"))
      << c.out;
}

TEST(LifeCommand, DampingAndUnits) {
  TempDir dir;
  LifePlate().Write(dir);
  // Runs the same one-hour z exposure with the extra options appended and returns the whole JSON,
  // not just the modes. Two results therefore differ through the extra options alone.
  const auto modesOf = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = {"life", dir.str(),    "--profile", "flat",   "--axis",
                                     "z",    "--duration", "1h",        "--json", "--quiet"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto r = RunTqs(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(r.out);
  };
  // Q = √634 by default; q=20 is ζ = 1/40; a file sets the modes it names.
  EXPECT_NEAR(modesOf({})["modes"][0]["zeta"].get<double>(), 1 / (2 * std::sqrt(634.0)), 1e-12);
  // ζ = 1/(2Q), so q=20 gives 1/40 = 0.025. The default checked above is 1/(2·25.18), about
  // 0.0199.
  EXPECT_DOUBLE_EQ(modesOf({"--damping", "q=20"})["modes"][0]["zeta"].get<double>(), 0.025);
  EXPECT_DOUBLE_EQ(modesOf({"--damping", "zeta=0.05"})["modes"][0]["zeta"].get<double>(), 0.05);
  // The damping argument may also be a path. This file has one row, which sets mode 1, the mode
  // read back below.
  const std::string file = dir.write("damping.csv", "mode,zeta\n1,0.02\n");
  EXPECT_DOUBLE_EQ(modesOf({"--damping", file})["modes"][0]["zeta"].get<double>(), 0.02);
  // Damping ζ halves σ² (Miles: σ² ∝ Q) and so scales the damage by 2^-3.2.
  const double d02 = modesOf({"--damping", "zeta=0.02"})["parts"][0]["damage"].get<double>();
  const double d04 = modesOf({"--damping", "zeta=0.04"})["parts"][0]["damage"].get<double>();
  // Halving σ² divides σ by √2, and 2^-3.2 is (1/√2)^6.4, so damage goes with the 6.4th power of
  // the displacement. The expected ratio is about 0.109. The tolerance is 2 % of it because Miles'
  // relation is an approximation.
  EXPECT_NEAR(d04 / d02, std::pow(2.0, -3.2), 0.02 * std::pow(2.0, -3.2));

  // The same plate built in m, kg and s gives the same figures in mm.
  TempDir metres;
  LifePlate plate;
  // The part is 6 mm by 4 mm, centred at (50, 40) mm, written in metres. It is the one part in
  // this file, so parts[0] below is U1.
  plate.bbox =
      "U1 QFN32 - 1 Top 1 (0.047,0.038,0) (0.053,0.038,0) (0.053,0.042,0) (0.047,0.042,0)\n";
  plate.simplified = "board_outline board - - 0 0 0.1 0.08 0.0016 -\n";
  {
    // The model's first two lines are headings and are copied as they stand. The node lines after
    // them keep their id and have each coordinate divided by 1000.
    std::istringstream in(plate.model);
    std::ostringstream out;
    std::string line;
    std::getline(in, line), out << line << '\n';
    std::getline(in, line), out << line << '\n';
    int id;
    double x, y, z;
    while (in >> id >> x >> y >> z)
      out << id << ' ' << x / 1000 << ' ' << y / 1000 << ' ' << z / 1000 << '\n';
    plate.model = out.str();
  }
  {
    // Mass-normalised, φ is per √mass: 1/√t = 1/√(1000 kg); Γ is a √mass, ×√1000; masses ×1000.
    std::istringstream in(plate.displacements);
    std::ostringstream out;
    // The default of six significant digits would round the scaled values by about as much as the
    // relative tolerance of 1e-6 used below.
    out.precision(12);
    std::string line;
    std::getline(in, line), out << line << '\n';
    int id;
    // The in-plane components are read to get past them and are written back as 0, since the
    // plate's mode moves along z.
    double dx, dy, dz;
    while (in >> id >> dx >> dy >> dz) out << id << " 0 0 " << dz / std::sqrt(1000.0) << '\n';
    plate.displacements = out.str();
    std::ostringstream p;
    p.precision(12);
    // For a mass-normalised mode the effective mass is Γ², so the file gets g * g as mass_z.
    // Scaling Γ by √1000 then scales that mass by 1000, in step with the total mass.
    const double g = LifePlate::Gamma() * std::sqrt(1000.0);
    p << "mode frequency_hz gamma_x gamma_y gamma_z mass_x mass_y mass_z\n1 634 0 0 " << g
      << " 0 0 " << g * g << "\ntotal_mass " << LifePlate::Mass() * 1000 << "\n";
    plate.participation = p.str();
  }
  plate.Write(metres);
  const auto mm = modesOf({});
  // These are the options of modesOf plus the units. Without --units the lengths in metres would
  // be taken in the default unit and the figures could not agree.
  const auto r = RunTqs({"life", metres.str(), "--profile", "flat", "--axis", "z", "--duration",
                         "1h", "--json", "--quiet", "--units", "m-kg-s"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto m = nlohmann::json::parse(r.out);
  // The tolerance is relative, a millionth of the millimetre result, which leaves room for the
  // rounding of the rewritten files and no more.
  EXPECT_NEAR(m["parts"][0]["z3sigma_mm"].get<double>(), mm["parts"][0]["z3sigma_mm"].get<double>(),
              1e-6 * mm["parts"][0]["z3sigma_mm"].get<double>());
  EXPECT_NEAR(m["parts"][0]["z_allow_mm"].get<double>(), 0.319371, 1e-6);
  // The outline file says 0.0016, and the output is in millimetres whatever the input units are.
  EXPECT_DOUBLE_EQ(m["thickness_mm"].get<double>(), 1.6);
}

TEST(LifeCommand, BadInputIsNamedAndLeavesTheEarlierResults) {
  struct Case {
    std::vector<std::string> args;
    // The first four cases are faulty command lines on good files and expect 64. The last is a
    // good command line on a faulty file and expects 65.
    const char* participation;  // null: the plate's own
    int status;
    const char* message;
  } cases[] = {
      {{"--profile", "navmatt", "--axis", "z", "--duration", "1h"},
       nullptr,
       64,
       "tqs: error: --profile: unknown profile 'navmatt'; the built-in ones are navmat, flat"},
      {{"--profile", "flat", "--axis", "w", "--duration", "1h"},
       nullptr,
       64,
       "--axis: 'w' is not an axis"},
      {{"--profile", "flat", "--axis", "z", "--duration", "1 hour"},
       nullptr,
       64,
       "--duration: '1 hour' cannot be read as a duration"},
      {{"--profile", "flat", "--axis", "z", "--axis", "x", "--duration", "1h", "--duration", "2h",
        "--duration", "3h"},
       nullptr,
       64,
       "give one --duration for every --axis"},
      {{"--profile", "flat", "--axis", "z", "--duration", "1h"},
       "mode frequency\n",
       65,
       "modal_participation.txt:1: not a modal participation file"},
  };
  // Each case has its own directory, so nothing written in one can hide a result left by another.
  for (const Case& c : cases) {
    TempDir dir;
    LifePlate plate;
    if (c.participation != nullptr) plate.participation = c.participation;
    plate.Write(dir);
    // Stands for the results of an earlier life command. A run that opened its output before
    // checking its input would empty it, and the last check of the loop would fail.
    dir.write("life_results.txt", "earlier\n");
    std::vector<std::string> args = {"life", dir.str(), "--quiet"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // In the fourth case there are two axes and three durations. One duration for both, or one for
    // each axis, would have been accepted.
    const auto r = RunTqs(args);
    EXPECT_EQ(r.status, c.status) << c.message << "\n" << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(ReadFile(dir.file("life_results.txt")), "earlier\n");
  }
}
