// The ranked verdicts as a table for people: one line per failing mode, the part named once.
#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "verdicts/printable_text.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

std::string Summary(const std::vector<PartVerdict>& ranked) {
  // Highest severity first, as the table below.
  std::map<int, int, std::greater<>> counts;
  for (const PartVerdict& p : ranked) ++counts[p.severity];
  std::string text =
      std::to_string(ranked.size()) + (ranked.size() == 1 ? " failed part: " : " failed parts: ");
  bool first = true;
  for (const auto& [severity, count] : counts) {
    if (!first) text += ", ";
    first = false;
    text += std::to_string(count) + ' ' + SeverityName(severity);
  }
  return text;
}

struct Row {
  std::string refdes, severity, mode, frequency, modeSeverity;
};

void Pad(std::string& line, const std::string& cell, std::size_t width, bool right) {
  const std::string fill(width > cell.size() ? width - cell.size() : 0, ' ');
  line += right ? fill + cell : cell + fill;
}

}  // namespace

void WriteTable(std::ostream& out, const std::vector<PartVerdict>& ranked) {
  if (ranked.empty()) {
    out << "No failed parts.\n";
    return;
  }
  std::vector<Row> rows{{"Refdes", "Severity", "Mode", "Frequency", "Mode severity"}};
  for (const PartVerdict& p : ranked) {
    Row row{PrintableText(p.refdes), SeverityName(p.severity), "", "", ""};
    if (p.modes.empty()) rows.push_back(row);
    for (const ModeVerdict& m : p.modes) {
      row.mode = std::to_string(m.sfid);
      row.frequency = NumberText(m.frequency);
      row.modeSeverity = SeverityName(m.severity);
      rows.push_back(row);
      row.refdes.clear();
      row.severity.clear();
    }
  }
  std::size_t wRefdes = 0, wSeverity = 0, wMode = 0, wFrequency = 0;
  for (const Row& r : rows) {
    wRefdes = std::max(wRefdes, r.refdes.size());
    wSeverity = std::max(wSeverity, r.severity.size());
    wMode = std::max(wMode, r.mode.size());
    wFrequency = std::max(wFrequency, r.frequency.size());
  }

  out << Summary(ranked) << "\n\n";
  for (const Row& r : rows) {
    std::string line;
    Pad(line, r.refdes, wRefdes, false);
    line += "  ";
    Pad(line, r.severity, wSeverity, false);
    line += "  ";
    Pad(line, r.mode, wMode, true);
    line += "  ";
    Pad(line, r.frequency, wFrequency, true);
    line += "  ";
    line += r.modeSeverity;
    line.erase(line.find_last_not_of(' ') + 1);
    out << line << '\n';
  }
}

}  // namespace tqs::cli
