// The life of the parts of an analysis directory, end to end, against the closed form of a
// simply supported plate's first mode; the faults that give no life; the warnings.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "support/life_plate.h"
#include "support/test_files.h"
#include "tqsolver/host.h"
#include "tqsolver/life.h"

using tqs_test::LifePlate;
using tqs_test::TempDir;

namespace {

struct Outcome {
  std::optional<tqs::LifeResults> results;
  std::vector<TQS_Diagnostic> diagnostics;
  std::string Errors() const {
    std::string text;
    for (const auto& d : diagnostics)
      if (d.level == TQS_Diagnostic::Error)
        text += d.file + ":" + std::to_string(d.line) + ": " + d.message + "\n";
    return text;
  }
};

Outcome Compute(const tqs::LifeRequest& request) {
  Outcome outcome;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { outcome.diagnostics.push_back(d); });
  outcome.results = tqs::ComputeLife(request);
  TQS_SetDiagnosticHandler({});
  return outcome;
}

// White noise of 0.04 g²/Hz from far below to far above the mode, where Miles' closed form over
// 0..∞ holds.
std::string WideFlatProfile(const TempDir& dir) {
  return dir.write("wide.csv", "frequency_hz,g2_per_hz\n1,0.04\n1000000,0.04\n");
}

tqs::LifeRequest RequestFor(const TempDir& dir, std::string profile) {
  tqs::LifeRequest request;
  request.analysisDir = dir.str();
  request.profile = std::move(profile);
  request.exposures = {{'z', 3600.0}};
  return request;
}

const tqs::LifePart& PartNamed(const tqs::LifeResults& r, const std::string& refdes) {
  for (const auto& p : r.parts)
    if (p.refdes == refdes) return p;
  throw std::runtime_error("no part " + refdes);
}

}  // namespace

TEST(LifeAnalysis, PlateCentreMatchesMilesAndSteinbergByHand) {
  TempDir dir;
  LifePlate().Write(dir);
  const Outcome outcome = Compute(RequestFor(dir, WideFlatProfile(dir)));
  ASSERT_TRUE(outcome.results) << outcome.Errors();
  const tqs::LifePart& u1 = PartNamed(*outcome.results, "U1");

  // σ = φΓ·√(W·Q/(4ωₙ³)) with W = 0.04·9806.65² (mm/s²)²/Hz, Q = √634: 16/π² × 0.019573 mm =
  // 0.0317292 mm at the centre. The plane through U1's nine footprint nodes (x 48, 50, 52;
  // y 38, 40, 42), each weighed by its area (2 mm wide in x; 1, 2, 1 mm in y, the footprint
  // ending on the outer rows), is their weighted mean: the dome's is 0.998687 × 0.998460.
  const double fit = 0.998687 * 0.998460;
  const double sigma = 0.0317292 * fit;
  ASSERT_EQ(u1.axes.size(), 1u);
  EXPECT_NEAR(u1.axes[0].sigmaMm, sigma, 1e-3 * sigma);
  EXPECT_NEAR(u1.z3SigmaMm, 3 * sigma, 3e-3 * sigma);
  EXPECT_NEAR(u1.axes[0].upCrossingHz, 634.0, 0.634);  // ν₀⁺ = fₙ under white noise
  EXPECT_EQ(u1.nodes, 9);
  EXPECT_FALSE(u1.nearestNodes);

  // Z_allow = 0.00022·(100/25.4)/(2.25·(1.6/25.4)·√(6/25.4)) in = 0.319371 mm (qfn, c 2.25).
  EXPECT_EQ(u1.packageClass, "qfn");
  EXPECT_DOUBLE_EQ(u1.steinbergC, 2.25);
  EXPECT_NEAR(u1.boardEdgeMm, 100.0, 1e-9);
  EXPECT_NEAR(u1.lengthMm, 6.0, 1e-9);
  EXPECT_NEAR(u1.zAllowMm, 0.319371, 1e-6);

  // One hour at 634 cycles/s: D = 634·3600·Σ pₖ/N(kσ), N(Z) = 2e7·(0.319371/Z)^6.4, with the
  // σ above: 3.16136e-6 × fit^6.4; the life is 1 h / D.
  const double damage = 3.16136e-6 * std::pow(fit, 6.4);
  EXPECT_NEAR(u1.damage, damage, 2e-3 * damage);
  EXPECT_NEAR(u1.lifeHours, 1.0 / damage, 2e-3 / damage);
  EXPECT_NEAR(u1.margin, 1.0 / damage, 2e-3 / damage);
  EXPECT_NEAR(u1.cyclesToFailure, 4.63022e10 * std::pow(1 / fit, 6.4), 1e8);

  // The curvature along U1: w_xx = −(π/a)²·w at the centre, so the surface strain is
  // (π/100)²·σ·h/2 = 2.5052e-5; the quadratic through the nine nodes takes the second difference
  // along x (0.99967 of the second derivative) over the area-weighted mean across (0.99846).
  EXPECT_NEAR(u1.axes[0].strainRms, 2.5052e-5 * 0.99967 * 0.99846, 1e-3 * 2.5052e-5);

  // The worst part first, and its spectrum sampled for the report.
  EXPECT_EQ(outcome.results->parts.front().refdes, "U1");
  EXPECT_EQ(outcome.results->worstPart, "U1");
  EXPECT_FALSE(outcome.results->worstSpectrum.empty());
}

