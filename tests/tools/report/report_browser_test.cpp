// The report as a browser shows it: the map's colours on screen, a row for every part in the DOM,
// and a printout. Skipped, with a message, where no Chromium is installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <regex>
#include <string>

#include "boardmap/severity_palette.h"
#include "boardmap/svg_writer.h"
#include "report/run_report.h"
#include "support/png_image.h"
#include "support/test_files.h"
#include "text/files.h"
#include "tools/boardmap/map_colours.h"
#include "tools/boardmap/map_test_board.h"
#include "tools/report/headless_browser.h"
#include "tools/tqs/tqs_runner.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using tqs::cli::kBottomSide;
using tqs::cli::kTopSide;
using tqs::cli::MapPoint;
using tqs_test::BoardFill;
using tqs_test::Rgb;
using tqs_test::SeverityFill;

constexpr const char* kMarkupDesignator = "<i>B5</i>";

void Replace(const std::string& path, const std::string& from, const std::string& to) {
  std::string text = tqs_test::ReadFile(path);
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  tqs_test::WriteFile(path, text);
}

// Text as the browser writes it back into the DOM.
std::string DomText(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else {
      out += c;
    }
  }
  return out;
}

// The map test board, one designator made of markup, and its report.
class ReportInBrowser : public ::testing::Test {
 protected:
  void SetUp() override {
    browser_ = tqs_test::HeadlessBrowser::Find();
    if (!browser_) {
      GTEST_SKIP() << "no Chromium: install it (scripts/setup-deps.sh) or name it in TQS_CHROMIUM";
    }
    dir_ = tqs_test::BoardCopy(temp_);
    for (const char* file : {"bbox.txt", "FailedParts.txt"}) {
      Replace(tqs::JoinPath(dir_, file), "B5", kMarkupDesignator);
    }
    page_ = temp_.file("report.html");
    const auto result = tqs_test::RunTqs({"report", dir_, "-o", page_});
    ASSERT_EQ(result.status, 0) << result.err;
  }

  tqs_test::TempDir temp_;
  std::optional<tqs_test::HeadlessBrowser> browser_;
  std::string dir_;
  std::string page_;
};

