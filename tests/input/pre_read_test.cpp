// Preflight of the analysis directory and the zones of the results file.
#include "input/pre_read.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "input/input_fixture.h"
#include "text/analysis_files.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"
#include "tqsolver/solver_config.h"

namespace {

// Checks the preflight of an analysis directory and the reading of the results file. Verify looks
// for the bounding-box files, reads the results, then looks for the model file and the per-mode
// files, and stops at the first stage that fails; what earlier stages read stays in the frequency
// table and the equation count. The fixture holds both across calls while its helpers make a new
// reader each time, so a test can see what a second reading overwrites and what it leaves.
// Findings are compared as line number and message, with 0 where no single line is meant.
constexpr const char* kResults = R"(Modal analysis results
----------------------
 Number of equations = 1234
 intermediate text
----------------------
 mode 9 freq 999
----------------------
 Mode 1 Freq 12.5
 Mode 2 Freq 30

 Mode 3 Freq 47.25
)";

// The per-mode files of the two analyses, as they declare them.
constexpr tqs::ModeFiles kStress{&tqs::files::StressFileName, "stress"};
// The second member is the word that the finding on a missing file uses, as in "the displacement
// result of mode 1 is missing".
constexpr tqs::ModeFiles kDisplacementMarks{&tqs::files::DisplacementMarkerFileName,
                                            "displacement"};

class PreRead : public tqs_test::InputFixture {
 protected:
  PreRead() { settings.set_SolverValue(ETQ_Stress); }

  void WriteBBoxFiles() const {
    dir.write("bbox.txt", "");
    dir.write("bbox_simplified.txt", "");
  }
  // Everything the stress analysis needs for the three modes of kResults.
  void WriteCompleteStressDirectory() const {
    WriteBBoxFiles();
    dir.write("results.qslv", kResults);
    dir.write("model.qmod", "0\nheader\n");
    // Empty files are enough, since the preflight asks whether the per-mode files exist and not
    // what they hold.
    for (const char* name : {"result-1.qstr", "result-2.qstr", "result-3.qstr"})
      dir.write(name, "");
  }
  void Remove(const char* name) const { std::filesystem::remove(dir.file(name)); }

  // The preflight of an analysis that reads `modeFiles` of every mode (by default the stress
  // files).
  ETQS_RetVal Verify(const tqs::ModeFiles& modeFiles = kStress) {
    TQS_PreRead reader(&freq, &config);
    return reader.Verify(numEquations, modeFiles);
  }
  ETQS_RetVal ReadResults(const std::string& content) {
    const std::string path = dir.write("results.qslv", content);
    TQS_PreRead reader(&freq, &config);
    return reader.ReadResults(path.c_str(), numEquations);
  }
  // Frequencies of modes 1 to n.
  std::vector<double> Frequencies(int n) const {
    // The table is indexed by mode number, so entry 0 belongs to no mode and the copy starts at
    // entry 1. n can be at most TQS_MaxModes - 1.
    double all[TQS_MaxModes];
    freq.get_SFrequencies(all);
    return std::vector<double>(all + 1, all + 1 + n);
  }

  TQSSolverConfig settings;
  TQS_Config config{1.6, &settings};
  TQS_Frequency freq;
  // A value no results file here gives, so a test can tell that the count was never written.
  int numEquations = -1;
};

TEST_F(PreRead, CompleteStressDirectoryPasses) {
  WriteCompleteStressDirectory();
  EXPECT_EQ(Verify(), ETQS_No_Error);
  EXPECT_EQ(numEquations, 1234);
  EXPECT_EQ(freq.get_NumSF(), 3);
  // The hyphen line above the equations line does not count as a separator. The two after it
  // enclose "mode 9 freq 999", which is therefore not read as a mode, and the empty line between
  // modes 2 and 3 does not end the table.
  EXPECT_EQ(Frequencies(3), (std::vector<double>{12.5, 30, 47.25}));
  // The reader inside the Verify helper is gone by now, and the model path belongs to the reader
  // that located it, so the test makes one of its own.
  TQS_PreRead reader(&freq, &config);
  ASSERT_EQ(reader.Verify(numEquations, kStress), ETQS_No_Error);
  EXPECT_EQ(std::string(reader.GetModelFile()), dir.file("model.qmod"));
}

