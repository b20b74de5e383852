// The mode shapes of the report: the board nodes' normal displacements averaged on a grid of
// cells and drawn as filled levels.
#include "report/mode_shapes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/test_files.h"

namespace {

using ::testing::HasSubstr;
using tqs::cli::ModeShapes;
using tqs::cli::ReadModeShapes;
using tqs::cli::WriteModeShapes;
using tqs_test::TempDir;

// A board 40 x 10 mm and 1.6 thick whose three board nodes give a grid of 4 x 1 cells (three
// nodes to a cell at least, four cells along the longer side at least): -2 and -1.9 in the first
// two cells (-1 and -0.95 of the largest, one level), no node in the third, which takes the mean
// of its neighbours (0.025, the white level), 2 in the fourth. A part's node above the board and
// a node off the board are not the board's.
TEST(ModeShapes, TheBoardsNodesAreAveragedOnCellsAndDrawnInLevels) {
  TempDir dir;
  const std::string model = dir.write("model.qmod",
                                      "5\nid x y z\n"
                                      "1 5 5 0\n2 15 5 -1.6\n3 35 5 0\n4 25 5 1.2\n5 60 5 0\n");
  dir.write("result-1.qdis",
            "Displacements of mode 1 5 3 1 mass-normalised\n"
            "1 0 0 -2\n2 0 0 -1.9\n3 0 0 2\n4 0 0 50\n5 0 0 -70\n");
  TQS_ModalParticipation participation;
  participation.modes = {{1, 100, {}, {0, 0, 3e-5}}, {2, 200, {}, {0, 0, 1e-5}}};
  participation.totalMass = 6e-5;
  const auto shapes =
      ReadModeShapes(dir.str(), model, {0, 0, 40, 10}, 1.6, {100.0, 200.0}, participation);
  ASSERT_TRUE(shapes.has_value());
  ASSERT_EQ(shapes->modes.size(), 1u);
  EXPECT_EQ(shapes->modes[0].columns, 4);
  EXPECT_EQ(shapes->modes[0].rows, 1);

  std::ostringstream out;
  WriteModeShapes(out, *shapes, std::nullopt);
  // 220 px along the 40 mm: cells of 55 px.
  EXPECT_THAT(out.str(),
              HasSubstr("<figure class=\"shape\">\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                        "width=\"220\" height=\"55\" viewBox=\"0 0 220 55\" "
                        "shape-rendering=\"crispEdges\">\n"
                        "<rect x=\"0\" y=\"0\" width=\"110\" height=\"55\" fill=\"#2166ac\"/>\n"
                        "<rect x=\"110\" y=\"0\" width=\"55\" height=\"55\" fill=\"#f7f7f7\"/>\n"
                        "<rect x=\"165\" y=\"0\" width=\"55\" height=\"55\" fill=\"#b2182b\"/>\n"
                        "<rect x=\"0.5\" y=\"0.5\" width=\"219\" height=\"54\" fill=\"none\" "
                        "stroke=\"#333333\" stroke-width=\"1\"/>\n</svg>\n"
                        "<figcaption>Mode 1, 100 Hz, 50 % of the moving mass</figcaption>\n"
                        "</figure>\n"));
  EXPECT_THAT(out.str(), HasSubstr("<p class=\"note\">result-2.qdis cannot be read: mode 2 has no "
                                   "picture.</p>\n"));
}

// Drawn within the board model's outline (here with a chamfered corner) and round its hole, the
// cells clipped to them. The nodes of both faces stand at the same 24 places in plan, which set
// the grid: 5 columns (√(24 · 4 / 3)), where the 48 nodes would give 8.
TEST(ModeShapes, AreDrawnWithinTheOutlineOnAGridSetByThePlacesInPlan) {
  TempDir dir;
  std::string model = "48\nid x y z\n", shape = "Displacements of mode 1 48 3 1 mass-normalised\n";
  int id = 0;
  for (const double z : {0.0, -1.6}) {
    for (int i = 0; i < 24; ++i) {
      ++id;
      model += std::to_string(id) + ' ' + std::to_string(1 + (i % 12) * 3.4) + ' ' +
               std::to_string(i < 12 ? 2 : 8) + ' ' + std::to_string(z) + '\n';
      shape += std::to_string(id) + " 0 0 1\n";
    }
  }
  dir.write("result-1.qdis", shape);
  const auto read =
      ReadModeShapes(dir.str(), dir.write("model.qmod", model), {0, 0, 40, 10}, 1.6, {100.0}, {});
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->modes.size(), 1u);
  EXPECT_EQ(read->modes[0].columns, 5);
  EXPECT_EQ(read->modes[0].rows, 1);

  tqs::cli::BoardFeatures features;
  features.outline = {{0, 0}, {40, 0}, {40, 6}, {36, 10}, {0, 10}};
  features.holes = {{{20, 5}, 2}};
  std::ostringstream out;
  WriteModeShapes(out, *read, features);
  // 5.5 px to the mm; a pixel of margin round the picture.
  const std::string board =
      "M0,55 L220,55 L220,22 L198,0 L0,0 Z M115.5,27.5 A5.5,5.5 0 1 0 104.5,27.5 A5.5,5.5 0 1 0 "
      "115.5,27.5 Z";
  EXPECT_THAT(out.str(),
              HasSubstr("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"222\" height=\"57\" "
                        "viewBox=\"-1 -1 222 57\" shape-rendering=\"crispEdges\">\n<defs><clipPath "
                        "id=\"mode-shape-board-1\"><path clip-rule=\"evenodd\" d=\"" +
                        board +
                        "\"/></clipPath></defs>\n<g clip-path=\"url(#mode-shape-board-1)\">\n"
                        "<rect x=\"0\" y=\"0\" width=\"220\" height=\"55\" fill=\"#b2182b\"/>\n"
                        "</g>\n<path d=\"" +
                        board +
                        "\" fill=\"none\" stroke=\"#333333\" stroke-width=\"1\" "
                        "shape-rendering=\"auto\"/>\n</svg>\n"));
}

TEST(ModeShapes, WithoutDisplacementsOrModelThereAreNone) {
  TempDir dir;
  EXPECT_FALSE(ReadModeShapes(dir.str(), dir.file("model.qmod"), {0, 0, 1, 1}, 1.6, {100.0}, {})
                   .has_value());
  const std::string model = dir.write("model.qmod", "1\nid x y z\n1 0.5 0.5 0\n");
  const auto shapes = ReadModeShapes(dir.str(), model, {0, 0, 1, 1}, 1.6, {100.0, 200.0}, {});
  ASSERT_TRUE(shapes.has_value());
  EXPECT_TRUE(shapes->modes.empty());
  ASSERT_EQ(shapes->missing.size(), 1u);
  EXPECT_EQ(shapes->missing[0],
            "the analysis directory holds no readable displacement file (result-1.qdis and on): "
            "no mode shapes");
}

}  // namespace
