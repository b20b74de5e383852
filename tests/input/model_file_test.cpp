// The model file's node lines, read with findings reported or silently.
#include "input/model_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geometry/point.h"
#include "input/input_fixture.h"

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
            (std::vector<std::string>{
                "4: the node line does not hold a node id and a point; line skipped",
                "6: the file ends after 4 of 5 node lines"}));
}

}  // namespace
