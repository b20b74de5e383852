// The per-mode files: the writer's lines, one file read with the lines it keeps and what it
// reports, and displacements read back as a tool reads them.
#include "input/mode_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/input_fixture.h"
#include "input/node_id_set.h"
#include "tqsolver/mode_files.h"
#include "tqsolver/mode_shapes.h"

namespace {

// Covers two layers over the same files. The append functions build the text of a stress or
// displacement file line by line, and the tests write such text to a temporary directory and read
// it back. The lower readers return the lines they keep with their line numbers, along with how
// the opening went, and report unreadable lines as diagnostics. The tool's reader on top returns
// one displacement per node and stays silent about what it skips. A separate group of tests checks
// that file names and modes map onto each other in both directions.
class ModeFiles : public tqs_test::InputFixture {};

TEST_F(ModeFiles, TheStressHeaderAndLines) {
  std::string text;
  TQS_AppendStressHeader(text, 3, 19600.15833, 2);
  TQS_AppendStressLine(text, 30, 716372.9481234);
  // As a double, 0.1 + 0.2 is 0.30000000000000004. A stress line keeps nine significant digits, so
  // it is written as 0.3, and 716372.9481234 becomes 716372.948; the frequency in the header keeps
  // its ten digits.
  TQS_AppendStressLine(text, 7, 0.1 + 0.2);
  EXPECT_EQ(text,
            "Node von-Mises-stress of mode 3 at 19600.15833 Hz, 2 nodes\n"
            "30 716372.948\n"
            "7 0.3\n");
}

TEST_F(ModeFiles, WrittenDisplacementsReadBackExactly) {
  std::string text;
  TQS_AppendDisplacementHeader(text, 12, 2, 0.5);
  // Displacements are written with as many digits as it takes to get the same double back, here
  // seventeen. That is why the values read below can be compared with exact equality.
  TQS_AppendDisplacementLine(text, 1, 0, -28.5208, 0.1 + 0.2);
  TQS_AppendDisplacementLine(text, 2, 1e-300, 5, -152.018);
  EXPECT_EQ(text,
            "Displacements of mode 12 2 3 0.5 mass-normalised\n"
            "1 0 -28.5208 0.30000000000000004\n"
            "2 1e-300 5 -152.018\n");
  const std::string path = dir.write(".d12", text);
  const auto shape = TQS_ReadModeShape(path);
  ASSERT_TRUE(shape.has_value());
  ASSERT_EQ(shape->size(), 2u);
  EXPECT_EQ((*shape)[0].dz, 0.1 + 0.2);
  EXPECT_EQ((*shape)[1].id, 2);
  EXPECT_EQ((*shape)[1].dx, 1e-300);
}

TEST_F(ModeFiles, AStressFileKeepsTheUsedNodesLinesAfterItsHeaderAndReportsWhatItSkips) {
  const std::string path = dir.write("result-2.qstr",
                                     "Node von-Mises-stress of mode 2 at 10 Hz, 4 nodes\n"
                                     "11 5.5\n"
                                     "\n"
                                     "12 nan\n"
                                     "13\n"
                                     "99 7\n"
                                     "21 0.25 trailing words\n");
  const tqs::NodeIdSet used({11, 12, 13, 21});
  const tqs::StressFile file = tqs::ReadStressFile(path, &used);
  EXPECT_TRUE(file.opened);
  EXPECT_EQ(file.failure, "");
  ASSERT_EQ(file.lines.size(), 2u);
  EXPECT_EQ(file.lines[0].line, 2);
  EXPECT_EQ(file.lines[0].node, 11);
  EXPECT_EQ(file.lines[0].stress, 5.5);
  EXPECT_EQ(file.lines[1].line, 7);
  EXPECT_EQ(file.lines[1].node, 21);
  // Reported as they came, on the channel; nothing is held back in the file.
  EXPECT_TRUE(file.findings.empty());
  EXPECT_EQ(DiagnosticsFor(path),
            (std::vector<std::string>{"4: the stress 'nan' is not a finite number; line skipped",
                                      "5: the line holds no node id and stress; line skipped"}));
  // Every line when no set is given.
  EXPECT_EQ(tqs::ReadStressFile(path, nullptr).lines.size(), 3u);
}

TEST_F(ModeFiles, ADisplacementFileTakesItsFactorAndLargestComponentFromEveryLine) {
  const std::string path = dir.write(".d03",
                                     "Displacements of mode 3 3 3 0.5 mass-normalised\n"
                                     "1 0.1 0 0\n"
                                     "2 0 -7.5 0\n"
                                     "3 0.2 0.2\n"
                                     "4 0 0 0.3\n"
                                     "Displacements of mode 3 3 3 2.25 mass-normalised\n");
  const tqs::DisplacementFile file =
      tqs::ReadDisplacementFile(path, [](int id) { return id != 2; });
  EXPECT_EQ(file.factor, 2.25);
  // Node 2 is not kept, yet its component is the file's largest.
  EXPECT_EQ(file.largest, 7.5);
  ASSERT_EQ(file.lines.size(), 2u);
  EXPECT_EQ(file.lines[0].node, 1);
  EXPECT_EQ(file.lines[1].node, 4);
  EXPECT_EQ(file.lines[1].line, 5);
  EXPECT_EQ(file.lines[1].dz, 0.3);
  EXPECT_EQ(DiagnosticsFor(path),
            std::vector<std::string>{"4: the line is neither a header nor a node id with three "
                                     "displacements; line skipped"});
}

TEST_F(ModeFiles, ANodeLetGoWhileTheFileIsReadLosesItsLines) {
  std::string text;
  for (int id = 1; id <= 5000; ++id) TQS_AppendDisplacementLine(text, id, 0, 0, id);
  const std::string path = dir.write(".d01", text);
  // Nodes are let go as the reading passes them, as a traversal that has passed them does.
  int passed = 0;
  const tqs::DisplacementFile file = tqs::ReadDisplacementFile(
      path,
      [&passed](int id) {
        passed = std::max(passed, id);
        // The answer for a node changes while the file is read: node 1500 is wanted when its own
        // line comes, as 1500 is above 1490, but no longer once later ids have raised the mark.
        // Its absence from the result shows that the reader asks again before it hands over the
        // lines. With the mark at 5000 only ids above 4990 and the multiples of 1000 remain.
        return id % 1000 == 0 || id > passed - 10;
      },
      true);
  std::vector<int> kept;
  for (const auto& d : file.lines) kept.push_back(d.node);
  EXPECT_EQ(kept, (std::vector<int>{1000, 2000, 3000, 4000, 4991, 4992, 4993, 4994, 4995, 4996,
                                    4997, 4998, 4999, 5000}));
  EXPECT_EQ(file.largest, 5000);
}

TEST_F(ModeFiles, AFileThatIsNotThereSaysSoAndALineTooLongEndsTheReading) {
  const tqs::DisplacementFile missing =
      tqs::ReadDisplacementFile(dir.file(".d07"), tqs::KeepUsed(nullptr));
  EXPECT_FALSE(missing.opened);
  EXPECT_TRUE(missing.missing);
  EXPECT_EQ(missing.failure, "No such file or directory");
  EXPECT_EQ(missing.path, dir.file(".d07"));

  const std::string path =
      dir.write("result-1.qstr", "header\n1 2\n" + std::string(600, '1') + "\n3 4\n");
  const tqs::StressFile cut = tqs::ReadStressFile(path, nullptr);
  EXPECT_TRUE(cut.opened);
  EXPECT_EQ(cut.failure, "");
  EXPECT_EQ(cut.lines.size(), 1u);
  EXPECT_EQ(DiagnosticsFor(path),
            std::vector<std::string>{
                "3: line longer than 511 characters; the rest of the file is not read"});
}

// A tool takes every node once, with the values of its last line as the analyses do, in the
// order of its first line; what a run would report is skipped in silence.
TEST_F(ModeFiles, AToolsModeShapeHasEveryNodeOnceWithItsLastLine) {
  const std::string path = dir.write("result-4.qdis",
                                     "Displacements of mode 4 4 3 1 mass-normalised\n"
                                     "5 1 0 0\n"
                                     "2 0 1 0\n"
                                     "5 9 9 9\n"
                                     "3 0 0 inf\n"
                                     "7 0 0 1\n"
                                     "2 0 2 0\n");
  const auto shape = TQS_ReadModeShape(path);
  ASSERT_TRUE(shape.has_value());
  std::string text;
  // Writing the shape out again lets one comparison check the order, the ids and the values
  // together.
  for (const TQS_NodeDisplacement& d : *shape) {
    TQS_AppendDisplacementLine(text, d.id, d.dx, d.dy, d.dz);
  }
  EXPECT_EQ(text,
            "5 9 9 9\n"
            "2 0 2 0\n"
            "7 0 0 1\n");
  EXPECT_TRUE(diagnostics.empty());
  TQS_FileError why;
  EXPECT_FALSE(TQS_ReadModeShape(dir.file(".d09"), &why).has_value());
  EXPECT_EQ(why.file, dir.file(".d09"));
  EXPECT_EQ(why.message, "cannot open the displacement file: No such file or directory");
}

}  // namespace

