// The ranked verdicts as CSV: a header, then one row per part and failing mode.
#include <ostream>
#include <string>
#include <string_view>

#include "verdicts/printable_text.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// Quoted only when needed, with inner quotes doubled, so any spreadsheet reads the field back
// unchanged, whatever a designator holds.
std::string CsvField(std::string_view text) {
  const bool quote = text.find_first_of(",\"\r\n") != std::string_view::npos ||
                     (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quote) return std::string(text);
  std::string field = "\"";
  for (char c : text) {
    if (c == '"') field += '"';
    field += c;
  }
  return field + '"';
}

}  // namespace

void WriteCsv(std::ostream& out, const std::vector<PartVerdict>& ranked) {
  out << "rank,refdes,severity,sfid,frequency,mode_severity\n";
  int rank = 0;
  for (const PartVerdict& p : ranked) {
    ++rank;
    const std::string head = std::to_string(rank) + ',' + CsvField(PrintableText(p.refdes)) + ',' +
                             std::to_string(p.severity) + ',';
    if (p.modes.empty()) out << head << ",,\n";
    for (const ModeVerdict& m : p.modes) {
      out << head << m.sfid << ',' << NumberText(m.frequency) << ',' << m.severity << '\n';
    }
  }
}

}  // namespace tqs::cli
