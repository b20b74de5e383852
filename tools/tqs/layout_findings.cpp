// Printing the layout commands' findings, in the form of every other tqs message.
#include "tqs/layout_findings.h"

#include <ostream>

#include "tqs/exit_codes.h"

namespace tqs::cli {

// Writes findings to the error stream one line each, in their stored order, and turns the outcome
// of a write into an exit status. ReportWriteOutcome prints the findings before it looks at the
// result, so warnings show after a success too.
void PrintFindings(std::ostream& err, const layout::Findings& findings) {
  for (const layout::Finding& f : findings.Items()) {
    const char* kind = f.kind == layout::Finding::Kind::Error     ? "error"
                       : f.kind == layout::Finding::Kind::Warning ? "warning"
                                                                  : "note";
    err << "tqs: " << kind << ": ";
    if (!f.file.empty()) {
      err << f.file << ':';
      if (f.line != 0) err << f.line << ':';
      err << ' ';
    }
    err << f.message << '\n';
  }
}

std::optional<int> ReportWriteOutcome(std::ostream& err, const layout::WriteOutcome& outcome,
                                      const std::string& dir) {
  PrintFindings(err, outcome.findings);
  if (outcome.written) return std::nullopt;
  err << "tqs: nothing was written into " << dir << '\n';
  return outcome.outputFailed ? kCannotCreate : kDataError;
}

}  // namespace tqs::cli
