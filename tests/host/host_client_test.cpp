// Drives the library the way a host program does: through the exported classes only.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "tqsolver/tqsolver.h"

namespace {

// A host's analysis directory, made the process's before anything is constructed.
class Host : public ::testing::Test {
 protected:
  // The member dir is initialised before this body runs, so its path already exists here. The
  // settings hold for the whole process, and each test replaces them with its own directory before
  // it builds a solver.
  Host() {
    TQS_ProcessSettings s;
    s.analysisDir = dir.str();
    TQS_SetProcessSettings(s);
  }

  // Verdict records are the host's to delete once it is done with them, after the solver.
  static void DeleteAll(ZNS_List& parts) {
    // The iterator returns null after the last entry, which ends the loop. The list holds plain
    // pointers and does not delete what they point to, so the objects go first and clear then
    // drops the dangling pointers.
    ZNS_List_Iterator it(parts);
    it.reset();
    while (ZNS_Obj* o = it()) delete o;
    parts.clear();
  }

  tqs_test::TempDir dir;
};

}  // namespace

TEST(HostClient, CollectionsWorkWithoutLibrarySymbols) {
  ZNS_List list;
  ZNS_Obj a;
  // The list stores the address of an object on the stack and must not try to delete it.
  list.insert(&a);
  ZNS_List_Iterator it(list);
  // Each walk begins with reset; after that every call moves one entry on, and the null after the
  // last one marks the end.
  it.reset();
  EXPECT_EQ(it(), &a);
  EXPECT_EQ(it(), nullptr);
}

// The library's comparisons read the tolerance where the exported static keeps it, so a host
// that writes TQS_Solver2::epsilon directly changes them.
TEST(HostClient, EpsilonWrittenByTheHostGovernsTheComparisons) {
  EXPECT_EQ(TQS_Solver2::epsilon, 0.0001);
  EXPECT_FALSE(TQS_Solver2::IsEqual(0.0, 0.4));
  // The gap of 0.4 is below 0.5 but not below 0.0001. The static is shared by the process, so the
  // default has to be restored before the test ends, or later comparisons would use 0.5.
  TQS_Solver2::epsilon = 0.5;
  EXPECT_TRUE(TQS_Solver2::IsEqual(0.0, 0.4));
  TQS_Solver2::epsilon = 0.0001;
  EXPECT_FALSE(TQS_Solver2::IsEqual(0.0, 0.4));
}

TEST_F(Host, FillsASettingsRecord) {
  TQSSolverConfig settings;
  EXPECT_EQ(settings.get_SolverEpsilon(), 0.0001);
  EXPECT_EQ(settings.get_SolverValue(), ETQ_Stress);
  EXPECT_EQ(settings.get_Solver_Sens(), ETQ_Sensitivity_Mid);
  TQSSolverConfig other;
  other.set_SolverEpsilon(0.001);
  other.set_SolverValue(ETQ_Transition);
  other.set_Solver_Sens(ETQ_Sensitivity_High);
  // All three values were changed from their defaults in other, so a field left out of the
  // assignment would still show its default below.
  settings = other;
  EXPECT_EQ(settings.get_SolverEpsilon(), 0.001);
  EXPECT_EQ(settings.get_SolverValue(), ETQ_Transition);
  EXPECT_EQ(settings.get_Solver_Sens(), ETQ_Sensitivity_High);
  std::ostringstream block;
  settings.WriteIntostrm(block);
  EXPECT_NE(block.str().find("SolverEpsilon 0.001\n"), std::string::npos);
  // The block holds the enumerator as its number, so ETQ_Transition appears as 1.
  EXPECT_NE(block.str().find("SolverValue 1\n"), std::string::npos);
}