TEST_F(PreRead, MissingBoundingBoxFileFailsBeforeTheResultsAreRead) {
  for (const char* missing : {"both", "bbox.txt", "bbox_simplified.txt"}) {
    SCOPED_TRACE(missing);
    // Written anew in each pass, which brings back the file that the pass before removed.
    WriteCompleteStressDirectory();
    if (std::string(missing) == "both") {
      Remove("bbox.txt");
      Remove("bbox_simplified.txt");
    } else {
      Remove(missing);
    }
    EXPECT_EQ(Verify(), ETQS_BBox_Error);
    // The results file is present and readable here, so the untouched count and the empty table
    // show that the preflight stopped before it.
    EXPECT_EQ(numEquations, -1);
    EXPECT_EQ(freq.get_NumSF(), 0);
  }
}

TEST_F(PreRead, MissingResultsFileLeavesEquationsAndTableUntouched) {
  WriteCompleteStressDirectory();
  Remove("results.qslv");
  // A frequency set beforehand, so that clearing or overwriting the table would show.
  freq.set_SF(1, 99);
  EXPECT_EQ(Verify(), ETQS_Results_Error);
  EXPECT_EQ(numEquations, -1);
  EXPECT_EQ(Frequencies(1), std::vector<double>{99});
}

TEST_F(PreRead, MissingModelFileKeepsTheFrequenciesRead) {
  WriteCompleteStressDirectory();
  Remove("model.qmod");
  EXPECT_EQ(Verify(), ETQS_Model_Error);
  // The results are read before the model file is looked for, and the failure does not undo them.
  EXPECT_EQ(numEquations, 1234);
  EXPECT_EQ(freq.get_NumSF(), 3);
  EXPECT_EQ(Frequencies(3), (std::vector<double>{12.5, 30, 47.25}));
}

