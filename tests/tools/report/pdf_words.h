// Test helper: the words of a PDF with their places on each page, as poppler's pdftotext reads
// them back, so that a test can see where a printed page broke.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/test_files.h"
#include "tools/report/headless_browser.h"

namespace tqs_test {

struct PdfWord {
  std::string text;
  // In PDF points from the page's upper left corner.
  double xMin = 0, yMin = 0;
};

// The words of one baseline, left to right.
struct PdfLine {
  std::vector<PdfWord> words;

  bool Has(std::string_view text) const {
    return std::any_of(words.begin(), words.end(),
                       [&](const PdfWord& w) { return w.text == text; });
  }
  std::string Text() const {
    std::string text;
    for (const PdfWord& w : words) text += (text.empty() ? "" : " ") + w.text;
    return text;
  }
};

struct PdfPage {
  double width = 0, height = 0;
  // Top to bottom.
  std::vector<PdfLine> lines;
};

class PdfWords {
 public:
  // pdftotext on PATH; empty when it is not installed.
  static std::optional<PdfWords> Find() {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
      const std::filesystem::path candidate = std::filesystem::path(dir) / "pdftotext";
      if (::access(candidate.c_str(), X_OK) == 0) return PdfWords(candidate.string());
    }
    return std::nullopt;
  }

  // Every page of `pdf`; empty when pdftotext cannot read it.
  std::optional<std::vector<PdfPage>> Read(const std::string& pdf) const {
    const TempDir temp;
    const std::string layout = temp.file("layout.html");
    const std::string command =
        ShellQuoted(program_) + " -bbox-layout " + ShellQuoted(pdf) + ' ' + ShellQuoted(layout);
    if (std::system((command + " 2>/dev/null").c_str()) != 0) return std::nullopt;
    const std::string text = ReadFile(layout);
    std::vector<PdfPage> pages;
    for (auto at = text.find("<page "); at != std::string::npos; at = text.find("<page ", at)) {
      const auto end = text.find("</page>", at);
      if (end == std::string::npos) return std::nullopt;
      const std::string_view page(text.data() + at, end - at);
      PdfPage out{Attribute(page, "width"), Attribute(page, "height"), {}};
      std::vector<PdfWord> words;
      for (auto w = page.find("<word "); w != std::string_view::npos; w = page.find("<word ", w)) {
        const auto open = page.find('>', w), close = page.find("</word>", w);
        if (open == std::string_view::npos || close == std::string_view::npos) return std::nullopt;
        const std::string_view tag = page.substr(w, open - w);
        words.push_back({Unescaped(std::string(page.substr(open + 1, close - open - 1))),
                         Attribute(tag, "xMin"), Attribute(tag, "yMin")});
        w = close;
      }
      // A word within 2 pt of a line's top is on that line: the cells of a table row share their
      // baseline, a subscript stays with its letter.
      std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) {
        return a.yMin != b.yMin ? a.yMin < b.yMin : a.xMin < b.xMin;
      });
      for (const PdfWord& w : words) {
        if (out.lines.empty() || w.yMin - out.lines.back().words.front().yMin > 2) {
          out.lines.emplace_back();
        }
        out.lines.back().words.push_back(w);
      }
      for (PdfLine& line : out.lines) {
        std::sort(line.words.begin(), line.words.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
      }
      pages.push_back(std::move(out));
      at = end;
    }
    return pages;
  }

 private:
  explicit PdfWords(std::string program) : program_(std::move(program)) {}

  // The number in `name="…"` of a tag; 0 when it has none.
  static double Attribute(std::string_view tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const auto at = tag.find(key);
    if (at == std::string_view::npos) return 0;
    return std::strtod(std::string(tag.substr(at + key.size(), 32)).c_str(), nullptr);
  }

  static std::string Unescaped(std::string text) {
    for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{"&lt;", "<"},
                                   {"&gt;", ">"},
                                   {"&quot;", "\""},
                                   {"&#39;", "'"},
                                   {"&amp;", "&"}}) {
      for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + 1)) {
        text.replace(at, from.size(), to);
      }
    }
    return text;
  }

  std::string program_;
};

}  // namespace tqs_test
