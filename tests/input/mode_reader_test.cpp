// The per-mode stress and displacement files.
#include "input/mode_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "geometry/point.h"
#include "input/input_fixture.h"
#include "input/mode_records.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"
#include "tqsolver/solver_config.h"

namespace {

// Keeps what the reader hands on. Of the stresses it takes only those of the nodes it is told
// lie under examined parts, as the stress analysis does.
struct RecordingSink : tqs::StressRecordSink, tqs::DisplacementRecordSink {
  using Stress = std::tuple<int, int, double>;        // mode, node, stress
  using Displacement = std::tuple<int, int, double>;  // mode, node, dx

  bool TakeStress(int sfid, int nodeId, double stress) override {
    // The return value tells the reader whether the stress counts. A refused one stays out of the
    // mode's peak: in the first test node 99 brings 500 and the peak remains 80.
    if (!examined.contains(nodeId)) return false;
    stresses.emplace_back(sfid, nodeId, stress);
    return true;
  }
  // Both kinds of reading note their finished modes in the same list, which works because a test
  // reads only one kind into a sink.
  void EndStressMode(int sfid, const std::string& /*file*/) override { endedModes.push_back(sfid); }
  void TakeDisplacement(int sfid, const TQS_Vertex& d) override {
    displacements.emplace_back(sfid, d.GetID(), d.GetX());
  }
  void EndDisplacementMode(int sfid, const std::string& /*file*/) override {
    endedModes.push_back(sfid);
  }

