// The results file: the text an importer writes, read back as a run reads it, and a table whose
// separator lines the reader does not take.
#include "input/results_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input_fixture.h"
#include "tqsolver/results_file.h"

namespace {

class ResultsFile : public tqs_test::InputFixture {};

TEST_F(ResultsFile, WrittenTextReadsBackAsTheModesWritten) {
  // Each frequency in its shortest exact text, which may be the exponent form.
  const std::vector<TQS_ModeFrequency> modes = {{1, 633.952}, {2, 0.1 + 0.2}, {3, 1e5}};
  const std::string text = TQS_ResultsFileText("A plate, imported", 1234, modes);
  EXPECT_EQ(text,
            "A plate, imported\n"
            "Number of equations : 1234\n"
            "----------------------\n"
            "Mode  Frequency (Hz)\n"
            "----------------------\n"
            "Mode 1 Freq 633.952\n"
            "Mode 2 Freq 0.30000000000000004\n"
            "Mode 3 Freq 1e+05\n");
  tqs::ResultsTable table;
  table.frequencies[4] = 7;  // an earlier reading's, kept
  ASSERT_TRUE(tqs::ReadResultsFile(dir.write("results.qslv", text), table));
  EXPECT_EQ(table.equations, 1234);
  EXPECT_EQ(table.modes, 3);
  EXPECT_EQ(std::vector<double>(table.frequencies.begin() + 1, table.frequencies.begin() + 5),
            (std::vector<double>{633.952, 0.1 + 0.2, 1e5, 7}));
  EXPECT_TRUE(diagnostics.empty());
}

// A table drawn with dashed lines of another length than the separator's 22 hyphens: every mode
// is there and none is read. The warning names the first such line and what it means; dashed
// lines of other lengths beside two real separators are passed over without a word.
TEST_F(ResultsFile, DashedLinesThatAreNoSeparatorsAreNamedWhenTheyCostEveryMode) {
  const std::string equations = "Solver output\n-----\nNumber of equations = 8\n";
  const std::string separator = "----------------------\n";
  const std::string modes = " Mode 1 Freq 5\n Mode 2 Freq 6\n";
  const struct {
    std::string content;
    int modes;
    std::vector<std::string> findings;
  } cases[] = {
      {equations + "------------\n Mode Freq\n------------\n" + modes,
       0,
       {"4: the results file holds no mode: this line of 12 hyphens is not a separator line, "
        "whose first word is exactly 22 hyphens, and the mode table is read only after the "
        "second separator line; no part is judged, and the run reports no failed part"}},
      {equations + separator + " Mode Freq\n----------------------- (23)\n" + modes,
       0,
       {"6: the results file holds no mode: this line of 23 hyphens is not a separator line, "
        "whose first word is exactly 22 hyphens, and the mode table is read only after the "
        "second separator line; no part is judged, and the run reports no failed part"}},
      {equations + separator + "---------------------\n" + separator + modes, 2, {}},
      // A bullet or a minus sign is no line drawn.
      {equations + "- a note\n" + separator + modes,
       0,
       {"0: the results file holds no mode: fewer than two separator lines of 22 hyphens "
        "follow the equations line; no part is judged, and the run reports no failed part"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    diagnostics.clear();
    tqs::ResultsTable table;
    ASSERT_TRUE(tqs::ReadResultsFile(dir.write("results.qslv", c.content), table));
    EXPECT_EQ(table.modes, c.modes);
    EXPECT_EQ(DiagnosticsFor(dir.file("results.qslv")), c.findings);
  }
}

TEST_F(ResultsFile, AFileThatCannotBeOpenedIsAnErrorAndLeavesTheTable) {
  tqs::ResultsTable table;
  table.frequencies[1] = 3;
  EXPECT_FALSE(tqs::ReadResultsFile(dir.file("absent.qslv"), table));
  EXPECT_EQ(table.frequencies[1], 3);
  EXPECT_FALSE(table.equations.has_value());
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].level, TQS_Diagnostic::Error);
  EXPECT_EQ(diagnostics[0].message.rfind("cannot open the results file: ", 0), 0u);
}

}  // namespace