TEST_F(Host, QueriesAnEarlierRunsVerdictsWithoutCalculating) {
  // The solver's constructor reads this file, so it must be written first. The last number of a
  // line is the verdict: 3 comes back as ETQS_Failure and 1 as ETQS_LS_Failure. R1 has no record
  // and counts as not failed.
  dir.write("FailedParts.txt", "Part: U7 3\nSF: 2 87.5 3\nSF: 5 412 2\n\n\nPart: C1 1\n\n\n");
  TQSSolverConfig settings;
  ZNS_List parts;
  {
    TQS_Solver2 solver(1.6, &settings);
    EXPECT_EQ(solver.GetFailedStatus("C1"), ETQS_LS_Failure);
    EXPECT_EQ(solver.GetFailedStatus("R1"), ETQS_No_Failure);
    TQS_FailedPart* u7 = nullptr;
    // This overload also hands out the record through its second argument, so both checks must
    // stop the test before u7 is used.
    ASSERT_EQ(solver.GetFailedStatus("U7", u7), ETQS_Failure);
    ASSERT_NE(u7, nullptr);
    ZNS_List modes;
    u7->GetDetails(modes);
    ZNS_List_Iterator it(modes);
    it.reset();
    auto* first = static_cast<TQS_FailedPartSF*>(it());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetSFID(), 2);
    EXPECT_EQ(first->GetSFrequency(), 87.5);
    EXPECT_EQ(first->GetSevirity(), ETQS_Failure);
    // GetParts passes on pointers to the records, not copies. The inner scope then destroys the
    // solver, and the reads after it show that the records are not deleted with it.
    solver.GetParts(parts);
    // No calculation has run, so the frequency table is still empty although verdicts with
    // frequencies were loaded.
    EXPECT_EQ(solver.GetFrequencyData().get_NumSF(), 0);
  }
  // The records outlive the solver.
  ASSERT_EQ(parts.entries(), 2u);
  std::ostringstream text;
  ZNS_List_Iterator it(parts);
  it.reset();
  while (ZNS_Obj* o = it()) text << *static_cast<TQS_FailedPart*>(o);
  // Streaming a record ends it with one blank line, while the file written above has two between
  // records.
  EXPECT_EQ(text.str(), "Part: U7 3\nSF: 2 87.5 3\nSF: 5 412 2\n\nPart: C1 1\n\n");
  DeleteAll(parts);
}

TEST_F(Host, KeepsCopiesOfRecordsAndTables) {
  TQS_FailedPart original("U7", ETQS_Failure);
  original.AddSFDetails(2, ETQS_Failure);
  auto* copy = new TQS_FailedPart(original);
  char refdes[52];
  copy->GetRefdes(refdes);
  EXPECT_STREQ(refdes, "U7");
  // The original is destroyed later, at the end of the test. If both shared their details, the
  // second destruction would free them again.
  delete copy;

  TQS_Frequency table;
  table.set_NumSF(2);
  table.set_SF(2, 412.0);
  // The source is changed after the copy, so 412 in kept proves that the frequencies were copied
  // and not shared.
  TQS_Frequency kept = table;
  table.set_SF(2, 1.0);
  double sf[TQS_MaxModes];
  kept.get_SFrequencies(sf);
  // The array is indexed by mode number, the same 2 that was given to set_SF.
  EXPECT_EQ(sf[2], 412.0);
  EXPECT_EQ(kept.get_NumSF(), 2);
  EXPECT_EQ(kept.get_NOF(150), 0.0);
}

TEST_F(Host, CalculatesTheBundledExample) {
  // The input files must be in the analysis directory before the solver is made and run.
  tqs_test::CopyExample("tiny", dir.path());
  TQSSolverConfig settings;
  ZNS_List parts;
  TQS_Frequency table;
  {
    TQS_Solver2 solver(1.6, &settings);
    ASSERT_EQ(solver.Calculate(), ETQS_No_Error);
    solver.GetParts(parts);
    // Assigned to a table outside the scope, so the values can still be read when the solver is
    // gone.
    table = solver.GetFrequencyData();
  }
  EXPECT_EQ(parts.entries(), 3u);
  EXPECT_EQ(table.get_NumSF(), 3);
  EXPECT_TRUE(tqs_test::FileExists(dir.file("FailedParts.txt")));
  EXPECT_TRUE(tqs_test::FileExists(dir.file("summary.log")));
  DeleteAll(parts);
}

