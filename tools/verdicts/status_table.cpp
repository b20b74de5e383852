// Every part's status as a table for people, in the order of the bounding-box file.
#include <ostream>
#include <string>
#include <vector>

#include "verdicts/part_status.h"
#include "verdicts/printable_text.h"
#include "verdicts/text_columns.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

std::string Count(std::size_t n, const char* what) { return std::to_string(n) + ' ' + what; }

}  // namespace

// The parts are walked twice, since the opening line needs the totals before the first row is
// written.
void WriteStatusTable(std::ostream& out, const PartStatusList& statuses) {
  std::size_t failed = 0, passed = 0, unjudged = 0;
  for (const PartJudgement& p : statuses.parts) {
    if (p.status == ETQS_Part_Failed) {
      ++failed;
    } else if (p.status == ETQS_Part_Passed) {
      ++passed;
    } else {
      // Every unjudged status falls in here whatever its reason, so the three counts add up to the
      // number of parts.
      ++unjudged;
    }
  }
  const std::size_t n = statuses.parts.size();
  out << "Every part, " << statuses.analysis << " analysis: " << Count(n, n == 1 ? "part" : "parts")
      << ", " << Count(failed, "failed") << ", " << Count(passed, "passed") << ", "
      << Count(unjudged, "not examined") << '\n';
  // With no parts the line of zero counts is the whole output, without a blank line or a header.
  if (n == 0) return;
  std::vector<std::vector<std::string>> rows{{"Refdes", "Status", "Severity", "Reason"}};
  for (const PartJudgement& p : statuses.parts) {
    // Designators are escaped before the columns are measured, so a line break in one cannot split
    // its row. An unjudged part carries severity 0 just as a passed one does; its severity cell is
    // left blank so that the two are not confused.
    rows.push_back({PrintableText(p.refdes), std::string(StatusName(p.status)),
                    IsJudged(p.status) ? SeverityName(p.severity) : std::string(),
                    std::string(StatusReason(p.status))});
  }
  out << '\n';
  WriteColumns(out, rows, {Align::Left, Align::Left, Align::Left, Align::Left});
}

}  // namespace tqs::cli
