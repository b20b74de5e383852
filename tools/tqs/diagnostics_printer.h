// Prints the library's diagnostics and shows its progress for as long as one command runs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tqs/progress_display.h"
#include "tqsolver/host.h"

namespace tqs::cli {

// "tqs: warning: FILE:LINE: message" ("error" for errors; no ":LINE" when the line is 0).
std::string FormatDiagnostic(const TQS_Diagnostic& diagnostic);

// Installs the diagnostic handler and the progress observer of the process, routed to `display`,
// and removes both when it goes: the library must never call into a display that is gone.
// With `kept`, every diagnostic shown is also appended to it.
class ScopedReporting {
 public:
  explicit ScopedReporting(ProgressDisplay& display, std::vector<TQS_Diagnostic>* kept = nullptr);
  ~ScopedReporting();
  ScopedReporting(const ScopedReporting&) = delete;
  ScopedReporting& operator=(const ScopedReporting&) = delete;

  // How many errors the library reported so far: a failed run names its file through one.
  int errors() const { return state_->errors; }
  // The outputs the library could not write completely, each once, in the order reported.
  const std::vector<std::string>& lostOutputs() const { return state_->lostOutputs; }

 private:
  struct State {
    int errors = 0;
    std::vector<std::string> lostOutputs;
  };
  // Shared with the handler, which may outlive a move of this object's members.
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

// When outputs were lost: names them in one closing line and returns kCannotCreate; else 0.
int ReportLostOutputs(const std::vector<std::string>& lost, std::ostream& err);

}  // namespace tqs::cli
