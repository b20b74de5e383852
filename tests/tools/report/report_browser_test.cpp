// The report as a browser shows it: the map's colours on screen, a row for every part in the DOM,
// and a printout. Skipped, with a message, where no Chromium is installed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "boardmap/severity_palette.h"
#include "boardmap/svg_writer.h"
#include "report/run_report.h"
#include "support/png_image.h"
#include "support/test_files.h"
#include "text/files.h"
#include "tools/boardmap/map_colours.h"
#include "tools/boardmap/map_test_board.h"
#include "tools/report/headless_browser.h"
#include "tools/report/pdf_words.h"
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

// The screwed example with `copies` more of each of its parts, placed where the part is, named
// with a letter after its designator (C2A, C2B, …): after the life analysis and a transition run, a
// stress run writes its report into `report`, the parts table with every mode's figure, then the
// earlier transition run's table and the life table.
void WriteScrewedReport(const std::string& dir, int copies, const std::string& report) {
  tqs_test::CopyExample("screwed/analysis", dir);
  for (const char* name : {"bbox.txt", "bbox_simplified.txt", "part_bodies.csv"}) {
    const std::string path = tqs::JoinPath(dir, name);
    std::istringstream lines(tqs_test::ReadFile(path));
    std::string text, more, line;
    const char separator = std::string_view(name).ends_with(".csv") ? ',' : ' ';
    for (bool header = true; std::getline(lines, line); header = false) {
      text += line + '\n';
      const auto cut = line.find(separator);
      if (header || line.starts_with("#") || line.starts_with("board_outline") ||
          cut == std::string::npos) {
        continue;
      }
      for (int k = 0; k < copies; ++k) {
        more += line.substr(0, cut) + static_cast<char>('A' + k) + line.substr(cut) + '\n';
      }
    }
    tqs_test::WriteFile(path, text + more);
  }
  ASSERT_EQ(
      tqs_test::RunTqs({"life", dir, "--profile", "navmat", "--axis", "z", "--duration", "1h"})
          .status,
      0);
  ASSERT_EQ(tqs_test::RunTqs({"run", dir, "--quiet", "--analysis", "transition"}).status, 0);
  ASSERT_EQ(
      tqs_test::RunTqs({"run", dir, "--quiet", "--analysis", "stress", "--report", report}).status,
      0);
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
  const std::string report = temp_.file("wide.html");
  ASSERT_NO_FATAL_FAILURE(WriteScrewedReport((temp_.path() / "screwed").string(), 0, report));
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

// Printed to A4, a report of 40 parts and three analyses (17 pages) starts every page of a parts or
// life table with the table's header and keeps every row whole on one page: below each header the
// next row begins, with nothing of a row cut off the page before, and under the headers every row
// of the tables is found once, in the order of the page. Each failing mode keeps its severity on
// its line, and the summary ends on page 1: the parts begin page 2.
TEST_F(ReportInBrowser, PrintsOnA4WithNoTableRowCutAcrossPages) {
  const auto pdfWords = tqs_test::PdfWords::Find();
  if (!pdfWords) GTEST_SKIP() << "no pdftotext: install poppler-utils (scripts/setup-deps.sh)";
  const std::string report = temp_.file("long.html");
  ASSERT_NO_FATAL_FAILURE(WriteScrewedReport((temp_.path() / "screwed").string(), 3, report));
  const std::string html = tqs_test::ReadFile(report);
  std::vector<std::string> rows;
  const std::regex row("<tr class=\"(part|life)-row[^\"]*\" data-refdes=\"([^\"]*)\"");
  for (auto r = std::sregex_iterator(html.begin(), html.end(), row); r != std::sregex_iterator();
       ++r) {
    rows.push_back((*r)[2]);
  }
  ASSERT_EQ(rows.size(), 120u);  // 40 parts in each of the three tables

  const std::string pdf = temp_.file("long.pdf");
  ASSERT_TRUE(browser_->PrintToPdf(report, pdf));
  const auto pages = pdfWords->Read(pdf);
  ASSERT_TRUE(pages.has_value());
  ASSERT_GE(pages->size(), 6u);
  // A4 is 210 × 297 mm, 595.3 × 841.9 pt.
  for (const tqs_test::PdfPage& page : *pages) {
    EXPECT_NEAR(page.width, 595.3, 1);
    EXPECT_NEAR(page.height, 841.9, 1);
  }

  // The words of the tables' headers, which may wrap within their cells.
  const std::string headerText =
      "Rank Refdes Part number Side Status Severity Failing modes Figure per mode Class c Z 3σ "
      "(mm) allow Cycles to failure Damage Life (h) Margin";
  std::istringstream headerWords(headerText);
  const std::vector<std::string> header{std::istream_iterator<std::string>(headerWords), {}};
  const auto isHeaderWord = [&](const std::string& w) {
    return std::find(header.begin(), header.end(), w) != header.end();
  };
  std::vector<std::string> found;
  int headers = 0;
  for (std::size_t p = 0; p < pages->size(); ++p) {
    const std::vector<tqs_test::PdfLine>& lines = (*pages)[p].lines;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (!lines[i].Has("Rank") || !lines[i].Has("Refdes")) continue;
      ++headers;
      const auto wordAt = [&](const tqs_test::PdfLine& line, std::string_view text) {
        return *std::find_if(line.words.begin(), line.words.end(),
                             [&](const tqs_test::PdfWord& w) { return w.text == text; });
      };
      // A cell's text starts where its column's header does; what starts left of the table's
      // first column is no longer the table.
      const double rankX = wordAt(lines[i], "Rank").xMin;
      const double refdesX = wordAt(lines[i], "Refdes").xMin;
      bool rowBegun = false;
      for (std::size_t j = i + 1; j < lines.size(); ++j) {
        const tqs_test::PdfLine& line = lines[j];
        if (line.words.front().xMin < rankX - 1 || (line.Has("Rank") && line.Has("Refdes"))) break;
        const auto refdes = std::find_if(
            line.words.begin(), line.words.end(),
            [&](const tqs_test::PdfWord& w) { return std::abs(w.xMin - refdesX) < 1.5; });
        if (refdes != line.words.end()) {
          found.push_back(refdes->text);
          rowBegun = true;
        } else if (!rowBegun) {
          EXPECT_TRUE(std::all_of(line.words.begin(), line.words.end(),
                                  [&](const tqs_test::PdfWord& w) { return isHeaderWord(w.text); }))
              << "page " << p + 1 << ": \"" << line.Text()
              << "\" goes on a row that the page before began";
        }
      }
    }
  }
  EXPECT_EQ(found, rows);
  EXPECT_GT(headers, 3);  // a header repeated on the pages a table goes on to

  for (std::size_t p = 0; p < pages->size(); ++p) {
    for (const tqs_test::PdfLine& line : (*pages)[p].lines) {
      for (std::size_t w = 0; w < line.words.size(); ++w) {
        if (line.words[w].text != "Hz:") continue;
        const std::string next = w + 1 < line.words.size() ? line.words[w + 1].text : "";
        EXPECT_TRUE(next == "none" || next == "low" || next == "medium" || next == "high")
            << "page " << p + 1 << ": a failing mode wraps: " << line.Text();
      }
    }
  }

  ASSERT_FALSE((*pages)[0].lines.empty());
  EXPECT_EQ((*pages)[0].lines.front().Text(), "Vibration report");
  ASSERT_FALSE((*pages)[1].lines.empty());
  EXPECT_EQ((*pages)[1].lines.front().Text(), "Parts: stress analysis, the last run");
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