  // Empty unless a test fills it, and then each stress is refused. Displacements are recorded
  // without consulting it.
  std::set<int> examined;
  std::vector<Stress> stresses;
  std::vector<int> endedModes;
  std::vector<Displacement> displacements;
};

using Stresses = std::vector<RecordingSink::Stress>;

class ModeReader : public tqs_test::InputFixture {
 protected:
  TQSSolverConfig settings;
  TQS_Config config{1.6, &settings};
  TQS_Frequency freq;
  // Has to be declared after freq and config, whose addresses it takes. Members are built in the
  // order of declaration and destroyed in reverse, so both outlive the reader.
  TQS_ModeReader reader{&freq, &config};
  RecordingSink sink;
};

// Nodes 11, 12 and 21 lie under examined parts, node 99 under none.
class StressFiles : public ModeReader {
 protected:
  // The sink belongs to the base class, so it can only be assigned in the body, not set in an
  // initialiser list.
  StressFiles() { sink.examined = {11, 12, 21}; }
  ETQS_RetVal Read(int sfid, const std::string& content) {
    // The name follows the mode, so a test can find the findings again by asking for the same file
    // name in the directory.
    const std::string path = dir.write("result-" + std::to_string(sfid) + ".qstr", content);
    return reader.ReadStressFile(sfid, path.c_str(), &sink);
  }
};

TEST_F(StressFiles, AssignedNodesCarryTheModeStresses) {
  // The first line is dropped whatever it holds. Were it read as data, node 12 would bring 1000
  // and the peak would not be 80. The empty line in the middle is passed over without a finding.
  ASSERT_EQ(Read(1, R"(12 1000 header looking like data
11 50
12 80 further fields

21 40
99 500
)"),
            ETQS_No_Error);
  EXPECT_EQ(sink.stresses, (Stresses{{1, 11, 50}, {1, 12, 80}, {1, 21, 40}}));
  // Node 99 belongs to no part, so its stress counts for nothing.
  EXPECT_EQ(freq.get_NOF(1), 80);
  EXPECT_EQ(freq.get_NOFID(1), 12);
  // The mode's peak is in the table before the analysis hears that the mode is over.
  EXPECT_EQ(sink.endedModes, std::vector<int>{1});
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(StressFiles, NoPositiveStressLeavesTheModeWithoutMaximum) {
  ASSERT_EQ(Read(2, "header\n11 0\n12 -3\n21 -3\n"), ETQS_No_Error);
  EXPECT_EQ(sink.stresses, (Stresses{{2, 11, 0}, {2, 12, -3}, {2, 21, -3}}));
  // A peak has to be above zero to be entered, so the stress 0 of node 11 does not count and both
  // the peak and its node stay 0. The sink is still given all three stresses.
  EXPECT_EQ(freq.get_NOF(2), 0);
  EXPECT_EQ(freq.get_NOFID(2), 0);
}

TEST_F(StressFiles, UnreadableLinesAreSkippedAndReported) {
  const std::string path = dir.file("result-1.qstr");
  ASSERT_EQ(Read(1, "header\n11 50\n21\nnode 12 stress 90\n12 x\n21 7e1\n"), ETQS_No_Error);
  EXPECT_EQ(sink.stresses, (Stresses{{1, 11, 50}, {1, 21, 70}}));
  EXPECT_EQ(DiagnosticsFor(path),
            (std::vector<std::string>{"3: the line holds no node id and stress; line skipped",
                                      "4: the node id 'node' is not an integer; line skipped",
                                      "5: the stress 'x' is not a finite number; line skipped"}));
}

TEST_F(StressFiles, NegativeAndNonFiniteStressesAreToldApart) {
  const std::string path = dir.file("result-1.qstr");
  // Node 99 lies under no part: its stress plays no part in the verdicts.
  ASSERT_EQ(Read(1, "header\n99 -1\n11 50\n12 -5\n21 nan\n21 -7\n"), ETQS_No_Error);
  EXPECT_EQ(sink.stresses, (Stresses{{1, 11, 50}, {1, 12, -5}, {1, 21, -7}}));
  EXPECT_EQ(DiagnosticsFor(path),
            (std::vector<std::string>{
                "5: the stress 'nan' is not a finite number; line skipped",
                "4: 2 lines of parts' nodes hold a negative stress, the first -5 on this line; a "
                "von Mises stress is never negative, so the file may hold another quantity, and a "
                "negative stress never makes a peak"}));
}

// A node given twice changes a verdict in silence: both lines are read as they stand, and the
// reader names them. Nodes no part uses (99) do not count.
TEST_F(StressFiles, NodesGivenTwiceAreNamedWithBothLines) {
  ASSERT_EQ(Read(1, "header\n11 50\n99 1\n12 40\n11 70\n99 2\n12 40\n"), ETQS_No_Error);
  EXPECT_EQ(sink.stresses, (Stresses{{1, 11, 50}, {1, 12, 40}, {1, 11, 70}, {1, 12, 40}}));
  EXPECT_EQ(DiagnosticsFor(dir.file("result-1.qstr")),
            std::vector<std::string>{
                "5: 2 lines give nodes that have a line of their own already (node 11 on lines 2 "
                "and 5, 12 on lines 4 and 7); every line is read, so a verdict may rest on either "
                "value"});
}

TEST_F(StressFiles, TooLongLineEndsTheStressFile) {
  // The overlong line begins with a readable 12 60, yet nothing of it is used: the peak stays 50.
  // The 90 on the line after it is not reached either.
  ASSERT_EQ(Read(1, "header\n11 50\n12 60" + std::string(600, ' ') + "\n12 90\n"), ETQS_No_Error);
  EXPECT_EQ(sink.stresses, (Stresses{{1, 11, 50}}));
  EXPECT_EQ(freq.get_NOF(1), 50);
  EXPECT_EQ(DiagnosticsFor(dir.file("result-1.qstr")),
            std::vector<std::string>{
                "3: line longer than 511 characters; the rest of the file is not read"});
}

TEST_F(StressFiles, FileThatCannotBeOpenedChangesNothing) {
  // The peak is set beforehand so that a reset would show. The reader may clear a mode's entry
  // only once its file is open.
  freq.set_NOF(1, 7, 3);
  EXPECT_EQ(reader.ReadStressFile(1, dir.file("result-1.qstr").c_str(), &sink),
            ETQS_Mode_File_Error);
  EXPECT_EQ(freq.get_NOF(1), 7);
  EXPECT_EQ(freq.get_NOFID(1), 3);
  EXPECT_TRUE(sink.stresses.empty());
  EXPECT_TRUE(sink.endedModes.empty());
}

TEST_F(StressFiles, EveryModeIsReadAndLoggedAndAMissingOneIsReported) {
  freq.set_NumSF(3);
  const std::string first = dir.write("result-1.qstr", "header\n11 50\n");
  const std::string third = dir.write("result-3.qstr", "header\n21 30\n");
  const std::string second = dir.file("result-2.qstr");
  std::vector<TQS_Progress> reports;
  // The observer is kept outside this test and holds a reference to the local vector, so it has to
  // be taken away again before the vector goes out of scope.
  TQS_SetProgressObserver([&](const TQS_Progress& p) { reports.push_back(p); });
  // The log may hold entries from the set-up, so the check compares what the reading adds to the
  // text found here.
  const auto logBefore = tqs_test::ReadFile(dir.file("solver.log"));

  // A missing mode does not fail the whole reading. Mode 2 is reported and left out of the
  // finished modes, and mode 3 is still read.
  EXPECT_EQ(reader.ReadStresses(&sink), ETQS_No_Error);

  TQS_SetProgressObserver({});
  EXPECT_EQ(sink.stresses, (Stresses{{1, 11, 50}, {3, 21, 30}}));
  EXPECT_EQ(sink.endedModes, (std::vector<int>{1, 3}));
  EXPECT_EQ(
      DiagnosticsFor(second),
      std::vector<std::string>{"0: the stress file cannot be opened; mode 2 has no stress data"});
  // The missing file has its entry too, so the log tells which files were tried, not which were
  // read.
  EXPECT_EQ(tqs_test::ReadFile(dir.file("solver.log")),
            logBefore + "Read stress data from :\n" + first + "\nRead stress data from :\n" +
                second + "\nRead stress data from :\n" + third + "\n");
  // The loop below indexes three reports, so any other number has to stop the test. The missing
  // mode counts as a step of the progress as well.
  ASSERT_EQ(reports.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(reports[k].stage, "reading mode");
    EXPECT_EQ(reports[k].done, k + 1);
    EXPECT_EQ(reports[k].total, 3);
  }
}

TEST_F(StressFiles, LoggerDestroyedSinceConstructionIsTakenAfresh) {
  freq.set_NumSF(1);
  const std::string path = dir.write("result-1.qstr", "header\n11 50\n");
  const TQSSolverConfig laterSettings;  // destroys the process logger after its entry
  // Taken after the second configuration has been built, so that whatever this adds to the log is
  // part of the text compared against. The reader was built earlier and must not hold on to the
  // logger of that time.
  const auto logBefore = tqs_test::ReadFile(dir.file("solver.log"));
  EXPECT_EQ(reader.ReadStresses(&sink), ETQS_No_Error);
  EXPECT_EQ(tqs_test::ReadFile(dir.file("solver.log")),
            logBefore + "Read stress data from :\n" + path + "\n");
  EXPECT_EQ(sink.stresses, (Stresses{{1, 11, 50}}));
}

// Displacement files: their factors, and every node line handed on.
class DisplacementFiles : public ModeReader {
 protected:
  ETQS_RetVal Read(int sfid, const std::string& content) {
    // The file is called .d01 whichever mode is read, so a second call replaces the first one's
    // content. The mode comes from the argument alone.
    const std::string path = dir.write(".d01", content);
    return reader.ReadDisplacementFile(sfid, path.c_str(), &sink);
  }
  double Factor(int sfid) const {
    // The table hands out its factors in one go, so the buffer needs room for TQS_MaxModes of
    // them. The mode number is the index, with nothing subtracted.
    double all[TQS_MaxModes];
    freq.get_SFNFactor(all);
    return all[sfid];
  }
};

TEST_F(DisplacementFiles, ScaleFactorIsTheLargestComponentOfTheFile) {
  // The largest component is taken by magnitude, so -0.4 gives 0.4. There is no header here, and
  // node 7 on the first line is still read; a stress file would lose that line.
  ASSERT_EQ(Read(1, "7 0.1 -0.4 0.2\n8 0.3 0 0\n"), ETQS_No_Error);
  EXPECT_EQ(freq.get_ScaleFactor(1), 0.4);
  EXPECT_EQ(sink.displacements,
            (std::vector<RecordingSink::Displacement>{{1, 7, 0.1}, {1, 8, 0.3}}));
  ASSERT_EQ(Read(2, "\n7 -0.1 0 0\n\n8 0.05 0.02 -0.09\n"), ETQS_No_Error);
  EXPECT_EQ(freq.get_ScaleFactor(2), 0.1);
  // Reading mode 2 must leave the entry of mode 1 alone.
  EXPECT_EQ(freq.get_ScaleFactor(1), 0.4);
}

TEST_F(DisplacementFiles, NodesGivenTwiceAreNamedWithBothLines) {
  std::string text = "Displacements w w 1 2 3 2.5 w\n";
  for (int node = 1; node <= 7; ++node) text += std::to_string(node) + " 0.1 0 0\n";
  for (int node = 1; node <= 7; ++node) text += std::to_string(node) + " 0.2 0 0\n";
  ASSERT_EQ(Read(1, text), ETQS_No_Error);
  EXPECT_EQ(sink.displacements.size(), 14u);
  EXPECT_EQ(DiagnosticsFor(dir.file(".d01")),
            std::vector<std::string>{
                "9: 7 lines give nodes that have a line of their own already (the first: node 1 "
                "on lines 2 and 9, 2 on lines 3 and 10, 3 on lines 4 and 11, 4 on lines 5 and 12, "
                "5 on lines 6 and 13); every line is read, so a verdict may rest on either value"});
}

TEST_F(DisplacementFiles, HeaderSetsTheFactorAndALaterOneReplacesIt) {
  // The factor is the seventh field, after three words and three integers. The node line has no
  // say in it: 0.1 goes into the scale factor instead.
  ASSERT_EQ(Read(1, "Displacements w w 1 2 3 2.5 w\n7 0.1 0 0\n"), ETQS_No_Error);
  EXPECT_EQ(Factor(1), 2.5);
  ASSERT_EQ(Read(1,
                 "Displacements w w 1 2 3 2.5 w\n7 0.1 0 0\nDisplacements_of x y 4 5 6 "
                 "3.75 z\n"),
            ETQS_No_Error);
  EXPECT_EQ(Factor(1), 3.75);
  EXPECT_EQ(freq.get_ScaleFactor(1), 0.1);
}

TEST_F(DisplacementFiles, UnreadableLinesAreSkippedAndReported) {
  ASSERT_EQ(Read(1, R"(Displacements w w 1 2 3 2.5 w
Displacements w w 1 2 3 9.5
Displacements of mode 1
7 0.1 0.2
node 8 0.9 0.9 0.9
8 0.3 0 0
)"),
            ETQS_No_Error);
  EXPECT_EQ(Factor(1), 2.5);
  EXPECT_EQ(freq.get_ScaleFactor(1), 0.3);
  const std::string header =
      "the header needs three words, three integers, a factor and a word; line skipped";
  const std::string node =
      "the line is neither a header nor a node id with three displacements; line skipped";
  EXPECT_EQ(DiagnosticsFor(dir.file(".d01")),
            (std::vector<std::string>{"2: " + header, "3: " + header, "4: " + node,
                                      "5: the node id 'node' is not an integer; line skipped"}));
  // The next reading uses the same path, so the four findings from above would otherwise be
  // compared again.
  diagnostics.clear();
  // One component that is not finite drops the whole line, although its dx of 0.3 could be read.
  ASSERT_EQ(Read(1, "8 0.3 inf 0\n"), ETQS_No_Error);
  EXPECT_EQ(DiagnosticsFor(dir.file(".d01")),
            std::vector<std::string>{"1: the dy 'inf' is not a finite number; line skipped"});
}

TEST_F(DisplacementFiles, FileWithoutNodeLinesKeepsTheScaleFactor) {
  // Set beforehand to tell a scale factor that is kept from one overwritten with zero, as the file
  // has no component to take a largest from.
  freq.set_ScaleFactor(1, 9);
  ASSERT_EQ(Read(1, "Displacements w w 1 2 3 2.5 w\n"), ETQS_No_Error);
  EXPECT_EQ(freq.get_ScaleFactor(1), 9);
}

TEST_F(DisplacementFiles, TooLongLineEndsTheDisplacementFile) {
  // With 512 characters this is the shortest line over the limit of 511. The 0.9 that follows
  // would show in the scale factor if the reading went on.
  ASSERT_EQ(Read(1, "7 0.1 0 0\n" + std::string(512, '0') + "\n8 0.9 0 0\n"), ETQS_No_Error);
  EXPECT_EQ(freq.get_ScaleFactor(1), 0.1);
  EXPECT_EQ(DiagnosticsFor(dir.file(".d01")),
            std::vector<std::string>{
                "2: line longer than 511 characters; the rest of the file is not read"});
}

TEST_F(DisplacementFiles, EveryModeReadsItsTwoDigitFileAndAMissingOneIsReported) {
  // Ten modes take the file names from a padded digit to two real ones, .d09 to .d10.
  freq.set_NumSF(10);
  freq.set_ScaleFactor(5, 42);
  for (int n = 1; n <= 10; ++n) {
    if (n == 5) continue;
    const std::string name = (n < 10 ? ".d0" : ".d") + std::to_string(n);
    // The displacement equals the mode number, so the scale factor found later tells which file a
    // mode was read from.
    dir.write(name, "1 " + std::to_string(n) + " 0 0\n");
  }
  // A decoy without the padding: if it were taken for mode 1, the scale factor would be 99 instead
  // of 1.
  dir.write(".d1", "1 99 0 0\n");

  EXPECT_EQ(reader.ReadDisplacements(&sink), ETQS_No_Error);

  for (int n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(freq.get_ScaleFactor(n), n == 5 ? 42 : n);
  }
  EXPECT_EQ(DiagnosticsFor(dir.file(".d05")),
            std::vector<std::string>{
                "0: the displacement file cannot be opened; mode 5 has no displacement data"});
}

TEST_F(DisplacementFiles, FileThatCannotBeOpenedIsAModeFileError) {
  freq.set_ScaleFactor(1, 3);
  // Asked for a single file, the reader returns the error to its caller. When it goes through the
  // modes itself, as in the test above, it reports the file and returns no error.
  EXPECT_EQ(reader.ReadDisplacementFile(1, dir.file(".d01").c_str(), &sink), ETQS_Mode_File_Error);
  EXPECT_EQ(freq.get_ScaleFactor(1), 3);
}

}  // namespace

namespace {

// What a reading hands on, in the order the caller's thread sees it: progress, findings and the
// records, one event a line.
struct EventLog : tqs::StressRecordSink, tqs::DisplacementRecordSink {
  explicit EventLog(bool withNodeList) : filtered(withNodeList) {}

