// The per-mode stress and displacement files.
#include "input/mode_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "analysis/stress/sma.h"
#include "analysis/transition/dma.h"
#include "analysis/transition/part_transition.h"
#include "analysis/transition/transition.h"
#include "geometry/component.h"
#include "geometry/point.h"
#include "input/input_fixture.h"
#include "input/pre_read.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"
#include "tqsolver/solver_config.h"

namespace {

class ModeReader : public tqs_test::InputFixture {
 protected:
  ~ModeReader() override { components.clearAndDestroy(); }

  TQSSolverConfig settings;
  TQS_Config config{1.6, &settings};
  TQS_Frequency freq;
  ZNS_Ordered components;
  TQS_ModeReader reader{&freq, &config};
};

// Two examined top-side parts, U1 under x, y in (0, 10) and U2 under (100, 110), each grown
// into its COE; nodes 11 and 12 lie under U1, node 21 under U2 and node 99 under neither.
class StressFiles : public ModeReader {
 protected:
  StressFiles() {
    dir.write("bbox.txt",
              "U1 F V 1 Top 2 (0,0,0) (10,0,0) (10,10,0) (0,10,0)\n"
              "U2 F V 1 Top 2 (100,0,0) (110,0,0) (110,10,0) (100,10,0)\n");
    TQS_PreRead preRead(&freq, &config);
    EXPECT_EQ(preRead.ReadBBoxData(components), ETQS_No_Error);
    sma.Prepare(components);
    for (TQS_Vertex node : {TQS_Vertex(11, 5, 5, 2), TQS_Vertex(12, 6, 6, 2),
                            TQS_Vertex(21, 105, 5, 2), TQS_Vertex(99, 50, 50, 2)}) {
      sma.ActOnNode(node);
    }
  }
  const TQS_SFStress& Record(unsigned part, int sfid) const {
    return sma.Parts().at(part)->GetSFStress(sfid);
  }
  ETQS_RetVal Read(int sfid, const std::string& content) {
    const std::string path = dir.write("result-" + std::to_string(sfid) + ".qstr", content);
    return reader.ReadStressFile(sfid, path.c_str(), &sma);
  }

