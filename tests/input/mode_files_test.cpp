// The per-mode files: the writer's lines, and displacements read back as a tool reads them.
#include "tqsolver/mode_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/input_fixture.h"
#include "tqsolver/mode_shapes.h"

namespace {

class ModeFiles : public tqs_test::InputFixture {};

TEST_F(ModeFiles, TheStressHeaderAndLines) {
  std::string text;
  TQS_AppendStressHeader(text, 3, 19600.15833, 2);
  TQS_AppendStressLine(text, 30, 716372.9481234);
  TQS_AppendStressLine(text, 7, 0.1 + 0.2);
  EXPECT_EQ(text,
            "Node von-Mises-stress of mode 3 at 19600.15833 Hz, 2 nodes\n"
            "30 716372.948\n"
            "7 0.3\n");
}

TEST_F(ModeFiles, WrittenDisplacementsReadBackExactly) {
  std::string text;
  TQS_AppendDisplacementHeader(text, 12, 2, 0.5);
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

}  // namespace