TEST_F(Host, ReceivesDiagnosticsAboutItsFiles) {
  std::vector<TQS_Diagnostic> seen;
  // The handler is held by the process and refers to the local seen, so it must be removed before
  // this test returns.
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { seen.push_back(d); });
  // An SF line with no Part line above it belongs to no record. It is reported during
  // construction, as nothing else is called on the solver.
  const std::string path = dir.write("FailedParts.txt", "SF: 1 5 3\n");
  TQSSolverConfig settings;
  { TQS_Solver2 solver(1.6, &settings); }
  TQS_SetDiagnosticHandler({});
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].file, path);
  EXPECT_EQ(seen[0].line, 1);
}

// The host's handler throws deep inside a library call: the exception unwinds through the
// library into the host, and the solver that was being made leaves nothing behind.
TEST_F(Host, CatchesWhatItsHandlerThrowsThroughTheLibrary) {
  TQS_SetDiagnosticHandler([](const TQS_Diagnostic& d) { throw std::runtime_error(d.message); });
  dir.write("FailedParts.txt", "SF: 1 5 3\n");
  TQSSolverConfig settings;
  EXPECT_THROW({ TQS_Solver2 solver(1.6, &settings); }, std::runtime_error);
  TQS_SetDiagnosticHandler({});
  // With the handler gone and a readable file in place, a second solver must load its verdicts
  // normally after the first one's construction was cut short.
  dir.write("FailedParts.txt", "Part: U7 3\n\n\n");
  ZNS_List parts;
  {
    TQS_Solver2 solver(1.6, &settings);
    EXPECT_EQ(solver.GetFailedStatus("U7"), ETQS_Failure);
    solver.GetParts(parts);
  }
  DeleteAll(parts);
}

TEST_F(Host, UsesTheParameterSetOnItsOwn) {
  TQSSolverConfig settings;
  settings.set_SolverValue(ETQ_Transition);
  TQS_Config config(2.0, &settings);
  // The getter returns the height negated: 2.0 goes in and -2.0 comes out.
  EXPECT_EQ(config.get_BoardHieght(), -2.0);
  EXPECT_EQ(config.get_TMA(), ETQS_TMA_Transition);
  TQS_Config copy(config);
  EXPECT_EQ(copy.get_STHT(2), 0.95);
}

TEST_F(Host, RunsTheStaticCheck) {
  // Each part's block is closed by a line of dashes. U2 passes and so does not appear in the
  // expected verdict file.
  dir.write("TQ_PartData.log",
            "Part name is U1\nmax stress is 7\n---\nPart name is U2\nmax stress is 1\n---\n");
  {
    TQStaticSolver check;
    // The directory is passed with its closing slash, unlike the analysisDir setting in the
    // fixture.
    check.calculate(dir.str() + "/");
  }
  // 7 / 7 = 1 is not below 1.0: medium; 7 / 1 passes.
  EXPECT_EQ(tqs_test::ReadFile(dir.file("FailedParts.txt")), "Part: U1 2\nSP: 1 7 2\n\n\n");
}

