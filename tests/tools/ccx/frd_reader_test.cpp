// The .frd reader on a result file written by ccx, and on damaged copies of it.
#include "ccx/frd_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_files.h"

namespace {

using tqs::cli::FrdError;
using tqs::cli::FrdHandler;
using tqs::cli::FrdResultBlock;

// tests/data/ccx/plate.frd: a 20 x 10 x 1 steel cantilever of 4 x 2 x 1 C3D8 elements (30
// nodes), three modes. Its layout: node block at line 13 (records on lines 14-43), element block
// at line 45, the first parameter line 63, mode 1's DISP block at line 69 (records
// on lines 75-104), STRESS block at line 112 (records 120-149), ERROR block at line 157; mode 2
// from line 197, mode 3 from line 325; the end record on line 447.
const std::string kPlate = std::string(TQS_TEST_DATA_DIR) + "/ccx/plate.frd";

// Splits the plate file so that entry i is line i + 1, the numbering on which the expected lines
// below rest. A newline ends a line rather than opening another, so text ending in '\n' yields no
// extra empty entry, and a last line without one is still kept.
std::vector<std::string> PlateLines() {
  std::vector<std::string> lines;
  std::string text = tqs_test::ReadFile(kPlate);
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(begin, end - begin));
    begin = end + 1;
  }
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + '\n';
  return text;
}

// Keeps what the reader reports so that a test can compare it once ReadFrd returns. The callbacks
// answer with an empty Status, which lets the reading go on; Stopper, further down, overrides one
// of them to answer with a stop.
struct Recorder : FrdHandler {
  // Starts at -1 so that a node block never announced differs from one announced with 0 nodes.
  long declaredNodes = -1;
  std::vector<int> nodeIds;
  std::vector<double> node2;  // coordinates of node 2
  std::vector<std::string> blocks;
  std::vector<FrdResultBlock> headers;
  std::vector<double> mode1Node2;  // the values of node 2 in the first block
  long records = 0;
  bool ended = false;

  Status OnNodeBlock(long count) override {
    declaredNodes = count;
    return {};
  }
  Status OnNode(int id, double x, double y, double z) override {
    nodeIds.push_back(id);
    if (id == 2) node2 = {x, y, z};
    return {};
  }
  Status OnNodesEnd() override { return {}; }
  Status OnResultBegin(const FrdResultBlock& block) override {
    blocks.push_back(block.name + " " + std::to_string(block.mode));
    // Stored when the block begins, before its values arrive, so that OnResultValues can tell the
    // first block by headers.size() == 1.
    headers.push_back(block);
    return {};
  }
  Status OnResultValues(int nodeId, std::span<const double> values) override {
    ++records;
    // A span does not own its values, so they are copied out for the comparison after the read.
    if (headers.size() == 1 && nodeId == 2) mode1Node2.assign(values.begin(), values.end());
    return {};
  }
  Status OnResultEnd(const FrdResultBlock&) override { return {}; }
  Status OnEnd() override {
    ended = true;
    return {};
  }
};

