// The diagnostics channel: findings about input files that the library worked around.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <thread>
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

// While it lives, a finding reported on the thread that made it first runs `before` (once, not
// again for findings `before` itself reports), so that work handed on to other threads can hand
// on, at that place, the findings it made for earlier steps of the same thread's work: they reach
// the host where the same work done on the thread would have reported them. It may be destroyed
// on another thread.
class DiagnosticPrelude {
 public:
  explicit DiagnosticPrelude(std::function<void()> before);
  ~DiagnosticPrelude();
  DiagnosticPrelude(const DiagnosticPrelude&) = delete;
  DiagnosticPrelude& operator=(const DiagnosticPrelude&) = delete;

 private:
  friend void Dispatch(const TQS_Diagnostic& d);
  std::function<void()> before_;
  std::thread::id thread_;
  bool running_ = false;
};

// Hands findings held back by a capture on, in order, as if they were reported now.
void Replay(const std::vector<TQS_Diagnostic>& findings);

// A number as messages quote it: the stream's default formatting, as the logs write numbers.
std::string NumberText(double value);

}  // namespace tqs
