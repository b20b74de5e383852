// The summary log read back for the board map's title and tooltips.
#include "boardmap/summary_modes.h"

#include <string_view>

#include "platform/line_reader.h"
#include "platform/text_scanner.h"

namespace tqs::cli {

namespace {

constexpr std::string_view kModeCountLine = "# Frequencies: ";
constexpr std::string_view kTableHeader =
    "Index:  Frequency  MaxStress  MaxSNodeID  NormFactor  SFactor";

// A mode row: the mode number, a colon, the frequency, then columns of no use here.
std::optional<double> RowFrequency(std::string_view line) {
  TextScanner in(line);
  if (!in.Int() || in.Char() != ':') return std::nullopt;
  return in.Double();
}

}  // namespace

std::optional<SummaryModes> ReadSummaryModes(const std::string& path) {
  LineReader reader;
  if (!reader.Open(path)) return std::nullopt;

  std::optional<SummaryModes> last;
  bool inTable = false;
  std::string_view line;
  while (reader.Next(line) == LineReader::Status::Line) {
    if (line.starts_with(kModeCountLine)) {
      TextScanner in(line.substr(kModeCountLine.size()));
      last = SummaryModes{};
      last->numModes = in.Int().value_or(0);
      inTable = false;
      continue;
    }
    if (!last) continue;
    if (line == kTableHeader) {
      last->frequencies.clear();
      inTable = true;
      continue;
    }
    if (inTable) {
      if (const auto frequency = RowFrequency(line)) {
        last->frequencies.push_back(*frequency);
        continue;
      }
      inTable = false;
    }
    if (line == "SMA parameters:") last->analysis = "stress";
    if (line == "DMA parameters:") last->analysis = "transition";
  }
  return last;
}

}  // namespace tqs::cli
