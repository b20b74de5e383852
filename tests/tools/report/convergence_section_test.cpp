// The report's mesh-convergence section, byte for byte, and the file it is read from.
#include "report/convergence_section.h"

#include <gtest/gtest.h>

#include <sstream>

#include "converge/convergence_file.h"
#include "support/test_files.h"

namespace {

using tqs::converge::Convergence;

// One comparison of two meshes, filled in by hand, feeds both tests: the first turns it into HTML
// and compares the whole text, the second writes it to a file, reads it back and compares the two
// as JSON. Its two parts differ on purpose in what they exercise, one with opposite verdicts on
// the two meshes and one examined on neither. The expected HTML repeats these figures, so the two
// have to change together.
Convergence Sample() {
  Convergence c;
  c.dir = "board";
  c.fineDir = "board-refined-2";
  c.factor = 2;
  c.limits = {0.99, 0.97, 0.95};
  c.coarseNodes = 100;
  c.fineNodes = 400;
  c.comparedNodes = 40;
  c.methods = {{"stress_measure", "footprint-mean"}};
  // The modes are paired crosswise, coarse 1 with fine 2 and coarse 2 with fine 1. The change is
  // relative to the coarse frequency: (294 - 300) / 300 = -0.02, shown as -2.0 %. The last value
  // is the MAC, where 0.99876 is shown as 0.9988.
  c.modes = {{1, 300, 2, 294, -0.02, 0.99876}, {2, 310, 1, 306.9, -0.01, 0.97}};
  tqs::converge::PartComparison u1;
  // The angle brackets must reach the table as character references, or they would be read as
  // markup.
  u1.refdes = "U<1>";
  u1.coarse.status = ETQS_Part_Failed;
  u1.coarse.severity = 3;
  // The fifth value is the figure's relative distance from the limit before it: (1.0 - 0.99) /
  // 0.99 is about 0.0101, shown as +1.0 %. On the fine mesh (0.9 - 0.95) / 0.95 is about -0.0526,
  // shown as -5.3 %.
  u1.coarse.figures.modes = {{1, 1.0, 1, 0.99, 0.01 / 0.99, 7}};
  // The 0 is a position in `modes`, not a mode number: the table shows this entry as mode 1.
  u1.coarse.figures.deciding = u1.coarse.figures.nearest = 0;
  u1.fine.status = ETQS_Part_Passed;
  u1.fine.figures.modes = {{1, 0.9, 0, 0.95, -0.05 / 0.95, 9}};
  u1.fine.figures.deciding = u1.fine.figures.nearest = 0;
  // The flags agree with the figures, as both distances are within 10 %. With all three set, the
  // row gives the verdict change as its reason.
  u1.verdictChanges = u1.closeToBand = u1.meshSensitive = true;
  tqs::converge::PartComparison r2;
  r2.refdes = "R2";
  // Without figures this part's deciding cells stay empty, and with its flags left alone it is the
  // one not counted in "1 of 2 parts".
  r2.coarse.status = r2.fine.status = ETQS_Part_Below_Height_Limit;
  c.parts = {u1, r2};
  return c;
}

TEST(ConvergenceSection, ShowsThePairedModesAndEveryPartOnBothMeshes) {
  std::ostringstream out;
  tqs::cli::WriteConvergenceSection(out, Sample());
  EXPECT_EQ(
      out.str(),
      "<section class=\"convergence\">\n<h2>Mesh convergence</h2>\n<p>The last tqs converge "
      "compared this mesh (100 nodes) with board-refined-2 (400 nodes, every element size divided "
      "by 2), stress analysis, stress_measure footprint-mean. 1 of 2 parts are mesh-sensitive: the "
      "verdict changes, or a figure lies within 10 % of a band on either mesh.</p>\n"
      "<table class=\"modes\">\n<thead><tr><th>Mode</th><th>Frequency (Hz)</th><th>Fine "
      "mode</th><th>Fine frequency (Hz)</th><th>Change</th><th>MAC</th></tr></thead>\n<tbody>\n"
      "<tr><td class=\"number\">1</td><td class=\"number\">300</td><td class=\"number\">2</td>"
      "<td class=\"number\">294</td><td class=\"number\">-2.0 %</td><td "
      "class=\"number\">0.9988</td></tr>\n"
      "<tr><td class=\"number\">2</td><td class=\"number\">310</td><td class=\"number\">1</td>"
      "<td class=\"number\">306.9</td><td class=\"number\">-1.0 %</td><td "
      "class=\"number\">0.9700</td></tr>\n"
      "</tbody>\n</table>\n<table class=\"convergence-parts\">\n<thead><tr><th>Refdes</th>"
      "<th>Verdict</th><th>Deciding figure</th><th>Fine verdict</th><th>Fine deciding "
      "figure</th><th>Mesh-sensitive</th></tr></thead>\n<tbody>\n"
      "<tr class=\"mesh-sensitive\"><td>U&lt;1&gt;</td><td>high</td><td>1.0000 (mode 1, +1.0 "
      "%)</td><td>none</td><td>0.9000 (mode 1, -5.3 %)</td><td>yes: the verdict "
      "changes</td></tr>\n"
      "<tr><td>R2</td><td>not examined</td><td></td><td>not examined</td><td></td><td>no</td>"
      "</tr>\n</tbody>\n</table>\n</section>\n");
}

TEST(ConvergenceSection, TheFileReadsBackWhatWasWritten) {
  tqs_test::TempDir dir;
  const std::string path = dir.file("mesh_convergence.json");
  ASSERT_TRUE(tqs::converge::WriteConvergenceFile(path, Sample()));
  const auto back = tqs::converge::ReadConvergenceFile(path);
  ASSERT_TRUE(back.has_value());
  // The structs are compared through their JSON text, so this covers the fields which that text
  // holds; the next check reads an index from the struct itself.
  EXPECT_EQ(tqs::converge::ConvergenceJson(*back), tqs::converge::ConvergenceJson(Sample()));
  EXPECT_EQ(back->parts[0].fine.figures.deciding, 0);
  // Valid JSON of another kind and an absent file both give an empty result, not a comparison
  // filled with defaults.
  EXPECT_FALSE(tqs::converge::ReadConvergenceFile(dir.write("other.json", "{\"rc\":0}\n")));
  EXPECT_FALSE(tqs::converge::ReadConvergenceFile(dir.file("none.json")));
}

}  // namespace