// A host learns which file stopped the run from an error diagnostic, not only from the code.
TEST_F(PreRead, EveryFailingStageNamesItsFileAsAnError) {
  struct Case {
    const char* removed;
    ETQS_RetVal rc;
    const char* message;
  };
  const Case cases[] = {
      {"bbox.txt", ETQS_BBox_Error,
       "0: cannot open the bounding-box file: No such file or directory"},
      {"bbox_simplified.txt", ETQS_BBox_Error,
       "0: cannot open the simplified bounding-box file: No such file or directory"},
      {"results.qslv", ETQS_Results_Error, "0: the results file is missing"},
      {"model.qmod", ETQS_Model_Error, "0: the model file is missing"},
      {"result-2.qstr", ETQS_Mode_Results_Error, "0: the stress result of mode 2 is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.removed);
    WriteCompleteStressDirectory();
    Remove(c.removed);
    // Findings gather over the cases. Cleared here, the count of one below shows that the
    // preflight reports the first missing input and goes no further.
    diagnostics.clear();
    EXPECT_EQ(Verify(), c.rc);
    ASSERT_EQ(diagnostics.size(), 1u);
    EXPECT_EQ(diagnostics[0].level, TQS_Diagnostic::Error);
    EXPECT_EQ(DiagnosticsFor(dir.file(c.removed)), std::vector<std::string>{c.message});
  }
}

TEST_F(PreRead, StressAnalysisNeedsEveryStressFileButNoDisplacementFile) {
  WriteCompleteStressDirectory();
  EXPECT_EQ(Verify(), ETQS_No_Error);
  Remove("result-2.qstr");
  EXPECT_EQ(Verify(), ETQS_Mode_Results_Error);
}

// The preflight knows no analysis: it requires the per-mode file it is given, and none for an
// analysis that reads none.
TEST_F(PreRead, RequiresThePerModeFileOfTheAnalysisItChecksFor) {
  WriteCompleteStressDirectory();
  // The solver setting is still the stress one from the fixture; the argument alone decides which
  // per-mode files are required.
  EXPECT_EQ(Verify(kDisplacementMarks), ETQS_Mode_Results_Error);
  EXPECT_EQ(DiagnosticsFor(dir.file("result-1.qdis")),
            std::vector<std::string>{"0: the displacement result of mode 1 is missing"});
  for (const char* name : {"result-1.qdis", "result-2.qdis", "result-3.qdis"}) dir.write(name, "");
  EXPECT_EQ(Verify(kDisplacementMarks), ETQS_No_Error);
  for (const char* name : {"result-1.qstr", "result-2.qstr", "result-3.qstr"}) Remove(name);
  EXPECT_EQ(Verify(kDisplacementMarks), ETQS_No_Error);
  for (const char* name : {"result-1.qdis", "result-2.qdis", "result-3.qdis"}) Remove(name);
  // Both sets of files are gone by now, so this passes only because an empty ModeFiles asks for
  // none.
  EXPECT_EQ(Verify(tqs::ModeFiles{}), ETQS_No_Error);
}

TEST_F(PreRead, ModeFilesCarryTheModeNumberWithoutLeadingZeros) {
  // Sets the number of modes directly, so CheckModeFiles can run without a results file.
  freq.set_NumSF(10);
  for (int n = 1; n <= 9; ++n) {
    dir.write("result-" + std::to_string(n) + ".qstr", "");
    dir.write("result-" + std::to_string(n) + ".qdis", "");
  }
  // Padded names for mode 10 that must not be accepted: the checks keep failing until result-10
  // itself exists.
  dir.write("result-010.qstr", "");
  dir.write("result-010.qdis", "");
  TQS_PreRead reader(&freq, &config);
  const std::string d = dir.str();
  EXPECT_EQ(reader.CheckModeFiles(d.c_str(), kStress), ETQS_Mode_Results_Error);
  EXPECT_EQ(reader.CheckModeFiles(d.c_str(), kDisplacementMarks), ETQS_Mode_Results_Error);
  dir.write("result-10.qstr", "");
  EXPECT_EQ(reader.CheckModeFiles(d.c_str(), kStress), ETQS_No_Error);
  // result-10.qstr is there by now and result-10.qdis is not, so each kind of file is judged on
  // its own.
  EXPECT_EQ(reader.CheckModeFiles(d.c_str(), kDisplacementMarks), ETQS_Mode_Results_Error);
  dir.write("result-10.qdis", "");
  EXPECT_EQ(reader.CheckModeFiles(d.c_str(), kDisplacementMarks), ETQS_No_Error);
}

TEST_F(PreRead, ResultsWithoutEquationsLineHaveNoModes) {
  WriteCompleteStressDirectory();
  // "Number of equation" lacks the final s and does not count as the equations line. Without that
  // line the separators and the mode line above it are not looked at either.
  dir.write("results.qslv", R"(----------------------
----------------------
 Mode 1 Freq 12.5
 Number of equation = 5
)");
  // With no modes read, no per-mode file is required, so the preflight passes without them.
  for (const char* name : {"result-1.qstr", "result-2.qstr", "result-3.qstr"}) Remove(name);
  EXPECT_EQ(Verify(), ETQS_No_Error);
  EXPECT_EQ(freq.get_NumSF(), 0);
  EXPECT_EQ(numEquations, -1);
  EXPECT_EQ(Frequencies(1), std::vector<double>{0});
  EXPECT_EQ(DiagnosticsFor(dir.file("results.qslv")),
            std::vector<std::string>{
                "0: the results file holds no mode: no line begins with 'Number of equations', "
                "and the mode table is looked for only after it; no part is judged, and the run "
                "reports no failed part"});
}

TEST_F(PreRead, EquationsLineSkipsItsFourthWordWhateverItIs) {
  // Number, of, equations and 12 are the first four words, so the count is the fifth, 34, although
  // a number already stands where the equals sign usually does.
  EXPECT_EQ(ReadResults(" Number of equations 12 34\n"), ETQS_No_Error);
  EXPECT_EQ(numEquations, 34);
  // Too few words leave the count as it was, so the 34 of the reading before remains.
  EXPECT_EQ(ReadResults("Number of equations\n"), ETQS_No_Error);
  EXPECT_EQ(numEquations, 34);
  // Both readings added findings for this file, among them those on the missing mode table, so
  // only the presence of this one is checked.
  EXPECT_THAT(
      DiagnosticsFor(dir.file("results.qslv")),
      ::testing::Contains("1: the equations line holds no number of equations as its fifth word"));
}

TEST_F(PreRead, OnlyAWordOfExactlyTwentyTwoHyphensSeparates) {
  const std::string prefix = "Number of equations = 8\n----------------------\n";
  // A shorter word, a longer one, one with a letter attached, and the right word in second place.
  // None of them counts, so only one separator is found and the mode line is not read.
  for (const char* second : {"---------------------", "-----------------------",
                             "----------------------x", "x ----------------------"}) {
    SCOPED_TRACE(second);
    ASSERT_EQ(ReadResults(prefix + second + "\n Mode 1 Freq 5\n"), ETQS_No_Error);
    EXPECT_EQ(freq.get_NumSF(), 0);
  }
  // Only the first word of the line is compared, so words after the hyphens do no harm.
  ASSERT_EQ(ReadResults(prefix + "---------------------- trailing words\n Mode 1 Freq 5\n"),
            ETQS_No_Error);
  EXPECT_EQ(freq.get_NumSF(), 1);
  EXPECT_EQ(Frequencies(1), std::vector<double>{5});
}

TEST_F(PreRead, UnreadableFrequencyLinesAreSkippedAndReported) {
  ASSERT_EQ(ReadResults(R"(Number of equations = 8
----------------------
----------------------
 Mode 1 Freq 10
 Mode x Freq 20
 Mode 2 Freq
 Mode 150 Freq 30
 Mode 0 Freq 40
 Mode 3 Freq 50
 Mode -2 Freq 60
 Mode 4 Freq nan
 Mode 5 Freq 1e999
 Mode 6 Freq 70
)"),
            ETQS_No_Error);
  // The number of modes is the number on the last readable line, 6, and not the three lines that
  // could be read.
  EXPECT_EQ(freq.get_NumSF(), 6);
  // Modes 2, 4 and 5 had lines that were skipped, so their entries keep the 0 they started with.
  // They still count among the six, which is why the last finding names them.
  EXPECT_EQ(Frequencies(6), (std::vector<double>{10, 0, 50, 0, 0, 70}));
  EXPECT_EQ(DiagnosticsFor(dir.file("results.qslv")),
            (std::vector<std::string>{
                "5: the mode number 'x' is not an integer; line skipped",
                "6: a frequency line needs a word, a mode number, a word and a frequency; line "
                "skipped",
                "7: mode number 150 is outside 1 to 149; line skipped",
                "8: mode number 0 is outside 1 to 149; line skipped",
                "10: mode number -2 is outside 1 to 149; line skipped",
                "11: the frequency 'nan' is not a finite number; line skipped",
                "12: the frequency '1e999' is not a finite number; line skipped",
                "0: modes 2, 4, 5 have no readable frequency line but are judged all the same, "
                "at 0 Hz"}));
}

TEST_F(PreRead, HighestModeNumberThatFitsIsKept) {
  ASSERT_EQ(ReadResults("Number of equations = 8\n----------------------\n"
                        "----------------------\n Mode 149 Freq 7.5\n"),
            ETQS_No_Error);
  // A single line is enough: the highest number names the count, so modes 1 to 148 count as well
  // without a line of their own.
  EXPECT_EQ(freq.get_NumSF(), 149);
  double all[TQS_MaxModes];
  freq.get_SFrequencies(all);
  EXPECT_EQ(all[149], 7.5);
}

TEST_F(PreRead, TooLongLineEndsTheResultsFile) {
  ASSERT_EQ(ReadResults("Number of equations = 8\n----------------------\n"
                        "----------------------\n Mode 1 Freq 10\n" +
                        std::string(512, 'x') + "\n Mode 2 Freq 20\n"),
            ETQS_No_Error);
  EXPECT_EQ(freq.get_NumSF(), 1);
  EXPECT_EQ(Frequencies(2), (std::vector<double>{10, 0}));
  EXPECT_EQ(DiagnosticsFor(dir.file("results.qslv")),
            std::vector<std::string>{
                "5: line longer than 511 characters; the rest of the file is not read"});
}

TEST_F(PreRead, RereadingOverwritesOnlyTheModesNamed) {
  ASSERT_EQ(ReadResults(kResults), ETQS_No_Error);
  ASSERT_EQ(ReadResults("Number of equations = 8\n----------------------\n"
                        "----------------------\n Mode 1 Freq 1\n Mode 2 Freq 2\n"),
            ETQS_No_Error);
  EXPECT_EQ(numEquations, 8);
  EXPECT_EQ(freq.get_NumSF(), 2);
  // The second table has two modes, but entry 3 keeps 47.25 from the first. An entry above
  // get_NumSF() may thus be left over from an earlier reading.
  EXPECT_EQ(Frequencies(3), (std::vector<double>{1, 2, 47.25}));
}

TEST_F(PreRead, ModeTableWithoutModesSaysWhy) {
  const std::string equations = "Number of equations = 8\n";
  const std::string separator = "----------------------\n";
  const struct {
    std::string content;
    std::string reason;
  } cases[] = {
      {equations + separator + " Mode 1 Freq 5\n",
       "fewer than two separator lines of 22 hyphens follow the equations line"},
      {equations + separator + separator + " Mode 1 Freq\n",
       "no readable frequency line follows the second separator line"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    diagnostics.clear();
    ASSERT_EQ(ReadResults(c.content), ETQS_No_Error);
    EXPECT_EQ(freq.get_NumSF(), 0);
    ASSERT_FALSE(diagnostics.empty());
    // In the second case the incomplete frequency line has a finding of its own first; the reason
    // for the empty table comes last.
    EXPECT_EQ(DiagnosticsFor(dir.file("results.qslv")).back(),
              "0: the results file holds no mode: " + c.reason +
                  "; no part is judged, and the run reports no failed part");
  }
}

TEST_F(PreRead, ModesOutOfOrderAndNegativeFrequenciesAreReported) {
  ASSERT_EQ(ReadResults("Number of equations = 8\n----------------------\n"
                        "----------------------\n Mode 1 Freq 10\n Mode 3 Freq -30\n"
                        " Mode 2 Freq 20\n"),
            ETQS_No_Error);
  EXPECT_EQ(freq.get_NumSF(), 2);
  EXPECT_EQ(DiagnosticsFor(dir.file("results.qslv")),
            (std::vector<std::string>{
                "5: the frequency -30 of mode 3 is negative, which no vibration mode has; the "
                "verdicts report it as read",
                "6: mode 2 follows mode 3: the modes must ascend, since the last frequency line "
                "decides how many modes are judged",
                "5: mode 3 is not judged: the last frequency line names mode 2, which sets the "
                "number of modes"}));
}

TEST_F(PreRead, FileCutInsideItsLastLineIsReported) {
  const std::string table =
      "Number of equations = 8\n----------------------\n----------------------\n Mode 1 Freq 10\n";
  // The cut line still reads as a whole frequency line. Its value is taken, but a 7 could be the
  // start of a longer number, so the finding names both the frequency and the mode.
  ASSERT_EQ(ReadResults(table + " Mode 2 Freq 7"), ETQS_No_Error);
  EXPECT_EQ(DiagnosticsFor(dir.file("results.qslv")),
            std::vector<std::string>{"5: the last line has no line end: the file may have been "
                                     "cut short, and the frequency 7 of mode 2 may be incomplete"});
  diagnostics.clear();
  // Cut inside the third word, the line has no frequency: it is skipped as incomplete, and the
  // missing line end is reported without a value.
  ASSERT_EQ(ReadResults(table + " Mode 2 Fr"), ETQS_No_Error);
  EXPECT_EQ(DiagnosticsFor(dir.file("results.qslv")),
            (std::vector<std::string>{
                "5: a frequency line needs a word, a mode number, a word and a frequency; line "
                "skipped",
                "5: the last line has no line end: the file may have been cut short"}));
  diagnostics.clear();
  // The same table with its line end gives no finding, so the two above come from the cut alone.
  ASSERT_EQ(ReadResults(table), ETQS_No_Error);
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(PreRead, MissingAnalysisDirectoryIsReportedBeforeItsFiles) {
  TQS_ProcessSettings process;
  // Points the run at a directory that was never made. The bounding-box files are the first input
  // looked for, hence their error code; the filter below keeps only the finding on the directory
  // itself.
  process.analysisDir = dir.file("absent");
  TQS_SetProcessSettings(process);
  EXPECT_EQ(Verify(), ETQS_BBox_Error);
  EXPECT_EQ(DiagnosticsFor(dir.file("absent")),
            std::vector<std::string>{"0: the analysis directory does not exist or is not a "
                                     "directory; the run stops at the first input it cannot find"});
}

TEST_F(PreRead, ResultsFileThatCannotBeOpenedIsAResultsError) {
  TQS_PreRead reader(&freq, &config);
  // Called directly, without the preflight that would have noticed the missing file first, so the
  // failure to open it has to give the code.
  EXPECT_EQ(reader.ReadResults(dir.file("absent.qslv").c_str(), numEquations), ETQS_Results_Error);
  EXPECT_EQ(numEquations, -1);
}

}  // namespace
