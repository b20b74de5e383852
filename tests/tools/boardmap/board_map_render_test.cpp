// The board map rendered to pixels: every part in the colour of its severity, where it belongs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "boardmap/board_map.h"
#include "boardmap/map_layout.h"
#include "boardmap/severity_palette.h"
#include "boardmap/svg_writer.h"
#include "support/png_image.h"
#include "support/test_files.h"
#include "text/files.h"
#include "tools/boardmap/map_colours.h"
#include "tools/boardmap/map_test_board.h"
#include "tools/tqs/tqs_runner.h"

namespace {

using tqs::cli::kBottomSide;
using tqs::cli::kTopSide;
using tqs::cli::MapPoint;
using tqs_test::BoardCopy;
using tqs_test::BoardFill;
using tqs_test::Rgb;
using tqs_test::SeverityFill;
using tqs_test::TempDir;

bool HaveRenderer() { return std::system("command -v rsvg-convert >/dev/null 2>&1") == 0; }

std::optional<tqs_test::PngImage> Render(const std::string& svg, const std::string& png) {
  const std::string command = "rsvg-convert -o '" + png + "' '" + svg + "'";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  return tqs_test::PngImage::Read(png);
}

// The test board drawn by `tqs map` and rendered, with the layout of its picture, so that a test
// can look at the pixel where a point of the board is drawn.
class RenderedBoardMap : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveRenderer()) GTEST_SKIP() << "rsvg-convert is not installed";
    dir_ = BoardCopy(temp_);
    const auto result = tqs_test::RunTqs({"map", dir_});
    ASSERT_EQ(result.status, 0) << result.err;
    image_ = Render(tqs::JoinPath(dir_, "board_map.svg"), temp_.file("map.png"));
    ASSERT_TRUE(image_.has_value());

    ASSERT_TRUE(tqs::cli::ReadBoardPicture(tqs::cli::DefaultMapSources(dir_), picture_).ok());
    layout_.emplace(tqs::cli::LayoutOf(picture_));
    ASSERT_EQ(image_->width(), static_cast<int>(layout_->Width()));
  }

  Rgb At(int side, MapPoint board) const {
    const MapPoint p = layout_->ToCanvas(side, board);
    return image_->At(p.x, p.y);
  }

  TempDir temp_;
  std::string dir_;
  std::optional<tqs_test::PngImage> image_;
  tqs::cli::BoardPicture picture_;
  std::optional<tqs::cli::MapLayout> layout_;
};

// Points a little below each part's middle, clear of its designator.
TEST_F(RenderedBoardMap, EveryPartIsFilledWithTheColourOfItsSeverity) {
  EXPECT_EQ(At(kTopSide, {15, 12}), SeverityFill(3));     // U1 high
  EXPECT_EQ(At(kTopSide, {35, 12}), SeverityFill(2));     // U2 medium
  EXPECT_EQ(At(kTopSide, {60, 21}), SeverityFill(1));     // R3 low
  EXPECT_EQ(At(kTopSide, {85, 12}), SeverityFill(0));     // C4 without a failed-parts record
  EXPECT_EQ(At(kBottomSide, {15, 22}), SeverityFill(3));  // B5 high
  EXPECT_EQ(At(kBottomSide, {65, 7}), SeverityFill(2));   // Q"7<&> medium
  EXPECT_EQ(At(kTopSide, {50, 5}), BoardFill());          // bare board
  EXPECT_EQ(At(kBottomSide, {50, 35}), BoardFill());
}

TEST_F(RenderedBoardMap, LegendShowsTheColourOfEverySeverity) {
  for (int s = 0; s < 4; ++s) {
    const tqs::cli::MapRect swatch = layout_->Swatch(s);
    EXPECT_EQ(image_->At((swatch.minX + swatch.maxX) / 2, (swatch.minY + swatch.maxY) / 2),
              SeverityFill(s))
        << "severity " << s;
  }
}

// R3's corners make a diamond around (60, 25) reaching 10 units in each direction.
TEST_F(RenderedBoardMap, RotatedPartIsDrawnRotated) {
  // Inside the corners' axis-parallel box, outside the diamond.
  EXPECT_EQ(At(kTopSide, {51.5, 16.5}), BoardFill());
  EXPECT_EQ(At(kTopSide, {68.5, 33.5}), BoardFill());
  // Near the tips, outside any upright square of the diamond's area.
  EXPECT_EQ(At(kTopSide, {60, 33.5}), SeverityFill(1));
  EXPECT_EQ(At(kTopSide, {68.5, 25}), SeverityFill(1));
}

TEST_F(RenderedBoardMap, BottomSideIsSeenFromBelow) {
  // B5 lies near the board's left edge (x 5 to 25): seen from below it is near the right edge.
  const MapPoint b5 = layout_->ToCanvas(kBottomSide, {15, 25});
  const tqs::cli::MapRect view = layout_->View(kBottomSide);
  EXPECT_GT(b5.x, (view.minX + view.maxX) / 2);
  EXPECT_EQ(image_->At(b5.x, b5.y), SeverityFill(3));
  // Where a view from above would show it, the bottom view shows bare board.
  const MapPoint fromAbove = layout_->ToCanvas(kTopSide, {15, 25});
  const double shift = view.minX - layout_->View(kTopSide).minX;
  EXPECT_EQ(image_->At(fromAbove.x + shift, fromAbove.y), BoardFill());
}

}  // namespace
