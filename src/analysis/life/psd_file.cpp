// Reads a breakpoint profile, checking every line before any of it is used.
#include "analysis/life/psd_file.h"

#include <string_view>
#include <vector>

#include "text/diagnostics.h"
#include "text/line_reader.h"
#include "text/text_scanner.h"

namespace tqs::life {

namespace {

// Reads a breakpoint file into a Psd, or reports the first fault found and returns nothing. Each
// line is trimmed, then passed over if blank or a comment, matched against the header if none has
// been seen, or split at its comma into a point. Points are checked against their predecessor as
// they arrive, and Psd::Make has the final word on the whole list. The text views refer to the
// current line, so numbers are parsed before the next one is read.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

constexpr std::string_view kMeaning = "; no life is computed from this profile";

}  // namespace

std::optional<Psd> ReadPsdFile(const std::string& path) {
  LineReader reader;
  if (!reader.Open(path)) {
    ReportError(path, 0, "the profile file cannot be opened" + std::string(kMeaning));
    return std::nullopt;
  }
  std::vector<PsdPoint> points;
  bool header = false;
  std::string_view line;
  LineReader::Status status;
  while ((status = reader.Next(line)) == LineReader::Status::Line) {
    const std::string_view text = Trimmed(line);
    // Skipped before the header is looked for, so comments may also stand above it.
    if (text.empty() || IsComment(text)) continue;
    const long at = reader.LineNumber();
    if (!header) {
      // Only the outer blanks were trimmed: a space beside the comma inside the header makes it
      // differ.
      if (text != kPsdFileHeader) {
        ReportError(path, at,
                    "the header must be \"" + std::string(kPsdFileHeader) + "\", not \"" +
                        std::string(text) + "\"" + std::string(kMeaning));
        return std::nullopt;
      }
      header = true;
      continue;
    }
    // Only the first comma splits the line; anything after it, further commas included, goes to
    // the second number's parser. A missing comma leaves both values empty and so shares the
    // message for unreadable numbers.
    const std::size_t comma = text.find(',');
    const auto f =
        comma == std::string_view::npos ? std::nullopt : ParseWholeDouble(text.substr(0, comma));
    const auto w =
        comma == std::string_view::npos ? std::nullopt : ParseWholeDouble(text.substr(comma + 1));
    if (!f || !w) {
      ReportError(path, at,
                  "the line must be two numbers, frequency_hz,g2_per_hz: \"" + std::string(text) +
                      "\"" + std::string(kMeaning));
      return std::nullopt;
    }
    const PsdPoint point{*f, *w};
    // Checked line by line, so that the message names the line at fault.
    if (auto fault = BreakpointFault(points.empty() ? nullptr : &points.back(), point)) {
      ReportError(path, at, *fault + std::string(kMeaning));
      return std::nullopt;
    }
    points.push_back(point);
  }
  // Must precede the header test, or an overlong first line would draw a second, misleading error
  // about a missing header.
  if (status == LineReader::Status::TooLong) return std::nullopt;  // reported by the reader
  if (!header) {
    ReportError(
        path, reader.LineNumber(),
        "the file holds no header \"" + std::string(kPsdFileHeader) + "\"" + std::string(kMeaning));
    return std::nullopt;
  }
  std::string why;
  // Every point has already passed the same breakpoint check, so what remains for Make to refuse
  // is a list of fewer than two points.
  auto psd = Psd::Make(std::move(points), &why);
  if (!psd) ReportError(path, reader.LineNumber(), why + std::string(kMeaning));
  return psd;
}

}  // namespace tqs::life
