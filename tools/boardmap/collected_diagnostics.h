// The library's diagnostics gathered into an outcome instead of printed, for as long as a tool
// reads its inputs.
#pragma once

#include <string>
#include <utility>

#include "boardmap/board_map.h"
#include "tqsolver/host.h"

namespace tqs::cli {

// Collects the diagnostics of the library, and the tool's own warnings, into the outcome for as
// long as this lives; progress is switched off meanwhile. A diagnostic about the private copy the
// library reads is shown as one about the file the user named.
class CollectedDiagnostics {
 public:
  CollectedDiagnostics(MapOutcome& outcome, std::string readAs, std::string shownAs) {
    TQS_SetProgressObserver({});
    TQS_SetDiagnosticHandler([&outcome, readAs = std::move(readAs),
                              shownAs = std::move(shownAs)](const TQS_Diagnostic& d) {
      const auto kind =
          d.level == TQS_Diagnostic::Error ? MapMessage::Kind::Error : MapMessage::Kind::Warning;
      const bool renamed = !readAs.empty() && d.file == readAs;
      outcome.messages.push_back({kind, renamed ? shownAs : d.file, d.line, d.message});
    });
  }
  ~CollectedDiagnostics() { TQS_SetDiagnosticHandler({}); }
  CollectedDiagnostics(const CollectedDiagnostics&) = delete;
  CollectedDiagnostics& operator=(const CollectedDiagnostics&) = delete;
};

}  // namespace tqs::cli
