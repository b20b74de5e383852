// The board map's messages on the terminal, and its failures as exit statuses.
#include "tqs/map_report.h"

#include <ostream>

#include "tqs/command_support.h"
#include "tqs/diagnostics_printer.h"

namespace tqs::cli {

namespace {

// Turns a MapOutcome into terminal lines and an exit status. ReportMapOutcome prints the messages
// in order, then StatusOf translates the failure alone, so an Error message without a failure
// still gives 0.
int StatusOf(MapFailure failure) {
  switch (failure) {
    case MapFailure::None:
      return 0;
    case MapFailure::NoInput:
      return kNoInput;
    case MapFailure::CannotWrite:
      return kCannotCreate;
  }
  // Reached only by a value outside the cases above; leaving out a default label lets compilers
  // point at an enumerator the switch lacks.
  return kInternalError;
}

}  // namespace

int ReportMapOutcome(const MapOutcome& outcome, std::ostream& err) {
  for (const MapMessage& m : outcome.messages) {
    if (m.kind == MapMessage::Kind::Note) {
      err << "tqs: note: " << m.file << ": " << m.text << '\n';
      continue;
    }
    TQS_Diagnostic d;
    d.level = m.kind == MapMessage::Kind::Error ? TQS_Diagnostic::Error : TQS_Diagnostic::Warning;
    d.file = m.file;
    d.line = m.line;
    d.message = m.text;
    err << FormatDiagnostic(d) << '\n';
  }
  return StatusOf(outcome.failure);
}

}  // namespace tqs::cli
