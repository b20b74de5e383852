// The library's diagnostics gathered into an outcome instead of printed, for as long as a tool
// reads its inputs.
#pragma once

#include "boardmap/board_map.h"
#include "tqsolver/host.h"

namespace tqs::cli {

// Collects the diagnostics of the library, and the tool's own warnings, into the outcome for as
// long as this lives; progress is switched off meanwhile.
class CollectedDiagnostics {
 public:
  explicit CollectedDiagnostics(MapOutcome& outcome) {
    TQS_SetProgressObserver({});
    TQS_SetDiagnosticHandler([&outcome](const TQS_Diagnostic& d) {
      const auto kind =
          d.level == TQS_Diagnostic::Error ? MapMessage::Kind::Error : MapMessage::Kind::Warning;
      outcome.messages.push_back({kind, d.file, d.line, d.message});
    });
  }
  ~CollectedDiagnostics() { TQS_SetDiagnosticHandler({}); }
  CollectedDiagnostics(const CollectedDiagnostics&) = delete;
  CollectedDiagnostics& operator=(const CollectedDiagnostics&) = delete;
};

}  // namespace tqs::cli
