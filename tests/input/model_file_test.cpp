// The model file: its node lines read with findings reported or silently, its writer and its count.
#include "input/model_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "input/input_fixture.h"
#include "tqsolver/model_file.h"

namespace {

class ModelFileTest : public tqs_test::InputFixture {
 protected:
  // The ids of the nodes read from `content` in the given mode.
  std::vector<int> Ids(const std::string& content, tqs::ModelFile::Findings findings) {
    const std::string path = dir.write("model.qmod", content);
    tqs::ModelFile file(findings);
    EXPECT_TRUE(file.Open(path));
    std::vector<int> ids;
    TQS_Vertex node;
    while (file.Next(node)) ids.push_back(node.GetID());
    return ids;
  }
};

// A broken node line, an empty one that counts, and a file cut short: the same nodes either way,
// and only a reading that reports says so.
TEST_F(ModelFileTest, SilentReadingYieldsTheSameNodesAndReportsNothing) {
  const std::string content = "5\nheader\n1 0 0 0\nnot a node\n\n4 (1, 2, 3)\n";
  EXPECT_EQ(Ids(content, tqs::ModelFile::Findings::Silent), (std::vector<int>{1, 4}));
  EXPECT_TRUE(DiagnosticsFor(dir.file("model.qmod")).empty());
  EXPECT_EQ(Ids(content, tqs::ModelFile::Findings::Report), (std::vector<int>{1, 4}));
  EXPECT_EQ(DiagnosticsFor(dir.file("model.qmod")),
            (std::vector<std::string>{"4: the node id 'not' is not an integer; line skipped",
                                      "6: the file ends after 4 of 5 node lines"}));
}

// A model file of a few megabytes, read on one thread and ahead in pieces on several: the same
// nodes with the same coordinates and the same findings with the same line numbers, in the same
// order, whatever falls on the pieces' edges. Its lines: nodes in both point forms, broken lines,
// empty ones, Windows line ends, and at the end a cut (no line end), a node count above the lines,
// below them, or a line too long.
TEST_F(ModelFileTest, ReadingAheadInPiecesGivesWhatReadingInPlaceGives) {
  std::string body;
  for (int id = 1; id <= 120000; ++id) {
    switch (id % 997) {
      case 5:
        body += "broken line " + std::to_string(id) + "\n";
        break;
      case 6:
        body += "\n";
        break;
      case 7:
        body += std::to_string(id) + " (1.5, 2.25, -0.5)\r\n";
        break;
      default:
        body += std::to_string(id) + " " + std::to_string(id * 0.001) + " " +
                std::to_string(id % 371 * 0.25) + " 0\n";
    }
  }
  struct Case {
    const char* why;
    std::string content;
  };
  const Case cases[] = {
      {"count above the lines, last line cut", "130000 nodes\nheader\n" + body + "7 1 2"},
      {"count below the lines", "100000\nheader\n" + body},
      {"a line too long", "130000\nheader\n" + body + std::string(700, '9') + "\n1 2 3 4\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    const std::string path = dir.write("model.qmod", c.content);
    auto read = [&](unsigned threads) {
      std::vector<std::string> events;
      TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) {
        events.push_back(std::to_string(d.line) + ": " + d.message);
      });
      tqs::ModelFile file(tqs::ModelFile::Findings::Report, threads);
      EXPECT_TRUE(file.Open(path));
      TQS_Vertex node;
      while (file.Next(node)) {
        events.push_back(std::to_string(node.GetID()) + " " + std::to_string(node.GetX()) + " " +
                         std::to_string(node.GetY()) + " " + std::to_string(node.GetZ()) +
                         " round " + std::to_string(file.Round()));
      }
      TQS_SetDiagnosticHandler({});
      return events;
    };
    const auto expected = read(1);
    ASSERT_GT(expected.size(), 99000u);
    for (const unsigned threads : {2u, 3u, 8u}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      EXPECT_EQ(read(threads), expected);
    }
  }
}

}  // namespace

namespace {

// The writer's pieces, and what a run reads back of them: the count of line 1 and every node.
TEST_F(ModelFileTest, WrittenNodesReadBackWithTheirCount) {
  std::string text;
  TQS_AppendModelHead(text, 3, "id x y z");
  TQS_AppendModelNode(text, 1, 0, -1.6, 0.1 + 0.2);
  TQS_AppendModelNode(text, 20, 123456.789012, 1e-7, -2.5e20);
  TQS_AppendModelNode(text, -3, 1.0 / 3, 2, 0);
  EXPECT_EQ(text,
            "3\n"
            "id x y z\n"
            "1 0 -1.6 0.3\n"
            "20 123456.789 1e-07 -2.5e+20\n"
            "-3 0.333333333 2 0\n");
  const std::string path = dir.write("model.qmod", text);
  EXPECT_EQ(TQS_ReadModelNodeCount(path), 3);
  tqs::ModelFile file(tqs::ModelFile::Findings::Report);
  ASSERT_TRUE(file.Open(path));
  std::vector<int> ids;
  TQS_Vertex node;
  while (file.Next(node)) ids.push_back(node.GetID());
  EXPECT_EQ(ids, (std::vector<int>{1, 20, -3}));
  EXPECT_TRUE(diagnostics.empty());
}

// The count as a run reads it: a line 1 that does not begin with a number of nodes that is not
// negative gives none, and neither does a file that cannot be opened; nothing is reported.
TEST_F(ModelFileTest, TheNodeCountIsLineOnesNumberWhenARunWouldReadIt) {
  const struct {
    const char* content;
    std::optional<long long> count;
  } cases[] = {
      {"6934 nodes\nheader\n", 6934},
      {"0\n", 0},
      {" 12\t\n", 12},
      {"-3\nheader\n", std::nullopt},
      {"nodes: 3\n", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TQS_ReadModelNodeCount(dir.write("model.qmod", c.content)), c.count) << c.content;
  }
  EXPECT_EQ(TQS_ReadModelNodeCount(dir.file("absent.qmod")), std::nullopt);
  EXPECT_TRUE(diagnostics.empty());
}

}  // namespace
