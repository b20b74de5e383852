// The library's findings as diagnostics, handed to the process's diagnostic handler.
#include "text/diagnostics.h"

#include <sstream>
#include <utility>

namespace tqs {

namespace {

thread_local DiagnosticCapture* tCapture = nullptr;

}  // namespace

// To the capture of this thread, if one lives, else to the host.
void Dispatch(const TQS_Diagnostic& d) {
  if (tCapture != nullptr) {
    tCapture->held_.push_back(d);
  } else {
    TQS_ReportDiagnostic(d);
  }
}

DiagnosticCapture::DiagnosticCapture() : outer_(tCapture) { tCapture = this; }

DiagnosticCapture::~DiagnosticCapture() { tCapture = outer_; }

std::vector<TQS_Diagnostic> DiagnosticCapture::Take() { return std::exchange(held_, {}); }

void Replay(const std::vector<TQS_Diagnostic>& findings) {
  for (const TQS_Diagnostic& d : findings) Dispatch(d);
}

namespace {

void Report(TQS_Diagnostic::Level level, std::string_view file, long line, std::string message,
            TQS_Diagnostic::Subject subject = TQS_Diagnostic::Input) {
  TQS_Diagnostic d;
  d.level = level;
  d.file = std::string(file);
  d.line = line;
  d.message = std::move(message);
  d.subject = subject;
  Dispatch(d);
}

}  // namespace

void ReportWarning(std::string_view file, long line, std::string message) {
  Report(TQS_Diagnostic::Warning, file, line, std::move(message));
}

void ReportError(std::string_view file, long line, std::string message) {
  Report(TQS_Diagnostic::Error, file, line, std::move(message));
}

void ReportOutputFailure(std::string_view path, std::string message) {
  Report(TQS_Diagnostic::Error, path, 0, std::move(message), TQS_Diagnostic::Output);
}

std::string NumberText(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace tqs