TEST(FrdReader, ReadsEveryRecordOfAFrequencyStep) {
  Recorder r;
  auto error = tqs::cli::ReadFrd(kPlate, r);
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.declaredNodes, 30);
  ASSERT_EQ(r.nodeIds.size(), 30u);
  EXPECT_EQ(r.nodeIds.front(), 1);
  EXPECT_EQ(r.nodeIds.back(), 30);
  // Four elements share the length of 20, so node 2 lies at x = 20 / 4 = 5.
  EXPECT_EQ(r.node2, (std::vector<double>{5.0, 0.0, 0.0}));
  EXPECT_EQ(r.blocks,
            (std::vector<std::string>{"DISP 1", "STRESS 1", "ERROR 1", "DISP 2", "STRESS 2",
                                      "ERROR 2", "DISP 3", "STRESS 3", "ERROR 3"}));
  EXPECT_EQ(r.records, 9 * 30);
  // Line 76 holds touching fields: " -1         2-2.85208E+01-1.24729E+00-1.52018E+02".
  EXPECT_EQ(r.mode1Node2, (std::vector<double>{-28.5208, -1.24729, -152.018}));
  // An ASSERT, because indexes up to 8 follow. Each mode has three blocks, so mode m starts at
  // index 3 * (m - 1): 3 is mode 2's DISP, 4 its STRESS and 8 mode 3's ERROR.
  ASSERT_EQ(r.headers.size(), 9u);
  EXPECT_EQ(r.headers[0].valuesPerNode, 3);  // DISP lists ALL, which is not stored
  EXPECT_EQ(r.headers[1].valuesPerNode, 6);
  EXPECT_EQ(r.headers[2].valuesPerNode, 1);
  EXPECT_EQ(r.headers[0].analysis, "MODAL");
  EXPECT_EQ(r.headers[0].value, 6861.082146);
  EXPECT_EQ(r.headers[0].firstLine, 69);
  EXPECT_EQ(r.headers[3].value, 12117.25070);
  EXPECT_EQ(r.headers[8].value, 19600.15833);
  EXPECT_EQ(r.headers[4].generalisedMass, 1.0);
}

// One damaged copy of the plate file: the lines as they should read (1-based line numbers of
// the original), and where and why the reader must stop.
struct Damage {
  const char* what;
  std::vector<std::pair<int, std::string>> replace;  // an empty text removes the line
  long line;
  std::string message;
};

TEST(FrdReader, StopsAtTheFirstRecordItDoesNotUnderstand) {
  const std::string kDel = "";
  const std::vector<Damage> cases = {
      {"a malformed number",
       {{104, " -1        30 5.52O17E+01-1.83608E-02-1.58982E+03"}},
       104,
       "DISP block of mode 1, node 30: value 1 in columns 14-25 is ' 5.52O17E+01', not a number"},
      {"a record cut short",
       {{104, " -1        30 5.52017E+01-1.83608E-02"}},
       104,
       "DISP block of mode 1, node 30: value 3 in columns 38-49 is missing"},
      {"a node line cut short",
       {{14, " -1         1 0.00000E+00 0.0000"}},
       14,
       "node block, node 1: y in columns 26-37 is cut short: ' 0.0000'"},
      {"a node id of 0",
       {{14, " -1         0 0.00000E+00 0.00000E+00 0.00000E+00"}},
       14,
       "node block, node 0: node ids must be positive"},
      {"a node record dropped",
       {{80, kDel}},
       104,
       "DISP block of mode 1: 29 node records, its header (line 69) declares 30"},
      {"a node missing although the header agrees",
       {{80, kDel},
        {69, "  100CL  101 6861.082146          29                     2    1MODAL      1"}},
       104,
       "DISP block of mode 1: node 6 is missing (29 of 30 nodes listed)"},
      {"a node that is not in the node block",
       {{104, " -1        31 5.52017E+01-1.83608E-02-1.58982E+03"}},
       104,
       "DISP block of mode 1, node 31: no such node in the node block"},
      {"a node listed twice",
       {{104, " -1        29 5.52017E+01-1.83608E-02-1.58982E+03"}},
       104,
       "DISP block of mode 1, node 29: the node is listed twice"},
      {"a node block with fewer records than declared",
       {{43, kDel}},
       43,
       "node block: 29 node records, its header declares 30"},
      {"a binary node block",
       {{13, "    2C                            30                                     2"}},
       13,
       "node block: binary results (format 2) are not read; write ASCII output"},
      {"an unknown record", {{63, "    7X"}}, 63, "unknown record '7X'"},
      {"an empty line", {{63, "   "}}, 63, "empty line: every line of a .frd file is a record"},
      {"a missing component line",
       {{119, kDel}},
       119,
       "STRESS block of mode 1: component line ' -5' 6 of 6 is expected"},
      {"a data line outside a block",
       {{106, " -1         1 0.00000E+00"}},
       106,
       "record '-1' outside a block"},
      {"text after the end", {{447, " 9999\nmore"}}, 448, "text after the end record 9999"},
      {"a line too long",
       {{3, std::string(600, 'x')}},
       3,
       "line longer than 511 characters: not a .frd file"},
  };
  const std::vector<std::string> original = PlateLines();
  // The cases index this vector by fixed line numbers up to 447, so a plate file of another length
  // must stop the test here.
  ASSERT_EQ(original.size(), 447u);
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    std::vector<std::string> lines = original;
    // Removals are marked first and applied after the loop, because the numbers in d.replace refer
    // to the original; erasing at once would shift the lines behind the gap.
    std::vector<bool> removed(lines.size(), false);
    for (const auto& [number, text] : d.replace) {
      if (text.empty()) {
        removed[static_cast<std::size_t>(number - 1)] = true;
      } else {
        lines[static_cast<std::size_t>(number - 1)] = text;
      }
    }
    std::vector<std::string> kept;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!removed[i]) kept.push_back(lines[i]);
    }
    tqs_test::TempDir dir;
    const std::string path = dir.write("damaged.frd", Join(kept));
    Recorder r;
    auto error = tqs::cli::ReadFrd(path, r);
    // An ASSERT, since the lines below dereference the error.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->file, path);
    EXPECT_EQ(error->line, d.line);
    EXPECT_EQ(error->message, d.message);
  }
}