TEST(LifeAnalysis, ExposuresAddByMinersRuleAndAnAxisWithoutParticipationDoesNoDamage) {
  TempDir dir;
  LifePlate().Write(dir);
  tqs::LifeRequest one = RequestFor(dir, "flat");
  tqs::LifeRequest three = one;
  three.exposures = {{'z', 3600.0}, {'z', 7200.0}, {'x', 3600.0}};
  const Outcome a = Compute(one);
  const Outcome b = Compute(three);
  ASSERT_TRUE(a.results && b.results);
  const auto& u1 = PartNamed(*b.results, "U1");
  EXPECT_NEAR(u1.damage, 3.0 * PartNamed(*a.results, "U1").damage, 1e-12);
  ASSERT_EQ(u1.axes.size(), 3u);
  EXPECT_EQ(u1.axes[2].sigmaMm, 0.0);
  EXPECT_EQ(u1.axes[2].damage, 0.0);
  // Four hours of exposure in all.
  EXPECT_NEAR(u1.lifeHours, 4.0 / u1.damage, 1e-9 * u1.lifeHours);
}

TEST(LifeAnalysis, APartTooSmallForTheMeshUsesTheNearestNodes) {
  TempDir dir;
  LifePlate plate;
  // 0.6 × 0.3 mm between grid nodes: no node lies in the footprint.
  plate.bbox += "R9 R0201 - 1 Top 0.3 (50.7,50.8,0) (51.3,50.8,0) (51.3,51.1,0) (50.7,51.1,0)\n";
  plate.Write(dir);
  const Outcome outcome = Compute(RequestFor(dir, "flat"));
  ASSERT_TRUE(outcome.results) << outcome.Errors();
  const auto& r9 = PartNamed(*outcome.results, "R9");
  EXPECT_TRUE(r9.nearestNodes);
  // The four grid nodes within 2 mm around its footprint.
  EXPECT_EQ(r9.nodes, 4);
}