  TQS_SMA sma{&freq, &config, &reader};
};

TEST_F(StressFiles, AssignedNodesCarryTheModeStresses) {
  ASSERT_EQ(Read(1, R"(12 1000 header looking like data
11 50
12 80 further fields

21 40
99 500
)"),
            ETQS_No_Error);
  EXPECT_EQ(Record(0, 1).MaxAST, 80);
  EXPECT_EQ(Record(0, 1).NodeID, 12);
  EXPECT_EQ(Record(0, 1).NormMaxAST, 1);
  EXPECT_EQ(Record(1, 1).MaxAST, 40);
  EXPECT_EQ(Record(1, 1).NodeID, 21);
  EXPECT_EQ(Record(1, 1).NormMaxAST, 0.5);
  // Node 99 belongs to no part, so its stress counts for nothing.
  EXPECT_EQ(freq.get_NOF(1), 80);
  EXPECT_EQ(freq.get_NOFID(1), 12);
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(StressFiles, NoPositiveStressLeavesTheModeWithoutMaximum) {
  ASSERT_EQ(Read(2, "header\n11 0\n12 -3\n21 -3\n"), ETQS_No_Error);
  EXPECT_EQ(Record(0, 2).MaxAST, 0);
  EXPECT_EQ(Record(1, 2).MaxAST, 0);
  EXPECT_EQ(freq.get_NOF(2), 0);
  EXPECT_EQ(freq.get_NOFID(2), 0);
}

TEST_F(StressFiles, UnreadableLinesAreSkippedAndReported) {
  const std::string path = dir.file("result-1.qstr");
  ASSERT_EQ(Read(1, "header\n11 50\n21\nnode 12 stress 90\n12 x\n21 7e1\n"), ETQS_No_Error);
  EXPECT_EQ(Record(0, 1).MaxAST, 50);
  EXPECT_EQ(Record(1, 1).MaxAST, 70);
  EXPECT_EQ(DiagnosticsFor(path),
            (std::vector<std::string>{"3: the line holds no node id and stress; line skipped",
                                      "4: the node id 'node' is not an integer; line skipped",
                                      "5: the stress 'x' is not a finite number; line skipped"}));
}

TEST_F(StressFiles, NegativeAndNonFiniteStressesAreToldApart) {
  const std::string path = dir.file("result-1.qstr");
  // Node 99 lies under no part: its stress plays no part in the verdicts.
  ASSERT_EQ(Read(1, "header\n99 -1\n11 50\n12 -5\n21 nan\n21 -7\n"), ETQS_No_Error);
  EXPECT_EQ(Record(0, 1).MaxAST, 50);
  EXPECT_EQ(DiagnosticsFor(path),
            (std::vector<std::string>{
                "5: the stress 'nan' is not a finite number; line skipped",
                "4: 2 lines of parts' nodes hold a negative stress, the first -5 on this line; a "
                "von Mises stress is never negative, so the file may hold another quantity, and a "
                "negative stress never makes a peak"}));
}

TEST_F(StressFiles, ARunSaysWhichAssignedNodesAModeFileLeavesOut) {
  freq.set_NumSF(2);
  dir.write("result-1.qstr", "header\n11 50\n12 60\n21 70\n99 80\n");
  dir.write("result-2.qstr", "header\n11 50\n99 80\n");
  ZNS_List failedParts;
  ASSERT_EQ(sma.Run(failedParts), ETQS_No_Error);
  failedParts.clearAndDestroy();
  EXPECT_TRUE(DiagnosticsFor(dir.file("result-1.qstr")).empty());
  EXPECT_EQ(DiagnosticsFor(dir.file("result-2.qstr")),
            std::vector<std::string>{
                "0: 2 of the 3 nodes assigned to examined parts have no line in this file (12, "
                "21); their parts are judged in mode 2 from their other nodes, and a part left "
                "without any has no stress in the mode"});
}

TEST_F(StressFiles, TooLongLineEndsTheStressFile) {
  ASSERT_EQ(Read(1, "header\n11 50\n12 60" + std::string(600, ' ') + "\n12 90\n"), ETQS_No_Error);
  EXPECT_EQ(Record(0, 1).MaxAST, 50);
  EXPECT_EQ(freq.get_NOF(1), 50);
  EXPECT_EQ(DiagnosticsFor(dir.file("result-1.qstr")),
            std::vector<std::string>{
                "3: line longer than 511 characters; the rest of the file is not read"});
}

TEST_F(StressFiles, FileThatCannotBeOpenedChangesNothing) {
  freq.set_NOF(1, 7, 3);
  EXPECT_EQ(reader.ReadStressFile(1, dir.file("result-1.qstr").c_str(), &sma),
            ETQS_Mode_File_Error);
  EXPECT_EQ(freq.get_NOF(1), 7);
  EXPECT_EQ(freq.get_NOFID(1), 3);
  EXPECT_EQ(Record(0, 1).MaxAST, 0);
}

TEST_F(StressFiles, EveryModeIsReadAndLoggedAndAMissingOneIsReported) {
  freq.set_NumSF(3);
  const std::string first = dir.write("result-1.qstr", "header\n11 50\n");
  const std::string third = dir.write("result-3.qstr", "header\n21 30\n");
  const std::string second = dir.file("result-2.qstr");
  std::vector<TQS_Progress> reports;
  TQS_SetProgressObserver([&](const TQS_Progress& p) { reports.push_back(p); });
  const auto logBefore = tqs_test::ReadFile(dir.file("solver.log"));

  reader.ReadStresses(&sma);

  TQS_SetProgressObserver({});
  EXPECT_EQ(Record(0, 1).MaxAST, 50);
  EXPECT_EQ(Record(1, 2).MaxAST, 0);
  EXPECT_EQ(Record(1, 3).MaxAST, 30);
  EXPECT_EQ(
      DiagnosticsFor(second),
      std::vector<std::string>{"0: the stress file cannot be opened; mode 2 has no stress data"});
  EXPECT_EQ(tqs_test::ReadFile(dir.file("solver.log")),
            logBefore + "Read stress data from :\n" + first + "\nRead stress data from :\n" +
                second + "\nRead stress data from :\n" + third + "\n");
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
  const auto logBefore = tqs_test::ReadFile(dir.file("solver.log"));
  reader.ReadStresses(&sma);
  EXPECT_EQ(tqs_test::ReadFile(dir.file("solver.log")),
            logBefore + "Read stress data from :\n" + path + "\n");
  EXPECT_EQ(Record(0, 1).MaxAST, 50);
}

// Displacement files read for their factors, with no component registered.
class DisplacementFiles : public ModeReader {
 protected:
  ETQS_RetVal Read(int sfid, const std::string& content) {
    const std::string path = dir.write(".d01", content);
    return reader.ReadDisplacementFile(sfid, path.c_str(), &dma);
  }
  double Factor(int sfid) const {
    double all[TQS_MaxModes];
    freq.get_SFNFactor(all);
    return all[sfid];
  }

  TQS_DMA dma{&components, &freq, &config, &reader};
};

TEST_F(DisplacementFiles, ScaleFactorIsTheLargestComponentOfTheFile) {
  ASSERT_EQ(Read(1, "7 0.1 -0.4 0.2\n8 0.3 0 0\n"), ETQS_No_Error);
  EXPECT_EQ(freq.get_ScaleFactor(1), 0.4);
  ASSERT_EQ(Read(2, "\n7 -0.1 0 0\n\n8 0.05 0.02 -0.09\n"), ETQS_No_Error);
  EXPECT_EQ(freq.get_ScaleFactor(2), 0.1);
  EXPECT_EQ(freq.get_ScaleFactor(1), 0.4);
}

TEST_F(DisplacementFiles, HeaderSetsTheFactorAndALaterOneReplacesIt) {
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
  diagnostics.clear();
  ASSERT_EQ(Read(1, "8 0.3 inf 0\n"), ETQS_No_Error);
  EXPECT_EQ(DiagnosticsFor(dir.file(".d01")),
            std::vector<std::string>{"1: the dy 'inf' is not a finite number; line skipped"});
}

TEST_F(DisplacementFiles, FileWithoutNodeLinesKeepsTheScaleFactor) {
  freq.set_ScaleFactor(1, 9);
  ASSERT_EQ(Read(1, "Displacements w w 1 2 3 2.5 w\n"), ETQS_No_Error);
  EXPECT_EQ(freq.get_ScaleFactor(1), 9);
}

TEST_F(DisplacementFiles, TooLongLineEndsTheDisplacementFile) {
  ASSERT_EQ(Read(1, "7 0.1 0 0\n" + std::string(512, '0') + "\n8 0.9 0 0\n"), ETQS_No_Error);
  EXPECT_EQ(freq.get_ScaleFactor(1), 0.1);
  EXPECT_EQ(DiagnosticsFor(dir.file(".d01")),
            std::vector<std::string>{
                "2: line longer than 511 characters; the rest of the file is not read"});
}

TEST_F(DisplacementFiles, EveryModeReadsItsTwoDigitFileAndAMissingOneIsReported) {
  freq.set_NumSF(10);
  freq.set_ScaleFactor(5, 42);
  for (int n = 1; n <= 10; ++n) {
    if (n == 5) continue;
    const std::string name = (n < 10 ? ".d0" : ".d") + std::to_string(n);
    dir.write(name, "1 " + std::to_string(n) + " 0 0\n");
  }
  dir.write(".d1", "1 99 0 0\n");

  reader.ReadDisplacements(&dma);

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
  EXPECT_EQ(reader.ReadDisplacementFile(1, dir.file(".d01").c_str(), &dma), ETQS_Mode_File_Error);
  EXPECT_EQ(freq.get_ScaleFactor(1), 3);
}

// The whole transition path: the traversal picks U1's six result vertices, and the run's
// displacement reading hands each of their lines, and only theirs, to U1.
TEST_F(ModeReader, DisplacementsReachTheResultVerticesOfTheirPart) {
  // The part sits round the origin, where the empty slots of the selection lie, so that the
  // three board nodes are all taken.
  dir.write("bbox.txt", "U1 F V 1 Top 2 (-5,-5,0) (5,-5,0) (5,5,0) (-5,5,0)\n");
  dir.write("bbox_simplified.txt", "");
  dir.write("results.qslv", "");
  dir.write("model.qmod",
            "6\nID X Y Z\n101 -3 -3 0\n102 3 -3 0\n103 0 3 0\n"
            "111 -2 -2 0.8\n112 2 -1 1.4\n113 0 2 2\n");
  dir.write(".d01",
            "Displacements mode shape 1 6 3 1 mm\n101 0 0 0.5\n102 0 0 0.5\n103 0 0 0.5\n"
            "999 0 0 -4\n111 0 0 0.25\n112 0 0 0.5\n113 0 0 1\n");
  // Mode 2's file lacks two of the result vertices.
  dir.write(".d02", "101 0 0 1\n103 0 0 1\n111 0 0 1\n112 0 0 1\n");
  const std::map<int, double> dz = {{101, 0.5},  {102, 0.5}, {103, 0.5},
                                    {111, 0.25}, {112, 0.5}, {113, 1}};
  TQS_PreRead preRead(&freq, &config);
  int numEquations = 0;
  ASSERT_EQ(preRead.Verify(numEquations), ETQS_No_Error);
  ASSERT_EQ(preRead.ReadBBoxData(components), ETQS_No_Error);
  TQS_DMA dma(&components, &freq, &config, &reader);
  ASSERT_EQ(preRead.ForEachNode(&TQS_DMA::ActOnNode), ETQS_No_Error);
  freq.set_NumSF(2);
  dma.Init();
  ZNS_List failedParts;
  ASSERT_EQ(dma.Run(failedParts), ETQS_No_Error);
  failedParts.clearAndDestroy();

  const tqs::PartTransition* u1 = dma.Parts().at(0).get();
  const TQS_Transition* mode1 = u1->FindTransition(1);
  ASSERT_NE(mode1, nullptr);
  ASSERT_NE(u1->FindTransition(2), nullptr);
  std::set<int> slots;
  for (int i = 0; i < 6; ++i) {
    const int id = u1->GetVert(i).GetID();
    SCOPED_TRACE(id);
    slots.insert(id);
    EXPECT_EQ(mode1->GetT(i).GetID(), id);
    ASSERT_TRUE(dz.count(id));
    EXPECT_EQ(mode1->GetT(i).GetZ(), dz.at(id));
  }
  EXPECT_EQ(slots.size(), 6u);
  EXPECT_EQ(freq.get_ScaleFactor(1), 4);
  EXPECT_TRUE(DiagnosticsFor(dir.file(".d01")).empty());
  EXPECT_EQ(DiagnosticsFor(dir.file(".d02")),
            std::vector<std::string>{
                "0: 2 of the 6 nodes that are result vertices of parts have no line in this file "
                "(102, 113); those vertices stay where they are in mode 2, so their parts' tilts "
                "in the mode are taken as if they did not move"});
}

}  // namespace
