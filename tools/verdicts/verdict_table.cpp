// The ranked verdicts as a table for people: one line per failing mode, the part named once.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "verdicts/printable_text.h"
#include "verdicts/text_columns.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// Tallies parts by severity and joins the counts in map order, so two high parts and one low give
// "3 failed parts: 2 high, 1 low". An empty list would leave nothing after the colon; WriteTable
// returns before calling it in that case.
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

}  // namespace

void WriteTable(std::ostream& out, const std::vector<PartVerdict>& ranked) {
  if (ranked.empty()) {
    out << "No failed parts.\n";
    return;
  }
  std::vector<std::vector<std::string>> rows{
      {"Refdes", "Severity", "Mode", "Frequency (Hz)", "Mode severity"}};
  for (const PartVerdict& p : ranked) {
    std::vector<std::string> row{PrintableText(p.refdes), SeverityName(p.severity)};
    // A part without modes still gets a line, but with two cells instead of five, so rows passed
    // to WriteColumns can be shorter than the heading.
    if (p.modes.empty()) rows.push_back(row);
    for (const ModeVerdict& m : p.modes) {
      rows.push_back({row[0], row[1], std::to_string(m.sfid), NumberText(m.frequency),
                      SeverityName(m.severity)});
      // Blanked after the first mode, so a part with three modes gives one named line and two with
      // empty first cells.
      row = {"", ""};
    }
  }
  out << Summary(ranked) << "\n\n";
  WriteColumns(out, rows, {Align::Left, Align::Left, Align::Right, Align::Right, Align::Left});
}

}  // namespace tqs::cli
