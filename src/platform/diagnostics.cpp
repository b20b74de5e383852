// The diagnostics channel and its process-wide handler.
#include "platform/diagnostics.h"

#include <sstream>
#include <utility>

namespace {

// Builds a TQS_Diagnostic from each finding and passes it to the one handler the process holds.
// The reporting functions differ in level and subject and share Report, which calls the handler on
// the reporting thread before it returns. With no handler set, the finding is dropped.
TQS_DiagnosticHandler& Handler() {
  static TQS_DiagnosticHandler handler;
  return handler;
}

void Report(TQS_Diagnostic::Level level, std::string_view file, long line, std::string message,
            TQS_Diagnostic::Subject subject = TQS_Diagnostic::Input) {
  auto& handler = Handler();
  if (!handler) return;
  TQS_Diagnostic d;
  d.level = level;
  d.file = std::string(file);
  d.line = line;
  d.message = std::move(message);
  d.subject = subject;
  handler(d);
}

}  // namespace

void TQS_SetDiagnosticHandler(TQS_DiagnosticHandler handler) { Handler() = std::move(handler); }

namespace tqs {

void ReportWarning(std::string_view file, long line, std::string message) {
  Report(TQS_Diagnostic::Warning, file, line, std::move(message));
}

void ReportError(std::string_view file, long line, std::string message) {
  Report(TQS_Diagnostic::Error, file, line, std::move(message));
}

// Default stream formatting keeps six significant digits, so 1234567.0 reads 1.23457e+06.
std::string NumberText(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace tqs

namespace tqs {

void ReportOutputFailure(std::string_view path, std::string message) {
  Report(TQS_Diagnostic::Error, path, 0, std::move(message), TQS_Diagnostic::Output);
}

}  // namespace tqs