  bool TakeStress(int sfid, int nodeId, double stress) override {
    // Refuses the same nodes that UsedNodes leaves out of its list. The two rules have to stay in
    // step, or the runs with and without the list would log different records.
    if (nodeId % 3 == 0) return false;
    events.push_back("stress " + std::to_string(sfid) + " " + std::to_string(nodeId) + " " +
                     std::to_string(stress));
    return true;
  }
  void EndStressMode(int sfid, const std::string& file) override {
    events.push_back("end " + std::to_string(sfid) + " " + file);
  }
  void TakeDisplacement(int sfid, const TQS_Vertex& d) override {
    if (d.GetID() % 3 == 0) return;
    events.push_back("displacement " + std::to_string(sfid) + " " + std::to_string(d.GetID()) +
                     " " + std::to_string(d.GetZ()));
  }
  void EndDisplacementMode(int sfid, const std::string& file) override {
    events.push_back("end " + std::to_string(sfid) + " " + file);
  }
  // Nodes 1 to 60 but the multiples of 3, which the sink passes over, or no list at all.
  std::optional<std::vector<int>> UsedNodes() const override {
    // No value means that the sink has no list to offer, which is not the same as an empty list,
    // one that names no nodes.
    if (!filtered) return std::nullopt;
    std::vector<int> ids;
    for (int id = 1; id <= 60; ++id) {
      if (id % 3 != 0) ids.push_back(id);
    }
    return ids;
  }