TEST_F(ReportInBrowser, TheMapShowsEveryPartInTheColourOfItsSeverity) {
  const std::string png = temp_.file("report.png");
  ASSERT_TRUE(browser_->Screenshot(page_, png, 1400, 1000));
  const auto image = tqs_test::PngImage::Read(png);
  ASSERT_TRUE(image.has_value());

  // The board's fill is the map's own colour: where it lies on the screen places the map.
  const Rgb board = BoardFill();
  int left = image->width(), right = -1, top = image->height(), bottom = -1;
  for (int y = 0; y < image->height(); ++y) {
    for (int x = 0; x < image->width(); ++x) {
      if (image->At(x, y) != board) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  ASSERT_GE(right, 0) << "no board on the screen";

  tqs::cli::BoardPicture picture;
  ASSERT_TRUE(tqs::cli::ReadBoardPicture(tqs::cli::DefaultMapSources(dir_), picture).ok());
  const tqs::cli::MapLayout layout = tqs::cli::LayoutOf(picture);
  const tqs::cli::MapRect& b = *picture.board;
  const MapPoint topLeft = layout.ToCanvas(kTopSide, {b.minX, b.maxY});
  const MapPoint bottomRight = layout.ToCanvas(kBottomSide, {b.minX, b.minY});
  // Drawn at its own size: the fill lies one pixel inside the board's two-pixel outline, give or
  // take the pixels the outline's smoothed edges cover.
  ASSERT_NEAR(right - left, bottomRight.x - topLeft.x - 2, 3);
  ASSERT_NEAR(bottom - top, bottomRight.y - topLeft.y - 2, 3);
  const double dx = left - 1 - topLeft.x;
  const double dy = top - 1 - topLeft.y;
  const auto at = [&](int side, MapPoint p) {
    const MapPoint c = layout.ToCanvas(side, p);
    return image->At(c.x + dx, c.y + dy);
  };

  // Points a little below each part's middle, clear of its designator.
  EXPECT_EQ(at(kTopSide, {15, 12}), SeverityFill(3));     // U1
  EXPECT_EQ(at(kTopSide, {35, 12}), SeverityFill(2));     // U2
  EXPECT_EQ(at(kTopSide, {60, 21}), SeverityFill(1));     // R3
  EXPECT_EQ(at(kTopSide, {85, 12}), SeverityFill(0));     // C4, no verdict of failure
  EXPECT_EQ(at(kBottomSide, {15, 22}), SeverityFill(3));  // <i>B5</i>
  EXPECT_EQ(at(kBottomSide, {65, 7}), SeverityFill(2));   // Q"7<&>
  EXPECT_EQ(at(kTopSide, {50, 5}), board);
}

TEST_F(ReportInBrowser, EveryPartHasItsRowAndNoDesignatorBecomesMarkup) {
  const std::string dom = temp_.file("dom.html");
  ASSERT_TRUE(browser_->DumpDom(page_, dom));
  const std::string html = tqs_test::ReadFile(dom);

  const std::regex row("<tr class=\"part-row");
  EXPECT_EQ(
      std::distance(std::sregex_iterator(html.begin(), html.end(), row), std::sregex_iterator()),
      7);
  for (const std::string refdes : {"U1", "U2", "R3", "C4", kMarkupDesignator, "Q\"7<&>", "X9"}) {
    EXPECT_THAT(html, HasSubstr("<td class=\"refdes\">" + DomText(refdes) + "</td>")) << refdes;
  }
  EXPECT_THAT(html, Not(HasSubstr("<i>")));
  EXPECT_THAT(html, Not(HasSubstr("<script")));
}

TEST_F(ReportInBrowser, PrintsWithTheMapOnAPageOfItsOwn) {
  const std::string pdf = temp_.file("report.pdf");
  ASSERT_TRUE(browser_->PrintToPdf(page_, pdf));
  const std::string text = tqs_test::ReadFile(pdf);
  EXPECT_EQ(text.substr(0, 5), "%PDF-");
  std::smatch count;
  ASSERT_TRUE(std::regex_search(text, count, std::regex("/Type /Pages[^>]*/Count (\\d+)")) ||
              std::regex_search(text, count, std::regex("/Count (\\d+)")));
  EXPECT_GE(std::stoi(count[1]), 2);
}

// The summary, map included, prints on one A4 page by itself, also for a board far taller than
// it is wide: the page cut after the summary prints to a single page.
TEST_F(ReportInBrowser, TheSummaryFitsOnePage) {
  for (const bool tall : {false, true}) {
    if (tall) {
      Replace(tqs::JoinPath(dir_, "bbox_simplified.txt"), "0 0 100 40 1.6", "0 0 100 400 1.6");
      ASSERT_EQ(tqs_test::RunTqs({"report", dir_, "-o", page_}).status, 0);
    }
    const std::string html = tqs_test::ReadFile(page_);
    const std::string end = "</figure>\n</section>\n</section>\n";
    const auto at = html.find(end);
    ASSERT_NE(at, std::string::npos);
    const std::string summary = temp_.file("summary.html");
    tqs_test::WriteFile(summary, html.substr(0, at + end.size()) + "</body>\n</html>\n");
    const std::string pdf = temp_.file("summary.pdf");
    ASSERT_TRUE(browser_->PrintToPdf(summary, pdf));
    std::smatch count;
    const std::string text = tqs_test::ReadFile(pdf);
    ASSERT_TRUE(std::regex_search(text, count, std::regex("/Type /Pages[^>]*/Count (\\d+)")) ||
                std::regex_search(text, count, std::regex("/Count (\\d+)")));
    EXPECT_EQ(std::stoi(count[1]), 1) << (tall ? "tall board" : "board");
  }
}

// On the width of an A4 page less its margins (182 mm, 688 CSS px), with the print rules in force,
// nothing sticks out to be cut off: not the parts table with its failing modes and every mode's
// figure, as tqs run writes it for the screwed example, nor the life table or the mode shapes.
// The check runs in a copy of the page with the print rules made the screen's and a script that
// writes the widest element into the title; the report itself has no script.
TEST_F(ReportInBrowser, EveryTableFitsTheWidthOfAnA4Page) {
  const std::string screwed = (temp_.path() / "screwed").string();
  tqs_test::CopyExample("screwed/analysis", screwed);
  ASSERT_EQ(
      tqs_test::RunTqs({"life", screwed, "--profile", "navmat", "--axis", "z", "--duration", "1h"})
          .status,
      0);
  ASSERT_EQ(tqs_test::RunTqs({"run", screwed, "--quiet", "--analysis", "transition"}).status, 0);
  const std::string report = temp_.file("wide.html");
  ASSERT_EQ(
      tqs_test::RunTqs({"run", screwed, "--quiet", "--analysis", "stress", "--report", report})
          .status,
      0);
  const std::string html = tqs_test::ReadFile(report);
  ASSERT_THAT(html, HasSubstr("<th>Figure per mode</th>"));
  ASSERT_THAT(html, HasSubstr("<section class=\"life\""));
  Replace(report, "@media print {", "@media all {");
  Replace(report, "</body>",
          "<script>\nlet widest = 0, what = '';\n"
          "for (const e of document.querySelectorAll('table, tr, figure, svg, ul, p, h2')) {\n"
          "  const right = e.getBoundingClientRect().right;\n"
          "  if (right > widest) { widest = right; what = e.tagName + '.' + e.className; }\n"
          "}\n"
          "document.title = (widest <= document.documentElement.clientWidth ? 'fits' : "
          "'too wide: ' + what + ' ' + widest);\n</script>\n</body>");
  const std::string dom = temp_.file("wide-dom.html");
  ASSERT_TRUE(browser_->DumpDomAt(report, dom, 688, 1000));
  EXPECT_THAT(tqs_test::ReadFile(dom), HasSubstr("<title>fits</title>"));
}

// A part the run did not examine has a grey-blue row, which no other row of the table has: the tiny
// example's C4 is below the height limit, and the test board's parts all have verdicts.
TEST_F(ReportInBrowser, PartsNotExaminedHaveGreyBlueRows) {
  const std::string tiny = (temp_.path() / "tiny").string();
  tqs_test::CopyExample("tiny", tiny);
  const std::string run = temp_.file("run.html");
  ASSERT_EQ(tqs_test::RunTqs({"run", tiny, "--quiet", "--report", run}).status, 0);
  const auto greyPixels = [&](const std::string& page) {
    const std::string png = temp_.file("rows.png");
    EXPECT_TRUE(browser_->Screenshot(page, png, 1400, 3000));
    const auto image = tqs_test::PngImage::Read(png);
    EXPECT_TRUE(image.has_value());
    int count = 0;
    for (int y = 0; image && y < image->height(); ++y) {
      for (int x = 0; x < image->width(); ++x) count += image->At(x, y) == Rgb{228, 233, 239};
    }
    return count;
  };
  EXPECT_GT(greyPixels(run), 1000);
  EXPECT_EQ(greyPixels(page_), 0);
}

}  // namespace
