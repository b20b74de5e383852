// The library's findings as diagnostics, handed to the process's diagnostic handler.
#include "text/diagnostics.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <sstream>
#include <utility>

namespace tqs {

namespace {

// Routes each finding through Dispatch, which first runs the calling thread's prelude and then
// gives the finding to that thread's innermost capture or, without one, to the host. Captures form
// a per-thread chain, so they must be destroyed on their own thread in reverse order of creation.
// Preludes sit in one list shared by all threads under a mutex, with an atomic flag that spares
// the lock while none lives. Replay sends held findings through Dispatch again, so an outer
// capture can hold them in turn.
thread_local DiagnosticCapture* tCapture = nullptr;

// The preludes that live, of any thread: a few at most, and looked at only when one lives.
std::mutex gPreludesMutex;
std::vector<DiagnosticPrelude*> gPreludes;
std::atomic<bool> gAnyPrelude{false};

}  // namespace

DiagnosticPrelude::DiagnosticPrelude(std::function<void()> before)
    : before_(std::move(before)), thread_(std::this_thread::get_id()) {
  const std::lock_guard<std::mutex> lock(gPreludesMutex);
  gPreludes.push_back(this);
  gAnyPrelude.store(true, std::memory_order_release);
}

DiagnosticPrelude::~DiagnosticPrelude() {
  const std::lock_guard<std::mutex> lock(gPreludesMutex);
  std::erase(gPreludes, this);
  // Recomputed from the list, as other preludes may still live; stored under the lock so that flag
  // and list change together.
  gAnyPrelude.store(!gPreludes.empty(), std::memory_order_release);
}

// To the capture of this thread, if one lives, else to the host; after this thread's prelude.
void Dispatch(const TQS_Diagnostic& d) {
  if (gAnyPrelude.load(std::memory_order_acquire)) {
    DiagnosticPrelude* prelude = nullptr;
    {
      // The lock covers only the search. The prelude's function may report findings itself, which
      // comes back into Dispatch and would deadlock on a mutex still held.
      const std::lock_guard<std::mutex> lock(gPreludesMutex);
      const auto mine = std::find_if(gPreludes.begin(), gPreludes.end(), [](const auto* p) {
        // The thread is compared first, so the running flag is only read on the thread that sets
        // it.
        return p->thread_ == std::this_thread::get_id() && !p->running_;
      });
      if (mine != gPreludes.end()) prelude = *mine;
    }
    if (prelude != nullptr) {
      struct Running {
        bool& flag;
        // Resets the flag even when the function throws, so the next finding runs the prelude
        // again.
        ~Running() { flag = false; }
      };
      prelude->running_ = true;
      const Running running{prelude->running_};
      prelude->before_();
    }
  }
  if (tCapture != nullptr) {
    tCapture->held_.push_back(d);
  } else {
    TQS_ReportDiagnostic(d);
  }
}

DiagnosticCapture::DiagnosticCapture() : outer_(tCapture) { tCapture = this; }

// Findings not fetched with Take before this are dropped, not passed to the outer capture.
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

// The default precision is six significant digits: 1234567 becomes "1.23457e+06".
std::string NumberText(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace tqs