  bool filtered;
  std::vector<std::string> events;
};

}  // namespace

// Twelve modes whose files hold good lines, unreadable ones, negative stresses, headers, a line too
// long and a missing file: every number of reader threads, with or without the sink's node list,
// hands on the same records, findings and progress in the same order as reading on one thread.
TEST(ModeReaderThreads, EveryThreadCountHandsOnTheSameEventsInModeOrder) {
  tqs_test::TempDir dir;
  for (int sfid = 1; sfid <= 12; ++sfid) {
    if (sfid == 5) continue;  // missing
    std::string stresses = "ID STRESS\n";
    std::string displacements = "Displacements w w 1 2 3 " + std::to_string(sfid) + " w\n";
    for (int id = 1; id <= 60; ++id) {
      // The term (id * sfid) % 17 - 4 runs from -4 to 12, so each file mixes negative and positive
      // stresses: node 1 of mode 1 gets -3.5.
      stresses += std::to_string(id) + " " + std::to_string((id * sfid) % 17 - 4) + ".5\n";
      // The id is pasted in as decimals, so node 9 has -0.9 and node 10 only -0.10. The largest
      // component therefore sits in the middle of the file and not on its last line.
      displacements += std::to_string(id) + " 0.1 -0." + std::to_string(id) + " " +
                       std::to_string(sfid) + "e-3\n";
      // Mode 1 gets these two bad lines after nodes 1, 20, 39 and 58. As the place moves with the
      // mode, the findings of different modes cannot be mistaken for each other.
      if (id % 19 == sfid % 19) stresses += "x 12\n" + std::to_string(id) + " nan\n";
      // One header and one node line that do not read, placed after node 31 in mode 1 and after
      // node 42 in mode 12.
      if (id == 30 + sfid) displacements += "Displacements broken\n7 1 2\n";
    }
    if (sfid == 9) stresses += std::string(600, '7') + "\n70 1\n";
    dir.write("result-" + std::to_string(sfid) + ".qstr", stresses);
    dir.write(std::string(sfid < 10 ? ".d0" : ".d") + std::to_string(sfid), displacements);
  }

  auto read = [&](unsigned threads, bool filtered, bool stress) {
    TQS_ProcessSettings settings;
    settings.analysisDir = dir.str();
    // The thread count reaches the reader through the process settings, so these have to be in
    // place before it is built and used.
    settings.threads = threads;
    TQS_SetProcessSettings(settings);
    EventLog log(filtered);
    // Findings go into the same list as the records and the progress. A finding that came earlier
    // or later than on one thread would therefore break the comparison, not just a lost one.
    TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) {
      log.events.push_back("finding " + d.file + ":" + std::to_string(d.line) + ": " + d.message);
    });
    TQS_SetProgressObserver([&](const TQS_Progress& p) {
      log.events.push_back("progress " + p.stage + " " + std::to_string(p.done));
    });
    TQSSolverConfig solverSettings;
    TQS_Config config(1.6, &solverSettings);
    TQS_Frequency freq;
    freq.set_NumSF(12);
    TQS_ModeReader reader(&freq, &config);
    if (stress) {
      EXPECT_EQ(reader.ReadStresses(&log), ETQS_No_Error);
    } else {
      EXPECT_EQ(reader.ReadDisplacements(&log), ETQS_No_Error);
    }
    double factors[TQS_MaxModes];
    freq.get_SFNFactor(factors);
    // The peaks, their nodes and both factors of each mode are added at the end, so the runs are
    // also compared by the table they leave behind.
    for (int sfid = 1; sfid <= 12; ++sfid) {
      log.events.push_back("table " + std::to_string(freq.get_NOF(sfid)) + " " +
                           std::to_string(freq.get_NOFID(sfid)) + " " +
                           std::to_string(freq.get_ScaleFactor(sfid)) + " " +
                           std::to_string(factors[sfid]));
    }
    // Both callbacks refer to the local log and have to be removed before it is destroyed on
    // return.
    TQS_SetDiagnosticHandler({});
    TQS_SetProgressObserver({});
    return log.events;
  };
  for (const bool stress : {true, false}) {
    SCOPED_TRACE(stress ? "stress files" : "displacement files");
    const auto expected = read(1, false, stress);
    // Guards against comparing runs that logged next to nothing. Eleven files with 40 accepted
    // nodes each give 440 records alone, before findings and progress.
    ASSERT_GT(expected.size(), 400u);
    // The run on one thread without a list repeats the reference run, which shows that the log is
    // the same from one run to the next. The setting 0 has to give this log as well.
    for (const unsigned threads : {1u, 2u, 3u, 8u, 0u}) {
      for (const bool filtered : {false, true}) {
        SCOPED_TRACE("threads " + std::to_string(threads) + (filtered ? ", node list" : ""));
        EXPECT_EQ(read(threads, filtered, stress), expected);
      }
    }
  }
}
