// Routing the library's diagnostics and progress reports to the terminal.
#include "tqs/diagnostics_printer.h"

#include <utility>

#include "verdicts/printable_text.h"

namespace tqs::cli {

std::string FormatDiagnostic(const TQS_Diagnostic& diagnostic) {
  std::string text = diagnostic.level == TQS_Diagnostic::Error ? "tqs: error: " : "tqs: warning: ";
  // Messages quote what input files hold, control characters included.
  text += PrintableText(diagnostic.file);
  if (diagnostic.line != 0) text += ':' + std::to_string(diagnostic.line);
  text += ": ";
  text += PrintableText(diagnostic.message);
  return text;
}

ScopedReporting::ScopedReporting(ProgressDisplay& display, std::string readAs,
                                 std::string shownAs) {
  TQS_SetDiagnosticHandler([&display, errors = errors_, readAs = std::move(readAs),
                            shownAs = std::move(shownAs)](const TQS_Diagnostic& d) {
    if (d.level == TQS_Diagnostic::Error) ++*errors;
    if (readAs.empty() || d.file != readAs) {
      display.Message(FormatDiagnostic(d));
      return;
    }
    TQS_Diagnostic renamed = d;
    renamed.file = shownAs;
    display.Message(FormatDiagnostic(renamed));
  });
  TQS_SetProgressObserver([&display](const TQS_Progress& p) { display.Update(p); });
}

ScopedReporting::~ScopedReporting() {
  TQS_SetDiagnosticHandler({});
  TQS_SetProgressObserver({});
}

}  // namespace tqs::cli