namespace {

TEST(ModeFileNames, EachModesFilesAreNamedAndTheNamesRecognisedBack) {
  using Kind = TQS_ModeFileKind;
  struct Case {
    Kind kind;
    int mode;
    const char* name;
  };
  // The number in a displacement file's name is padded to two digits and grows beyond that as
  // needed: 1 gives .d01 and 123 gives .d123. Nine digits is the longest number tried here; a name
  // with ten is among the refused ones below.
  for (const Case& c :
       {Case{Kind::Stress, 1, "result-1.qstr"}, Case{Kind::Stress, 149, "result-149.qstr"},
        Case{Kind::DisplacementMarker, 10, "result-10.qdis"}, Case{Kind::Displacement, 1, ".d01"},
        Case{Kind::Displacement, 12, ".d12"}, Case{Kind::Displacement, 123, ".d123"},
        Case{Kind::Stress, 999999999, "result-999999999.qstr"}}) {
    EXPECT_EQ(TQS_ModeFileName({c.kind, c.mode}), c.name);
    const auto file = TQS_RecogniseModeFileName(c.name);
    // The file is dereferenced next, so an unrecognised name has to end the test here.
    ASSERT_TRUE(file.has_value()) << c.name;
    EXPECT_EQ(file->kind, c.kind) << c.name;
    EXPECT_EQ(file->mode, c.mode) << c.name;
  }
}

// Only the very name a run reads for a mode is that mode's file: a name it never reads, as one
// with a leading zero, is no mode's, so nothing takes it for one.
TEST(ModeFileNames, NoOtherNameIsAModesFile) {
  // The near misses matter most: .d1 lacks its padding, .d001 has too much of it, and .d00 and
  // result-0.qstr name a mode 0. Longer names that merely begin like a mode's file are refused as
  // well, so a backup or a partial file is not read as results.
  for (const char* name :
       {"result-01.qstr", "result-0.qstr", ".d1", ".d001", ".d00", ".d", ".dat", ".d1x", ".d-1",
        "result-.qstr", "result-1a.qstr", "result-+1.qdis", "result-1.qstr.bak", "RESULT-1.QSTR",
        "result-2.txt", "board.d01x", "result-1234567890.qstr", "result-1.qdis.tqs-a1.partial"}) {
    EXPECT_FALSE(TQS_RecogniseModeFileName(name).has_value()) << name;
  }
}

}  // namespace