TEST(LifeAnalysis, FaultsGiveNoLifeAndNameTheFileAndLine) {
  struct Case {
    const char* what;
    std::function<void(LifePlate&, tqs::LifeRequest&, const TempDir&)> change;
    const char* error;  // the start of the file name's end and line, then the message's start
  } cases[] = {
      {"participation missing",
       [](LifePlate& p, tqs::LifeRequest&, const TempDir&) { p.participation.clear(); },
       "modal_participation.txt:0: the file is empty; tqs solve (of a model meshed with C3D20R), "
       "or tqs import-ccx with --dat, writes it"},
      {"participation malformed",
       [](LifePlate& p, tqs::LifeRequest&, const TempDir&) {
         p.participation =
             "mode frequency_hz gamma_x gamma_y gamma_z mass_x mass_y mass_z\n"
             "1 634 0 0 0.01\ntotal_mass 1\n";
       },
       "modal_participation.txt:2: mode 1 has 5 fields"},
      {"part outside the mesh",
       [](LifePlate& p, tqs::LifeRequest&, const TempDir&) {
         p.bbox += "U9 X - 1 Top 1 (200,200,0) (206,200,0) (206,204,0) (200,204,0)\n";
       },
       "bbox.txt:3: U9 lies outside the mesh"},
      {"unknown profile",
       [](LifePlate&, tqs::LifeRequest& r, const TempDir&) { r.profile = "navmat2"; },
       ":0: unknown profile 'navmat2'; the built-in profiles are navmat, flat"},
      {"profile file fault",
       [](LifePlate&, tqs::LifeRequest& r, const TempDir& dir) {
         r.profile = dir.write("bad.csv", "frequency_hz,g2_per_hz\n20,0.04\n10,0.04\n");
       },
       "bad.csv:3: the frequency 10 Hz does not increase"},
      {"mode file missing",
       [](LifePlate& p, tqs::LifeRequest&, const TempDir&) {
         p.participation =
             "mode frequency_hz gamma_x gamma_y gamma_z mass_x mass_y mass_z\n"
             "1 634 0 0 0.01 0 0 1e-4\n2 900 0 0 0.01 0 0 1e-4\ntotal_mass 1\n";
       },
       ".d02:0: the displacement file of mode 2 cannot be opened: No such file or directory; no "
       "life is computed"},
      {"node under a part missing",
       [](LifePlate& p, tqs::LifeRequest&, const TempDir&) {
         const auto at = p.displacements.find("\n994 ");  // (48, 38) on the top face
         p.displacements.erase(at, p.displacements.find('\n', at + 1) - at);
       },
       ".d01:0: node 994, which lies under a part, has no line"},
      {"unknown package class",
       [](LifePlate& p, tqs::LifeRequest&, const TempDir&) {
         p.bodies = "refdes,package_class\nU1,ball\n";
       },
       "part_bodies.csv:2: package_class 'ball' is none of bga"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    LifePlate plate;
    tqs::LifeRequest request = RequestFor(dir, "flat");
    c.change(plate, request, dir);
    plate.Write(dir);
    const Outcome outcome = Compute(request);
    EXPECT_FALSE(outcome.results) << c.what;
    EXPECT_NE(outcome.Errors().find(c.error), std::string::npos) << c.what << "\n"
                                                                 << outcome.Errors();
    EXPECT_NE(outcome.Errors().find("life"), std::string::npos) << c.what;
  }
}

// The displacement files are read as a run reads them: of a node given two lines the last holds,
// and a line that does not read is reported and skipped, so that a node under a part whose only
// line does not read gives no life.
TEST(LifeAnalysis, ReadsTheDisplacementFilesAsARunDoes) {
  const auto warnings = [](const Outcome& o) {
    std::string text;
    for (const auto& d : o.diagnostics)
      if (d.level == TQS_Diagnostic::Warning && d.file.ends_with(".d01"))
        text += std::to_string(d.line) + ": " + d.message + "\n";
    return text;
  };
  TempDir dir;
  LifePlate plate;
  plate.Write(dir);
  const Outcome base = Compute(RequestFor(dir, "flat"));
  ASSERT_TRUE(base.results) << base.Errors();
  EXPECT_EQ(warnings(base), "");

  // Node 994 (under U1) on line 995: a line of another value before it.
  const std::size_t at = plate.displacements.find("\n994 ") + 1;
  LifePlate repeated = plate;
  repeated.displacements.insert(at, "994 0 0 5\n");
  repeated.Write(dir);
  const Outcome last = Compute(RequestFor(dir, "flat"));
  ASSERT_TRUE(last.results) << last.Errors();
  EXPECT_EQ(PartNamed(*last.results, "U1").damage, PartNamed(*base.results, "U1").damage);
  EXPECT_EQ(warnings(last),
            "996: 1 line gives a node that has a line of its own already (node 994 on lines 995 "
            "and 996); the life is computed from the last line of each\n");

  LifePlate shortLine = plate;
  shortLine.displacements.replace(at, plate.displacements.find('\n', at) - at, "994 0 0");
  shortLine.Write(dir);
  const Outcome none = Compute(RequestFor(dir, "flat"));
  EXPECT_FALSE(none.results);
  EXPECT_EQ(warnings(none),
            "995: the line is neither a header nor a node id with three displacements; line "
            "skipped\n");
  EXPECT_NE(none.Errors().find(".d01:0: node 994, which lies under a part, has no line; no life "
                               "is computed"),
            std::string::npos)
      << none.Errors();
}

TEST(LifeAnalysis, WarnsWhereTheLifeCannotBeTrusted) {
  TempDir dir;
  LifePlate plate;
  // A part longer than half the board edge under it (60 of 100 mm).
  plate.bbox += "J1 HDR - 1 Top 5 (20,60,0) (80,60,0) (80,65,0) (20,65,0)\n";
  plate.Write(dir);
  tqs::LifeRequest request = RequestFor(dir, "flat");
  request.zeta = 0.2;  // Q = 2.5
  const Outcome outcome = Compute(request);
  ASSERT_TRUE(outcome.results) << outcome.Errors();
  std::string warnings;
  for (const auto& w : outcome.results->warnings) warnings += w + "\n";
  for (const char* expected : {
           "the modes hold 65.7023 % of the total mass in z (below 80 %)",
           "the profile reaches 2000 Hz, above 1.4 times the highest mode (634 Hz)",
           "2 parts have no package class, so c = 1 (leaded) is assumed: C1, J1",
           "the damping of mode 1 (Q 2.5) is outside Q = 5 to 100",
           "longer than half the board edge under them: J1",
       })
    EXPECT_NE(warnings.find(expected), std::string::npos) << expected << "\n" << warnings;
  EXPECT_EQ(warnings.find("thick or stiff"), std::string::npos);

  // A board 3.2 mm thick, beyond the thin boards Steinberg's criterion was made for.
  plate.simplified = "board_outline board - - 0 0 100 80 3.2 -\n";
  plate.Write(dir);
  const Outcome thick = Compute(request);
  ASSERT_TRUE(thick.results);
  std::string thickWarnings;
  for (const auto& w : thick.results->warnings) thickWarnings += w + "\n";
  EXPECT_NE(thickWarnings.find("the board is thick or stiff for Steinberg's criterion (3.2 mm "
                               "thick, shorter span 80 mm"),
            std::string::npos)
      << thickWarnings;
  // The same warnings reached the diagnostics channel.
  int channelWarnings = 0;
  for (const auto& d : outcome.diagnostics)
    channelWarnings += d.level == TQS_Diagnostic::Warning ? 1 : 0;
  EXPECT_EQ(channelWarnings, static_cast<int>(outcome.results->warnings.size()));
}

TEST(LifeResultsFile, ReadsBackWhatWasWrittenAndRefusesATruncatedFile) {
  TempDir dir;
  LifePlate().Write(dir);
  const Outcome outcome = Compute(RequestFor(dir, "navmat"));
  ASSERT_TRUE(outcome.results);
  const std::string file = dir.file("life_results.txt");
  ASSERT_TRUE(tqs::WriteLifeResultsFile(file, *outcome.results));
  const auto back = tqs::ReadLifeResultsFile(file);
  ASSERT_TRUE(back);
  const auto& r = *outcome.results;
  EXPECT_EQ(back->profile, "navmat");
  EXPECT_EQ(back->profileGrms, r.profileGrms);
  EXPECT_EQ(back->warnings, r.warnings);
  ASSERT_EQ(back->parts.size(), r.parts.size());
  for (std::size_t i = 0; i < r.parts.size(); ++i) {
    EXPECT_EQ(back->parts[i].refdes, r.parts[i].refdes);
    EXPECT_EQ(back->parts[i].packageClass, r.parts[i].packageClass);
    EXPECT_EQ(back->parts[i].damage, r.parts[i].damage);
    EXPECT_EQ(back->parts[i].lifeHours, r.parts[i].lifeHours);
    EXPECT_EQ(back->parts[i].axes.size(), r.parts[i].axes.size());
  }
  EXPECT_EQ(back->worstSpectrum.size(), r.worstSpectrum.size());

  std::string text = tqs_test::ReadFile(dir.file("life_results.txt"));
  tqs_test::WriteFile(dir.file("life_results.txt"), text.substr(0, text.size() / 2));
  std::vector<TQS_Diagnostic> found;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { found.push_back(d); });
  EXPECT_FALSE(tqs::ReadLifeResultsFile(file));
  TQS_SetDiagnosticHandler({});
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found[0].message.find("tqs life writes this file anew"), std::string::npos);
}
