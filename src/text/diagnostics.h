// The diagnostics channel: findings about input files that the library worked around.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tqsolver/host.h"

namespace tqs {

// Hands the finding to the host's handler, if one is set. `line` 0 means the whole file.
void ReportWarning(std::string_view file, long line, std::string message);
void ReportError(std::string_view file, long line, std::string message);
// An output that was not written, or only in part: an error about the whole file `path`.
void ReportOutputFailure(std::string_view path, std::string message);

// Holds back the findings reported on the calling thread while it lives, in order, so that work
// done on another thread can reach the host on the caller's thread, at the place where the same
// work done there would have reported them. Captures nest: an inner one holds back from the outer.
class DiagnosticCapture {
 public:
  DiagnosticCapture();
  ~DiagnosticCapture();
  DiagnosticCapture(const DiagnosticCapture&) = delete;
  DiagnosticCapture& operator=(const DiagnosticCapture&) = delete;

  // The findings held back so far, in the order they came; the capture goes on from empty.
  [[nodiscard]] std::vector<TQS_Diagnostic> Take();

 private:
  friend void Dispatch(const TQS_Diagnostic& d);
  std::vector<TQS_Diagnostic> held_;
  DiagnosticCapture* outer_;
};

// Hands findings held back by a capture on, in order, as if they were reported now.
void Replay(const std::vector<TQS_Diagnostic>& findings);

// A number as messages quote it: the stream's default formatting, as the logs write numbers.
std::string NumberText(double value);

}  // namespace tqs
