// The life results file at any path: written line by line as specified here, read back to the
// same doubles, and refused with the line when it is not a complete file.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "tqsolver/host.h"
#include "tqsolver/life.h"

namespace {

using tqs_test::TempDir;

// The fixture must agree field for field with kTwoPartsText: one test writes it and expects that
// text, another reads the text and expects these values. A change to either needs the same change
// to the other.
tqs::LifeResults TwoParts() {
  tqs::LifeResults r;
  r.profile = "navmat";
  r.profileGrms = 6.06;
  r.profilePoints = {{20, 0.01}, {2000, 0.01}};
  r.units = "mm-t-s";
  r.thicknessMm = 1.6;
  r.exposures = {{'z', 3600}};
  r.modes = {{1, 633.952, 0.0198}};
  r.warnings = {"U2: fewer than three face nodes"};
  tqs::LifePart u1;
  u1.refdes = "U1";
  u1.packageClass = "BGA";
  u1.steinbergC = 1.75;
  u1.boardEdgeMm = 100;
  u1.lengthMm = 20;
  u1.nodes = 12;
  u1.z3SigmaMm = 0.0125;
  u1.zAllowMm = 0.05;
  u1.cyclesToFailure = 1.5e7;
  // The figures agree with each other: one exposure of 3600 s doing damage 0.25 gives a life of 1
  // h / 0.25 = 4 h, and a margin of 1 / 0.25 = 4.
  u1.damage = 0.25;
  u1.lifeHours = 4;
  u1.margin = 4;
  u1.axes = {{'z', 3600, 0.004, 640, 1e-4, 0.25}};
  // No package class, the nearest nodes and no damage: an endless life.
  tqs::LifePart u2;
  // Fields left unset here still reach the file with their defaults: U2's line carries c = 1, a
  // board edge of 0, a 3-sigma displacement of 0 and damage 0.
  u2.refdes = "U2";
  u2.lengthMm = 5;
  u2.nodes = 3;
  u2.nearestNodes = true;
  u2.zAllowMm = 0.05;
  u2.cyclesToFailure = INFINITY;
  u2.lifeHours = INFINITY;
  u2.margin = INFINITY;
  r.parts = {u1, u2};
  r.worstPart = "U1";
  r.worstAxis = 'z';
  r.worstSpectrum = {{20, 0.01, 1e-9, 1.02}};
  return r;
}

// The order of lines carries meaning: an axis line belongs to the part line before it, so U1 has
// one axis and U2 none. An empty package class is written as "-" to keep the count of fields,
// nearestNodes as 0 or 1 after the node count, and an endless life as "inf".
constexpr std::string_view kTwoPartsText =
    "tqs life results 1\n"
    "profile navmat\n"
    "profile_grms 6.06\n"
    "profile_point 20 0.01\n"
    "profile_point 2000 0.01\n"
    "units mm-t-s\n"
    "thickness_mm 1.6\n"
    "exposure z 3600\n"
    "mode 1 633.952 0.0198\n"
    "warning U2: fewer than three face nodes\n"
    "worst U1 z\n"
    "part U1 BGA 1.75 100 20 12 0 0.0125 0.05 1.5e+07 0.25 4 4\n"
    "axis z 3600 0.004 640 1e-04 0.25\n"
    "part U2 - 1 0 5 3 1 0 0.05 inf 0 inf inf\n"
    "spectrum 20 0.01 1e-09 1.02\n"
    "end\n";

// Expected strings have the form "12: message", without the path, so they hold in any temporary
// directory.
std::vector<std::string> Errors(const std::vector<TQS_Diagnostic>& found, const std::string& file) {
  return tqs_test::DiagnosticLines(found, file);
}

// Comparing the whole text pins the record order, the spacing and the number format. The directory
// listing then shows that writing leaves no second file beside the result.
TEST(LifeResultsFile, WritesEveryRecordOnALineOfItsOwnAtTheGivenPath) {
  TempDir dir;
  const std::string path = dir.file("kept-elsewhere.txt");
  ASSERT_TRUE(tqs::WriteLifeResultsFile(path, TwoParts()));
  EXPECT_EQ(tqs_test::ReadFile(path), kTwoPartsText);
  EXPECT_EQ(tqs_test::NamesIn(dir.path()), std::vector<std::string>{"kept-elsewhere.txt"});
}

// The input is the fixed text, not the writer's output, so a mistake shared by writer and reader
// cannot cancel out. The doubles are compared exactly.
TEST(LifeResultsFile, ReadsTheTextBackToTheSameFigures) {
  TempDir dir;
  const auto back = tqs::ReadLifeResultsFile(dir.write("life.txt", std::string(kTwoPartsText)));
  ASSERT_TRUE(back);
  const tqs::LifeResults r = TwoParts();
  EXPECT_EQ(back->profile, r.profile);
  EXPECT_EQ(back->profilePoints, r.profilePoints);
  EXPECT_EQ(back->units, r.units);
  EXPECT_EQ(back->warnings, r.warnings);
  EXPECT_EQ(back->worstPart, "U1");
  ASSERT_EQ(back->parts.size(), 2U);
  EXPECT_EQ(back->parts[0].packageClass, "BGA");
  EXPECT_EQ(back->parts[0].cyclesToFailure, 1.5e7);
  ASSERT_EQ(back->parts[0].axes.size(), 1U);
  EXPECT_EQ(back->parts[0].axes[0].strainRms, 1e-4);
  EXPECT_EQ(back->parts[1].packageClass, "");
  EXPECT_TRUE(back->parts[1].nearestNodes);
  EXPECT_EQ(back->parts[1].lifeHours, INFINITY);
  ASSERT_EQ(back->worstSpectrum.size(), 1U);
  EXPECT_EQ(back->worstSpectrum[0].responseMm2PerHz, 1e-9);
}

// A path with no file gives no results and no diagnostic, while a file that exists but does not
// read gives exactly one error.
TEST(LifeResultsFile, NoFileIsNoResultsAndAFileThatIsNotCompleteIsAnErrorAtItsLine) {
  TempDir dir;
  std::vector<TQS_Diagnostic> found;
  // The handler holds a reference to the local vector, so it has to be reset before the test
  // returns. Only EXPECT checks, which do not leave the function, stand before that reset.
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { found.push_back(d); });
  EXPECT_FALSE(tqs::ReadLifeResultsFile(dir.file("none.txt")));
  EXPECT_TRUE(found.empty());