TEST(FrdReader, NamesTheBlockOfATruncatedFile) {
  const std::vector<std::string> lines = PlateLines();
  tqs_test::TempDir dir;
  struct Cut {
    std::size_t keep;
    long line;
    std::string message;
  };
  // The cuts fall inside the STRESS records (120-149), inside the node records (14-43) and just
  // before the end record. In each the reader reports the last line that is left, so line equals
  // keep.
  const Cut cuts[] = {
      {130, 130,
       "the file ends inside the STRESS block of mode 1 begun at line 112 (truncated file?)"},
      {30, 30, "the file ends inside the node block begun at line 13 (truncated file?)"},
      {446, 446, "the file ends without the end record 9999 (truncated file?)"},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.keep);
    std::vector<std::string> head(lines.begin(), lines.begin() + static_cast<long>(c.keep));
    // The last line loses its end of line too, as when a write was cut off.
    std::string text = Join(head);
    // Join ended the last line with '\n', and this takes it off again; the unterminated line must
    // still be counted.
    text.pop_back();
    const std::string path = dir.write("cut.frd", text);
    Recorder r;
    auto error = tqs::cli::ReadFrd(path, r);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, c.line);
    EXPECT_EQ(error->message, c.message);
    // OnEnd must not be called for a truncated file, or a handler would take partial results for
    // complete ones.
    EXPECT_FALSE(r.ended);
  }
}

TEST(FrdReader, StopsWhenTheHandlerStops) {
  struct Stopper : Recorder {
    Status OnResultValues(int nodeId, std::span<const double> values) override {
      // The base class counts the record first, so the third call sees records == 3 and stops.
      Recorder::OnResultValues(nodeId, values);
      if (records == 3) return tqs::cli::FrdStop{"enough", 0};
      return {};
    }
  } stopper;
  auto error = tqs::cli::ReadFrd(kPlate, stopper);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 77);  // the third record of mode 1's DISP block
  EXPECT_EQ(error->message, "enough");
  // Still 3 after the return: no record was delivered after the stop.
  EXPECT_EQ(stopper.records, 3);
}

TEST(FrdReader, ReportsAFileThatCannotBeOpened) {
  Recorder r;
  auto error = tqs::cli::ReadFrd("/nonexistent/plate.frd", r);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->file, "/nonexistent/plate.frd");
  EXPECT_EQ(error->line, 0);
}

}  // namespace