// Tools read the board with the run's own readers, and report through the run's channels.
TEST_F(Host, ReadsTheBoardWithTheRunsReaders) {
  const std::string bbox = dir.write("bbox.txt",
                                     "# a comment\n"
                                     "U1 F1 V1 0 Top 2 (0,0,0) (4,0,0) (4,3,0) (0,3,0)\n"
                                     "\n"
                                     "C2 F2 V2 0 Bottom 1 (1,1,-1.6) (2,1,-1.6)\n");
  const auto parts = TQS_ReadPartOutlines(bbox);
  ASSERT_TRUE(parts.has_value());
  ASSERT_EQ(parts->size(), 2u);
  const TQS_PartOutline& u1 = (*parts)[0];
  EXPECT_EQ(u1.refdes, "U1");
  EXPECT_EQ(u1.partNumber, "F1");
  EXPECT_EQ(u1.side, 1);
  EXPECT_EQ(u1.height, 2.0);
  EXPECT_EQ(u1.line, 2);
  EXPECT_TRUE(u1.complete);
  EXPECT_EQ(u1.corners[2], (std::array<double, 3>{4, 3, 0}));
  const TQS_PartOutline& c2 = (*parts)[1];
  EXPECT_EQ(c2.side, 2);
  EXPECT_EQ(c2.line, 4);
  // An outline with two of its four corners is still returned, with the corners it has; callers
  // must look at complete before they use all four.
  EXPECT_FALSE(c2.complete);
  EXPECT_EQ(c2.corners[1], (std::array<double, 3>{2, 1, -1.6}));
  // Why not, as a run says it: a directory opens on POSIX systems but cannot be read.
  TQS_FileError error;
  EXPECT_FALSE(TQS_ReadPartOutlines(dir.file("none.txt"), &error).has_value());
  EXPECT_EQ(error.file, dir.file("none.txt"));
  // The error concerns the file as a whole, so no line is named and the number stays 0.
  EXPECT_EQ(error.line, 0);
  EXPECT_EQ(error.message, "cannot open the bounding-box file: No such file or directory");
  EXPECT_FALSE(TQS_ReadPartOutlines(dir.str(), &error).has_value());
  EXPECT_TRUE(error.message.starts_with("cannot read the bounding-box file to its end: ") ||
              error.message.starts_with("cannot open the bounding-box file: "))
      << error.message;

  // Two nodes counted, a third line past the count, one unreadable line in between.
  const std::string model = dir.write("model.qmod",
                                      "3\nheader\n1 -2 5 0\nno node\n2 (7, -1, 0)\n"
                                      "3 100 100 0\n");
  // The leading 3 counts the lines after the header, not the nodes read. The unreadable line uses
  // up one of them, so the node at (100, 100) is never reached and x ends at 7.
  const auto extent = TQS_ReadMeshExtent(model);
  ASSERT_TRUE(extent.has_value());
  EXPECT_EQ(extent->minX, -2);
  EXPECT_EQ(extent->maxX, 7);
  EXPECT_EQ(extent->minY, -1);
  EXPECT_EQ(extent->maxY, 5);
  // Without nodes there is no extent at all, rather than a box of zeros.
  EXPECT_FALSE(TQS_ReadMeshExtent(dir.write("empty.qmod", "0\nheader\n")).has_value());
  const auto nodes = TQS_ReadMeshNodes(model);
  ASSERT_TRUE(nodes.has_value());
  ASSERT_EQ(nodes->size(), 2u);
  EXPECT_EQ((*nodes)[1].id, 2);
  EXPECT_EQ((*nodes)[1].x, 7);
  EXPECT_EQ((*nodes)[1].y, -1);

  // A header, a node, a line a run skips, a node.
  const auto shape = TQS_ReadModeShape(dir.write(
      "result-1.qdis", "Displacements of mode 1 2 3 1 mass-normalised\n4 1 -2 3\nx\n9 0 0 0.5\n"));
  ASSERT_TRUE(shape.has_value());
  // The unreadable line is dropped without ending the read, so node 9 becomes the second entry.
  ASSERT_EQ(shape->size(), 2u);
  EXPECT_EQ((*shape)[0].id, 4);
  EXPECT_EQ((*shape)[0].dy, -2);
  EXPECT_EQ((*shape)[1].dz, 0.5);
  EXPECT_FALSE(TQS_ReadModeShape(dir.file("result-2.qdis")).has_value());

  // One vector collects from both channels, so the comparison at the end also fixes the order of
  // the two reports.
  std::vector<std::string> seen;
  TQS_SetDiagnosticHandler(
      [&](const TQS_Diagnostic& d) { seen.push_back(d.file + ": " + d.message); });
  TQS_SetProgressObserver([&](const TQS_Progress& p) { seen.push_back(p.stage); });
  TQS_Diagnostic finding;
  finding.file = "map.svg";
  finding.message = "drawn";
  TQS_ReportDiagnostic(finding);
  TQS_Progress stage;
  stage.stage = "meshing";
  TQS_ReportProgress(stage);
  // Both callbacks refer to the local seen and must be taken out before it is destroyed.
  TQS_SetDiagnosticHandler({});
  TQS_SetProgressObserver({});
  EXPECT_EQ(seen, (std::vector<std::string>{"map.svg: drawn", "meshing"}));
}