  const std::string text(kTwoPartsText);
  struct Case {
    std::string text;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"life results\n", "1: not a life results file; tqs life writes this file anew"},
      {text.substr(0, text.find("axis")),
       "12: the file ends before its end line; tqs life writes this file anew"},
      {"tqs life results 1\nmode 1 fast 0.02\nend\n",
       "2: the line does not read as a life result; tqs life writes this file anew"},
  };
  for (const Case& c : cases) {
    // Without this, the errors of earlier cases would stay in the list and break the comparison
    // with a single expected line.
    found.clear();
    const std::string path = dir.write("life.txt", c.text);
    EXPECT_FALSE(tqs::ReadLifeResultsFile(path)) << c.text;
    EXPECT_EQ(Errors(found, path), std::vector<std::string>{c.error}) << c.text;
  }

  // A directory opens on POSIX systems but cannot be read; Windows refuses to open it.
  found.clear();
  EXPECT_FALSE(tqs::ReadLifeResultsFile(dir.str()));
  TQS_SetDiagnosticHandler({});
  // This stops the test on an empty list, before found[0] is read.
  ASSERT_EQ(found.size(), 1U);
  EXPECT_EQ(found[0].level, TQS_Diagnostic::Error);
  EXPECT_TRUE(found[0].message.starts_with("cannot read the life results to their end: ") ||
              found[0].message.starts_with("cannot open the life results: "))
      << found[0].message;
}

}  // namespace
