// The holes and supports of a board model, read back from the geometry tqs model writes.
#include "boardmap/board_features.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/test_files.h"
#include "tools/boardmap/map_test_board.h"

namespace {

using tqs::cli::ReadBoardFeatures;
using tqs_test::TempDir;

TEST(BoardFeatures, HolesAndSupportsComeFromTheNamedLoopsOfTheGeometry) {
  TempDir dir;
  const auto features = ReadBoardFeatures(dir.write("board.geo", tqs_test::kBoardModelGeometry));
  // The test must stop here without a value, since the lines below read through the optional.
  ASSERT_TRUE(features.has_value());
  ASSERT_EQ(features->holes.size(), 1u);
  EXPECT_EQ(features->holes[0].centre.x, 90.0);
  EXPECT_EQ(features->holes[0].centre.y, 30.0);
  EXPECT_EQ(features->holes[0].diameter, 4.0);

  ASSERT_EQ(features->supports.size(), 2u);
  // The supports are not ordered by the number in their names: SUPPORT_2 comes first. It is a pad
  // given by its corners, and its hole of 0 means that it belongs to none.
  const auto& pad = features->supports[0];
  EXPECT_EQ(pad.name, "SUPPORT_2");
  EXPECT_EQ(pad.hole, 0);
  ASSERT_EQ(pad.corners.size(), 4u);
  EXPECT_EQ(pad.corners[0].x, 1.0);
  EXPECT_EQ(pad.corners[0].y, 18.0);
  EXPECT_EQ(pad.corners[2].x, 3.0);
  EXPECT_EQ(pad.corners[2].y, 22.0);
  const auto& ring = features->supports[1];
  EXPECT_EQ(ring.name, "SUPPORT_1");
  // Holes are counted from 1 here, so 1 means holes[0], whose centre at x 90 the ring shares. A
  // ring is described by centre and diameter and has no corners.
  EXPECT_EQ(ring.hole, 1);
  EXPECT_EQ(ring.centre.x, 90.0);
  EXPECT_EQ(ring.diameter, 8.0);
  EXPECT_TRUE(ring.corners.empty());
}

TEST(BoardFeatures, TheScrewedExampleHasFourHolesEachClampedByARing) {
  const auto features = ReadBoardFeatures(
      (std::filesystem::path(TQS_EXAMPLES_DIR) / "screwed" / "analysis" / "board.geo").string());
  ASSERT_TRUE(features.has_value());
  ASSERT_EQ(features->holes.size(), 4u);
  ASSERT_EQ(features->supports.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    // 3.2 has no exact binary form, so the exact comparison asks for the same double that the
    // literal gives.
    EXPECT_EQ(features->holes[i].diameter, 3.2);
    // Support i must name hole i + 1, which ties the order of the rings to that of the holes.
    EXPECT_EQ(features->supports[i].hole, static_cast<int>(i) + 1);
    EXPECT_EQ(features->supports[i].diameter, 7.0);
    EXPECT_EQ(features->supports[i].centre.x, features->holes[i].centre.x);
  }
  EXPECT_EQ(features->holes[3].centre.x, 108.0);
  EXPECT_EQ(features->holes[3].centre.y, 80.0);
}

TEST(BoardFeatures, NoGeometryNoFeatures) {
  TempDir dir;
  // The path is only named here and no file is written, so there is no value; a readable file
  // without holes or supports gives a value with two empty lists, and callers can tell the two
  // apart.
  EXPECT_FALSE(ReadBoardFeatures(dir.file("board.geo")).has_value());
  const auto none = ReadBoardFeatures(dir.write("board.geo", "Mesh.ElementOrder = 1;\n"));
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->holes.empty());
  EXPECT_TRUE(none->supports.empty());
}

}  // namespace
