// tqs run: usage errors, the file named for every failure code, and runs on the bundled example.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <tuple>

#include "support/test_files.h"
#include "tools/tqs/tqs_runner.h"

using tqs_test::RunTqs;
using tqs_test::TempDir;

namespace {

// A results file with `modes` modes at 100 Hz steps.
std::string ResultsFile(int modes) {
  // The header comes first, then one line per mode. With 0 modes the header stands alone, which
  // makes a results file that opens and reads but asks for no mode files.
  std::string text =
      "Modal analysis results\n"
      "Number of equations : 1234\n"
      "---------------------- eigenvalues\n"
      "MODE   FREQUENCY\n"
      "----------------------\n";
  for (int m = 1; m <= modes; ++m) {
    // Mode m is at m * 100 + 0.5 Hz, so mode 2 reads "200.5", the value that the JSON test looks
    // up again.
    text += "mode " + std::to_string(m) + " f " + std::to_string(m * 100) + ".5\n";
  }
  return text;
}

// A run opens both box files early and ends with status 2 without them. Files with a comment line
// and no parts let a test get past that point to the failure it is about.
void WriteBBoxFiles(const TempDir& dir) {
  dir.write("bbox.txt", "# no parts\n");
  dir.write("bbox_simplified.txt", "# no parts\n");
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

TEST(RunCommand, UsageErrorsExit64AndNameTheOption) {
  TempDir dir;
  const std::string d = dir.str();
  struct Case {
    std::vector<std::string> args;
    const char* named;
  };
  // Each row pairs a command line with the text that the message must contain. Besides plain bad
  // values there are a number too large for a double (1e999), a number with a unit behind it, and
  // pairs of options that exclude each other, such as --json with --csv. In such a pair just one
  // of the two has to be named.
  const Case cases[] = {
      {{"run"}, "DIR"},
      {{"run", d, "--epsilon", "abc"}, "--epsilon"},
      {{"run", d, "--epsilon", "0"}, "--epsilon"},
      {{"run", d, "--epsilon", "1e999"}, "--epsilon"},
      {{"run", d, "--board-thickness", "-1.6"}, "--board-thickness"},
      {{"run", d, "--board-thickness", "1.6mm"}, "--board-thickness"},
      {{"run", d, "--sensitivity", "4"}, "--sensitivity"},
      {{"run", d, "--tilt-plane", "four-node"}, "--tilt-plane"},
      {{"run", d, "--analysis", "modal"}, "--analysis"},
      {{"run", d, "--solver-value", "1.5"}, "--solver-value"},
      {{"run", d, "--analysis", "stress", "--solver-value", "2"}, "--analysis"},
      {{"run", d, "--json", "--csv"}, "--csv"},
      {{"run", d, "--bogus"}, "--bogus"},
      {{"run", d + "/no-such-dir"}, "no-such-dir"},
  };
  for (const Case& c : cases) {
    // The last argument tells the rows apart in a failure message, as it is the offending value or
    // option in nearly all of them.
    SCOPED_TRACE(c.args.back());
    const auto r = RunTqs(c.args);
    EXPECT_EQ(r.status, 64);
    EXPECT_TRUE(Contains(r.err, c.named)) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
  // Nothing was run, so nothing was written.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(RunCommand, MissingFilesAreNamedAndGiveTheSolverCode) {
  struct Case {
    const char* name;
    std::vector<const char*> files;  // of the directory, beside the two bounding-box files
    std::vector<std::string> options;
    int status;
    const char* named;
  };
  // The status tells which kind of file is missing: 5 for the results, 3 for the model, 6 for a
  // mode file. Each row supplies what is looked for earlier, so the named file is the first one
  // missed. The last two rows share the same files and differ in the solver value: 1 accepts
  // result-1.qdis and misses result-2.qdis, while 7 looks for .qstr files and misses the first of
  // them.
  const Case cases[] = {
      {"results", {}, {}, 5, "results.qslv"},
      {"model", {"results.qslv"}, {}, 3, "model.qmod"},
      {"stress mode file",
       {"results.qslv", "model.qmod", "result-1.qstr", "result-3.qstr"},
       {},
       6,
       "result-2.qstr"},
      {"displacement mode file",
       {"results.qslv", "model.qmod", "result-1.qstr", "result-2.qstr", "result-3.qstr"},
       {"--analysis", "transition"},
       6,
       "result-1.qdis"},
      {"solver value 1 is the transition analysis",
       {"results.qslv", "model.qmod", "result-1.qdis"},
       {"--solver-value", "1"},
       6,
       "result-2.qdis"},
      {"any other solver value is the stress analysis",
       {"results.qslv", "model.qmod", "result-1.qdis"},
       {"--solver-value", "7"},
       6,
       "result-1.qstr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteBBoxFiles(dir);
    for (const char* f : c.files) {
      // Only the results file needs content, since its three modes decide that mode files 1 to 3
      // are looked for. The others are empty: a missing mode file is reported before an empty
      // model file could matter.
      dir.write(f, std::string(f) == "results.qslv" ? ResultsFile(3) : "");
    }
    std::vector<std::string> args = {"run", dir.str(), "--quiet"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = RunTqs(args);
    EXPECT_EQ(r.status, c.status);
    // The full path is expected right after "tqs: error: ", so a message that gives just the bare
    // file name does not pass.
    EXPECT_TRUE(Contains(r.err, "tqs: error: " + dir.file(c.named) + ": ")) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

TEST(RunCommand, SaysWhichBoundingBoxFileCannotBeOpened) {
  TempDir dir;
  // With neither box file there, the message is about bbox.txt, which is opened first.
  auto r = RunTqs({"run", dir.str(), "--quiet"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(r.err, dir.file("bbox.txt") + ": cannot open the bounding-box file"))
      << r.err;

  // An empty file is enough here, because the test is about opening and not about content. The run
  // now gets as far as the simplified file.
  dir.write("bbox.txt", "");
  r = RunTqs({"run", dir.str(), "--quiet"});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(
      r.err, dir.file("bbox_simplified.txt") + ": cannot open the simplified bounding-box file"))
      << r.err;

  // bbox.txt exists by now, so a failure that names the other path shows that --bbox replaces the
  // default name and does not fall back to it.
  const std::string elsewhere = dir.file("parts/boxes.txt");
  r = RunTqs({"run", dir.str(), "--quiet", "--bbox", elsewhere});
  EXPECT_EQ(r.status, 2);
  EXPECT_TRUE(Contains(r.err, elsewhere + ": cannot open the bounding-box file")) << r.err;
}

TEST(RunCommand, NamesASummaryLogThatCannotBeOpened) {
  TempDir dir;
  WriteBBoxFiles(dir);
  // Zero modes and a model without nodes make a run that ends with status 0 when its outputs can
  // be written, as the test of the analysis options shows. The summary path in a directory that
  // does not exist is therefore the one cause of failure here.
  dir.write("results.qslv", ResultsFile(0));
  dir.write("model.qmod", "0\nnodes\n");
  const std::string summary = dir.file("missing-dir/summary.log");
  const auto r = RunTqs({"run", dir.str(), "--quiet", "--summary", summary});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.err, "tqs: error: " + summary + ": ")) << r.err;
}

TEST(RunCommand, JsonOfAFailedRunCarriesTheCodeAndNoVerdicts) {
  TempDir dir;
  WriteBBoxFiles(dir);
  dir.write("results.qslv", ResultsFile(2));
  // An earlier run's verdicts are no verdicts of this run.
  dir.write("FailedParts.txt", "Part: U7 3\nSF: 1 100.5 3\n\n\n");
  // The model file is left out on purpose, so the run stops with 3 after the results file has been
  // read.
  const auto r = RunTqs({"run", dir.str(), "--quiet", "--json"});
  EXPECT_EQ(r.status, 3);
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["rc"], 3);
  // The JSON must give an empty list although FailedParts.txt still holds U7 from before. Reading
  // that file back after a failed run would report old verdicts as new ones.
  EXPECT_EQ(doc["failed"], nlohmann::json::array());
  // The preflight had read the frequencies before it missed the model file.
  EXPECT_EQ(doc["frequencies"]["NumSF"], 2);
  // The array is indexed by mode number, so entry 2 is mode 2 at 200.5 Hz and not the third mode.
  EXPECT_EQ(doc["frequencies"]["SF"][2], 200.5);
}

TEST(RunCommand, ShowsProgressUnlessQuiet) {
  TempDir dir;
  WriteBBoxFiles(dir);
  // The run fails for want of a results file, which does not matter: the preflight line is printed
  // before that, and the status is left unchecked.
  auto r = RunTqs({"run", dir.str()});
  EXPECT_TRUE(Contains(r.err, "tqs: preflight\n")) << r.err;
  r = RunTqs({"run", dir.str(), "--quiet"});
  EXPECT_FALSE(Contains(r.err, "preflight")) << r.err;
}

TEST(RunCommand, UsesTheDefaultParametersFileOnlyWhenItExists) {
  TempDir dir;
  WriteBBoxFiles(dir);
  // The default name may be missing without a complaint, and the run must not create the file.
  RunTqs({"run", dir.str(), "--quiet"});
  EXPECT_FALSE(tqs_test::FileExists(dir.file("parameters.txt")));

  // The library rewrites a parameters file it was given in full, information block included.
  dir.write("parameters.txt", "CBAL = 5\n");
  // There is still no results file, so this run fails too. The check therefore also shows that the
  // parameters file is rewritten before the missing results end the run.
  RunTqs({"run", dir.str(), "--quiet"});
  EXPECT_NE(tqs_test::ReadFile(dir.file("parameters.txt")).find("#Start of znj parameters"),
            std::string::npos);
}

TEST(RunCommand, AParametersFileNamedOnTheCommandLineMustExist) {
  TempDir dir;
  // A missing file under the default name is ignored, but one that the user named is a usage
  // error; running on with the defaults would hide a mistyped path.
  const auto r = RunTqs({"run", dir.str(), "--params", dir.file("params.txt")});
  EXPECT_EQ(r.status, 64);
  EXPECT_NE(r.err.find("--params"), std::string::npos) << r.err;
}

namespace {

// A fresh copy of a bundled example: a run writes its logs into the analysis directory.
void CopyExample(const char* name, const TempDir& into) {
  // Takes the TempDir itself, so that the tests below need not pass its path.
  tqs_test::CopyExample(name, into.path());
}

// The verdicts of examples/tiny under the stress analysis, as its README derives them: U1 carries
// the peak of every mode (class 1, grade 3 each), U2 is at 0.98 in modes 1 and 2 (class 2), U3 at
// 0.96 and 0.975 in modes 2 and 3 (classes 3 and 2).
// The tiny example gives one node of a part a negative stress in every mode.
std::string TinyNegativeStressWarnings(const TempDir& dir) {
  std::string text;
  // One row per mode file, in the order in which the warnings appear. The tests compare the whole
  // of stderr, so a changed order fails them as much as a changed word. The line numbers and
  // stresses belong to the bundled files and must follow any edit of those.
  for (const auto& [file, line, stress] :
       {std::tuple{"result-1.qstr", "18", "-5"}, std::tuple{"result-2.qstr", "23", "-20"},
        std::tuple{"result-3.qstr", "6", "-3"}}) {
    text += std::string("tqs: warning: ") + dir.file(file) + ":" + line +
            ": 1 line of a part's node holds a negative stress, the first " + stress +
            " on this line; a von Mises stress is never negative, so the file may hold another "
            "quantity, and a negative stress never makes a peak\n";
  }
  return text;
}

// The tiny example's parts have three body nodes each, the lowest within twice the lowest height
// counted as the first element layer: U1's 114 (0.6) and 111 (0.8), U2's 211 (0.7) and 212 (1.1),
// U3's 311 (0.4 below the bottom face) and 312 (0.7). Every part's figure there lies within 10 %
// of a band: U1's share 1 in mode 2 at 114 (mode 1's 113 is at 2), U2's 0.98 in mode 1 at 212,
// U3's 0.975 in mode 3 at 311.
std::string TinyStressWarnings(const TempDir& dir) {
  // The negative-stress warnings come before those on the bands, so the text starts with them.
  std::string text = TinyNegativeStressWarnings(dir);
  for (const auto& [refdes, line, mode, share, limit, node, height] :
       {std::tuple{"U1", "2", "2", "1", "0.99", "114", "0.6"},
        std::tuple{"U2", "3", "1", "0.98", "0.99", "212", "1.1"},
        std::tuple{"U3", "4", "3", "0.975", "0.97", "311", "0.4"}}) {
    text += std::string("tqs: warning: ") + dir.file("bbox.txt") + ":" + line + ": " + refdes +
            "'s stress in mode " + mode + " (" + share + " of the mode's peak, within 10 % of " +
            "the band limit " + limit + ") is at node " + node + ", at height " + height +
            " above the board face, on the first element layer of its bonded interface, where "
            "the model's stress is singular and grows as the mesh is refined there: a finer mesh "
            "may move the part across the band; --stress-measure footprint-mean takes the "
            "footprint's mean stress instead, and tqs converge shows whether the verdict moves\n";
  }
  return text;
}

// Compared byte for byte, column padding included. A part's name and severity stand on its first
// row and are blank on the rows of its further modes. The severity of a part is not the worst of
// its modes: U3 has a medium mode and is still low.
constexpr const char* kTinyStressTable = R"(3 failed parts: 1 high, 1 medium, 1 low

Refdes  Severity  Mode  Frequency (Hz)  Mode severity
U1      high         1           152.3  high
                     2           287.9  high
                     3           410.6  high
U2      medium       1           152.3  medium
                     2           287.9  medium
U3      low          2           287.9  low
                     3           410.6  medium
)";

}  // namespace

TEST(RunCommand, BeforeASolveSaysToSolveTheBoardModel) {
  TempDir dir;
  WriteBBoxFiles(dir);
  // Both files are empty: that they are there is enough for the note. The status stays 5, the code
  // for missing results, and the note comes on top of the error.
  dir.write("board.geo", "");
  dir.write("board.inp", "");
  const auto r = RunTqs({"run", dir.str(), "--quiet"});
  EXPECT_EQ(r.status, 5);
  EXPECT_TRUE(Contains(r.err, "tqs: note: " + dir.str() +
                                  " holds a board model but no solved analysis; run tqs solve " +
                                  dir.str() + " first\n"))
      << r.err;
}

// The tiny example with `from` replaced by `to` in one of its files.
void Edit(const TempDir& dir, const char* name, const std::string& from, const std::string& to) {
  std::string text = tqs_test::ReadFile(dir.file(name));
  // Without this check a changed example would leave the file as it was, and the test would go on
  // with the wrong input unnoticed. A fatal failure here leaves this helper but not the test that
  // called it.
  ASSERT_NE(text.find(from), std::string::npos) << from;
  // Replaces the first occurrence only, so the text to find should be long enough to be unique in
  // the file.
  text.replace(text.find(from), from.size(), to);
  dir.write(name, text);
}

TEST(RunCommand, TakesTheBoardThicknessOfTheBoardLineAndWarnsOfAnotherOne) {
  TempDir dir;
  CopyExample("tiny", dir);
  // The board line is changed from 1.6 to 1.2, so that a run that takes 1.6 from anywhere else
  // shows up in the report.
  Edit(dir, "bbox_simplified.txt", "0 0 100 40 1.6 -", "0 0 100 40 1.2 -");
  const std::string simplified = dir.file("bbox_simplified.txt");
  // The report goes to a directory of its own, apart from the files of the run.
  TempDir out;
  auto r = RunTqs({"run", dir.str(), "--quiet", "--report", out.file("r.html")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(Contains(r.err, "--board-thickness")) << r.err;
  EXPECT_TRUE(Contains(tqs_test::ReadFile(out.file("r.html")),
                       "<tr><td>Board thickness</td><td></td><td>1.2</td><td></td><td>" +
                           simplified + ":2 (the board line)</td></tr>"));
  // The option and the board line now disagree. The bottom face lies at minus the thickness, so
  // the parts were placed for z = -1.2 while the run looks at -1.6, and the warning has to give
  // both.
  r = RunTqs({"run", dir.str(), "--quiet", "--board-thickness", "1.6"});
  EXPECT_TRUE(Contains(r.err,
                       "tqs: warning: --board-thickness 1.6 differs from the thickness 1.2 "
                       "of the board line at " +
                           simplified +
                           ":2, for which the parts were placed (bottom parts at z = "
                           "-1.2); the run looks for the bottom face at z = -1.6\n"))
      << r.err;
  // 1.20 and 1.2 are the same number, so there must be no warning: the values are compared and not
  // their spelling.
  r = RunTqs({"run", dir.str(), "--quiet", "--board-thickness", "1.20"});
  EXPECT_FALSE(Contains(r.err, "--board-thickness")) << r.err;
}

TEST(RunCommand, WarnsOfAFirstModeOutsideTheFrequenciesOfBoards) {
  // One first mode on each side of the accepted range: 0.16 Hz is below 1 Hz, and 24737 Hz is
  // above 20 kHz. The example's own first mode, 152.3 Hz, lies inside it.
  const struct {
    const char* modes;
    const char* first;
  } cases[] = {{"Mode 1 Freq 0.16\nMode 2 Freq 0.3\nMode 3 Freq 0.41", "0.16"},
               {"Mode 1 Freq 24737\nMode 2 Freq 28790\nMode 3 Freq 41060", "24737"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    TempDir dir;
    CopyExample("tiny", dir);
    Edit(dir, "results.qslv", "Mode 1 Freq 152.3\nMode 2 Freq 287.9\nMode 3 Freq 410.6", c.modes);
    const auto r = RunTqs({"run", dir.str(), "--quiet"});
    // The frequencies bring a warning and no failure, so the run still ends with 0.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(Contains(r.err, "tqs: warning: " + dir.file("results.qslv") +
                                    ": the first mode is at " + c.first +
                                    " Hz, outside the 1 Hz to 20 kHz of a board's modes; the "
                                    "model is probably in other units than mm, t/mm³ and MPa (a "
                                    "density in kg/m³, a modulus in Pa), and every verdict is of "
                                    "that model\n"))
        << r.err;
  }
}

TEST(RunCommand, StressRunOnTheTinyExample) {
  TempDir dir;
  CopyExample("tiny", dir);
  auto r = RunTqs({"run", dir.str(), "--quiet"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kTinyStressTable);
  // Equality, not a search: any further warning fails the test, and so does a missing one.
  EXPECT_EQ(r.err, TinyStressWarnings(dir));

  // The run left its verdicts in the failed-parts file, and show reads them back.
  r = RunTqs({"show", dir.str()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kTinyStressTable);

  // A second run replaces the failed-parts file of the first.
  r = RunTqs({"run", dir.str(), "--quiet"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, TinyStressWarnings(dir));
}

TEST(RunCommand, JsonOfTheTinyExampleCarriesThePeakStresses) {
  TempDir dir;
  CopyExample("tiny", dir);
  const auto r = RunTqs({"run", dir.str(), "--quiet", "--json"});
  ASSERT_EQ(r.status, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["rc"], 0);
  ASSERT_EQ(doc["failed"].size(), 3u);
  EXPECT_EQ(doc["failed"][0]["refdes"], "U1");
  EXPECT_EQ(doc["failed"][0]["modes"].size(), 3u);
  const auto& f = doc["frequencies"];
  EXPECT_EQ(f["NumSF"], 3);
  EXPECT_EQ(f["SF"][1], 152.3);
  EXPECT_EQ(f["SF"][3], 410.6);
  // The peak of each mode and the node that carries it, by mode number from 1. All three nodes
  // belong to U1. They are what the shares are taken of: U2's 0.98 in mode 1 stands for a stress
  // of 98 against this 100.
  EXPECT_EQ(f["NOF"][1], 100.0);
  EXPECT_EQ(f["NOFID"][1], 113);
  EXPECT_EQ(f["NOF"][2], 200.0);
  EXPECT_EQ(f["NOFID"][2], 114);
  EXPECT_EQ(f["NOFID"][3], 111);
}

TEST(RunCommand, AMapThatCannotBeWrittenFailsTheCommandButKeepsTheVerdicts) {
  TempDir dir;
  CopyExample("tiny", dir);
  const std::string map = dir.file("no-such-dir/board.svg");
  const auto r = RunTqs({"run", dir.str(), "--quiet", "--map", map});
  // The map is drawn after the verdicts are known. The table must still be printed in full, and
  // the status alone tells a script that one output is missing.
  EXPECT_EQ(r.status, 73);
  EXPECT_EQ(r.out, kTinyStressTable);
  EXPECT_NE(r.err.find(map), std::string::npos) << r.err;
  // The missing directory is not created for the map either.
  EXPECT_FALSE(tqs_test::FileExists(map));
}

TEST(RunCommand, AFailedPartsFileThatCannotBeWrittenFailsTheRun) {
  TempDir dir;
  CopyExample("tiny", dir);
  const std::string failedParts = dir.file("no-such-dir/FailedParts.txt");
  const auto r = RunTqs({"run", dir.str(), "--quiet", "--failed-parts", failedParts});
  // Unlike a summary log that cannot be opened, which gives 1, this ends with 73, and the table is
  // still printed, so the verdicts are not lost with the file.
  EXPECT_EQ(r.status, 73);
  EXPECT_EQ(r.out, kTinyStressTable);
  // The order is part of the check: first the warnings of the analysis, then the reason for the
  // failed file, and last the line that sums up the outputs not written. The file is built as a
  // temporary one beside its target, so the reason given is that of creating the temporary file.
  EXPECT_EQ(r.err, TinyStressWarnings(dir) + "tqs: error: " + failedParts +
                       ": not written: cannot create a temporary file beside it: No such file or "
                       "directory; nothing there is replaced\n"
                       "tqs: error: an output was not written completely: " +
                       failedParts + "\n");
}

TEST(RunCommand, DrawsTheBoardMapAfterTheRun) {
  TempDir dir;
  CopyExample("tiny", dir);
  const std::string map = dir.file("board.svg");
  const auto r = RunTqs({"run", dir.str(), "--quiet", "--map", map});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kTinyStressTable);
  // Looks for the root element and one part's name only, so that the drawing may change without
  // breaking this test.
  const std::string svg = tqs_test::ReadFile(map);
  EXPECT_NE(svg.find("<svg"), std::string::npos);
  EXPECT_NE(svg.find("U1"), std::string::npos);
}

TEST(RunCommand, TheAnalysisOptionsChooseWhichAnalysisRuns) {
  struct Case {
    std::vector<std::string> options;
    const char* partDataLog;
  };
  // Solver value 1 chooses the transition analysis, and 0 and -3 the stress analysis, which is
  // also the default. The part-data log that a run leaves behind shows which analysis ran.
  const Case cases[] = {
      {{}, "ZN_SMA_PartData.log"},
      {{"--analysis", "stress"}, "ZN_SMA_PartData.log"},
      {{"--analysis", "transition"}, "ZN_DMA_PartData.log"},
      {{"--solver-value", "1"}, "ZN_DMA_PartData.log"},
      {{"--solver-value", "0"}, "ZN_SMA_PartData.log"},
      {{"--solver-value", "-3"}, "ZN_SMA_PartData.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.empty() ? "default" : c.options.back());
    // A new directory for each case, as a log left by the case before would upset the check that
    // the other analysis wrote none.
    TempDir dir;
    WriteBBoxFiles(dir);
    // No modes and no nodes: the run needs no mode files and ends well without failed parts,
    // whichever analysis is chosen.
    dir.write("results.qslv", ResultsFile(0));
    dir.write("model.qmod", "0\nnodes\n");
    std::vector<std::string> args = {"run", dir.str(), "--quiet"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto r = RunTqs(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "No failed parts.\n");
    EXPECT_TRUE(tqs_test::FileExists(dir.file(c.partDataLog)));
    // Made a std::string first, since comparing two char pointers would compare addresses and not
    // text.
    const bool stress = std::string(c.partDataLog) == "ZN_SMA_PartData.log";
    EXPECT_FALSE(
        tqs_test::FileExists(dir.file(stress ? "ZN_DMA_PartData.log" : "ZN_SMA_PartData.log")));
  }
}

TEST(RunCommand, TiltPlaneFitAnswersTheIllConditionedPlaneWarning) {
  TempDir dir;
  CopyExample("board-tet/analysis", dir);
  const std::string warning =
      "J1's body plane (phase 2, nodes 1450, 1451, 1452) is ill-conditioned";
  // The default method is run first, to show that this example does raise the warning and that the
  // warning names the option that answers it. Without this run, the missing warning after the
  // second one would prove nothing.
  auto r = RunTqs({"run", dir.str(), "--quiet", "--analysis", "transition"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(Contains(r.err, warning)) << r.err;
  EXPECT_TRUE(Contains(r.err, "--tilt-plane fit")) << r.err;
  r = RunTqs({"run", dir.str(), "--quiet", "--analysis", "transition", "--tilt-plane", "fit"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The chosen method stands above the result even when no part failed.
  EXPECT_EQ(r.out, "Method: tilt_plane fit\nNo failed parts.\n");
  EXPECT_FALSE(Contains(r.err, "ill-conditioned")) << r.err;
}

// A method other than the standard analysis is named in the summary log, the JSON and the table
// of the run and of tqs show; the standard one nowhere, so that its outputs stay as they were.
TEST(RunCommand, NamesAChosenMethodEverywhereAndTheStandardOneNowhere) {
  struct Case {
    std::vector<std::string> options;
    std::string json, summary, table;
  };
  // Each row holds what the JSON, the summary log and the table must say. Empty strings mark the
  // rows where the option belongs to the analysis that does not run, so that no method may be
  // named.
  const Case cases[] = {
      {{"--analysis", "transition", "--tilt-plane", "fit"},
       R"("method":{"tilt_plane":"fit"})",
       "   Tilt planes - tilt-plane:\n     fit\n",
       "Method: tilt_plane fit\n"},
      {{"--analysis", "stress", "--stress-measure", "footprint-mean"},
       R"("method":{"stress_measure":"footprint-mean"})",
       "   Stress measure - stress-measure:\n     footprint-mean\n",
       "Method: stress_measure footprint-mean\n"},
      {{"--analysis", "stress", "--node-owner", "mesh"},
       R"("method":{"node_owner":"mesh"})",
       "   Node owner - node-owner:\n     mesh\n",
       "Method: node_owner mesh\n"},
      // A setting of the other analysis is no method of this run.
      {{"--analysis", "transition", "--stress-measure", "footprint-mean"}, "", "", ""},
      {{"--analysis", "stress", "--tilt-plane", "fit"}, "", "", ""},
  };
  for (const Case& c : cases) {
    // The two option values, the analysis and the method, name the case; this relies on each row
    // having exactly four options.
    SCOPED_TRACE(c.options[1] + " " + c.options[3]);
    TempDir dir;
    CopyExample("tiny", dir);
    // Needed for --node-owner mesh, which is a usage error without this file. The header line
    // alone is enough for the run to be accepted, and the other cases get the file as well.
    dir.write("node_parts.txt", "node part\n");
    std::vector<std::string> args = {"run", dir.str(), "--quiet", "--json"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const auto run = RunTqs(args);
    ASSERT_EQ(run.status, 0) << run.err;
    // show is not told the method, so it has to find it in what the run left in the directory.
    const auto show = RunTqs({"show", dir.str(), "--json"});
    const auto table = RunTqs({"show", dir.str()});
    const std::string summary = tqs_test::ReadFile(dir.file("summary.log"));
    if (c.json.empty()) {
      for (const auto* out : {&run.out, &show.out}) EXPECT_FALSE(Contains(*out, "method")) << *out;
      EXPECT_FALSE(Contains(summary, "Tilt planes") || Contains(summary, "Stress measure"));
      EXPECT_FALSE(Contains(table.out, "Method:")) << table.out;
      continue;
    }
    // Compared as text and not parsed, because the place counts too: the method comes directly
    // after the code, before all other keys.
    EXPECT_TRUE(run.out.starts_with(R"({"rc":0,)" + c.json + ",")) << run.out;
    EXPECT_TRUE(show.out.starts_with(R"({"rc":0,)" + c.json + ",")) << show.out;
    EXPECT_TRUE(Contains(summary, c.summary)) << summary;
    EXPECT_TRUE(table.out.starts_with(c.table)) << table.out;
  }
}

TEST(RunCommand, NodeOwnerMeshWithoutTheNodePartsFileIsAUsageError) {
  TempDir dir;
  CopyExample("tiny", dir);
  // The tiny example comes without node_parts.txt, so nothing needs to be removed first.
  const auto r = RunTqs({"run", dir.str(), "--quiet", "--node-owner", "mesh"});
  EXPECT_EQ(r.status, 64);
  EXPECT_TRUE(Contains(r.err, "node_parts.txt is missing")) << r.err;
  EXPECT_TRUE(Contains(r.err, "tqs solve writes it")) << r.err;
  // The refusal comes before the run starts: neither the verdicts nor the summary log may have
  // been written.
  EXPECT_FALSE(tqs_test::FileExists(dir.file("FailedParts.txt")));
  EXPECT_FALSE(tqs_test::FileExists(dir.file("summary.log")));
}

TEST(RunCommand, TracesTheTransitionChecksOfTheChosenPart) {
  TempDir dir;
  CopyExample("tiny", dir);
  const auto r = RunTqs({"run", dir.str(), "--quiet", "--analysis", "transition", "--trace", "U2"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Without --trace-file the trace goes to this name in the analysis directory.
  const std::string trace = tqs_test::ReadFile(dir.file("transition_trace.log"));
  EXPECT_TRUE(Contains(trace, "in DMA_Phase1:\n Vertexs of U2\n")) << trace;
  // A trace of all parts would also contain U2, so the absence of U1 is what shows that the choice
  // was kept to.
  EXPECT_FALSE(Contains(trace, "Vertexs of U1")) << trace;

  const std::string elsewhere = dir.file("u1.trace");
  RunTqs({"run", dir.str(), "--quiet", "--analysis", "transition", "--trace", "U1", "--trace-file",
          elsewhere});
  EXPECT_TRUE(Contains(tqs_test::ReadFile(elsewhere), "Vertexs of U1"));

  // A trace file without a part to trace is a usage error, and the message has to name the option
  // that is missing.
  const auto bad = RunTqs({"run", dir.str(), "--trace-file", elsewhere});
  EXPECT_EQ(bad.status, 64);
  EXPECT_TRUE(Contains(bad.err, "--trace")) << bad.err;
}

// The example board read with one thread and with several: the same table, the same warnings
// (in the same order) and every file the run writes the same, byte for byte. The logs hold no
// time, so the whole directories must match but for their own paths.
TEST(RunCommand, EveryNumberOfThreadsWritesTheSameFiles) {
  for (const char* analysis : {"stress", "transition"}) {
    SCOPED_TRACE(analysis);
    // Two copies of the same example, since both runs write into their directory and the second
    // would overwrite the files of the first.
    TempDir one;
    TempDir many;
    CopyExample("board/analysis", one);
    CopyExample("board/analysis", many);
    const auto a = RunTqs({"run", one.str(), "--quiet", "--analysis", analysis, "--threads", "1"});
    const auto b = RunTqs({"run", many.str(), "--quiet", "--analysis", analysis, "--threads", "5"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(b.status, a.status);
    EXPECT_EQ(b.out, a.out);
    std::string expectedErr = a.err;
    // Puts the second directory's path in place of the first's, so that the warnings can be
    // compared as a whole. The search goes on behind the inserted path; starting again at the same
    // place could find a match inside it.
    for (std::size_t at = 0; (at = expectedErr.find(one.str(), at)) != std::string::npos;) {
      expectedErr.replace(at, one.str().size(), many.str());
      at += many.str().size();
    }
    EXPECT_EQ(b.err, expectedErr);
    // Walks the directory of the single-thread run after both runs, so inputs and outputs alike
    // are compared with the file of the same name in the other.
    for (const auto& entry : std::filesystem::directory_iterator(one.path())) {
      const std::string name = entry.path().filename().string();
      if (name == "solver.log" || name == "summary.log") continue;  // they name the directory
      SCOPED_TRACE(name);
      EXPECT_EQ(tqs_test::ReadFile(many.file(name)), tqs_test::ReadFile(one.file(name)));
    }
  }
}
