// The node-to-part file: the text the writer makes, and what the reader keeps and reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_files.h"
#include "tqsolver/host.h"
#include "tqsolver/node_parts.h"

namespace {

using tqs_test::TempDir;

// Checks the node-to-part file from both ends: the exact text the writer makes, and which lines
// the reader keeps, skips or reports. The reader tests gather findings through a diagnostic
// handler that refers to a local vector, so the handler is taken away before the results are
// judged.
TEST(NodePartsFile, WritesTheHeaderAndOneLinePerNode) {
  TempDir dir;
  ASSERT_TRUE(TQS_WriteNodePartsFile(dir.file("node_parts.txt"), {{3, "U1"}, {17, "R_2"}}));
  EXPECT_EQ(tqs_test::ReadFile(dir.file("node_parts.txt")), "node part\n3 U1\n17 R_2\n");
}

TEST(NodePartsFile, SkipsBadLinesAndRepeatsAndRefusesAnotherFile) {
  TempDir dir;
  std::vector<TQS_Diagnostic> findings;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { findings.push_back(d); });
  dir.write("node_parts.txt", "node part\n1 U1\n\n2 U2 extra\nx U3\n-4 U4\n1 U5\n5 U1\r\n");
  const auto nodes = TQS_ReadNodePartsFile(dir.file("node_parts.txt"));
  dir.write("other.txt", "1 U1\n");
  const auto other = TQS_ReadNodePartsFile(dir.file("other.txt"));
  const auto missing = TQS_ReadNodePartsFile(dir.file("none.txt"));
  TQS_SetDiagnosticHandler(nullptr);

  ASSERT_TRUE(nodes);
  ASSERT_EQ(nodes->size(), 2u);
  EXPECT_EQ((*nodes)[0].node, 1);
  EXPECT_EQ((*nodes)[0].refdes, "U1");
  EXPECT_EQ((*nodes)[1].node, 5);
  EXPECT_EQ((*nodes)[1].refdes, "U1");
  std::vector<long> lines;
  for (const TQS_Diagnostic& d : findings) {
    if (d.file == dir.file("node_parts.txt")) lines.push_back(d.line);
  }
  EXPECT_EQ(lines, (std::vector<long>{4, 5, 6, 7}));
  EXPECT_FALSE(other);
  EXPECT_FALSE(missing);
  ASSERT_FALSE(findings.empty());
  // The absent file was read last, yet the last finding is still about other.txt: a missing file
  // gives no result and no finding.
  EXPECT_EQ(findings.back().file, dir.file("other.txt"));
  EXPECT_EQ(findings.back().level, TQS_Diagnostic::Error);
}

}  // namespace
