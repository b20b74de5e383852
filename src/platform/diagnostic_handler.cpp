// The process-wide diagnostic handler: the one place that holds it, inside the library, so that
// the library's findings and those of the tools built on it reach the same handler.
#include <utility>

#include "tqsolver/host.h"

namespace {

TQS_DiagnosticHandler& Handler() {
  static TQS_DiagnosticHandler handler;
  return handler;
}

}  // namespace

void TQS_SetDiagnosticHandler(TQS_DiagnosticHandler handler) { Handler() = std::move(handler); }

void TQS_ReportDiagnostic(const TQS_Diagnostic& diagnostic) {
  if (const auto& handler = Handler()) handler(diagnostic);
}
