// The process-wide progress observer.
#include "platform/progress.h"

#include <string>
#include <utility>

#include "tqsolver/host.h"

namespace {

// Holds the process's one progress observer and calls it directly on the reporting thread. Both
// report functions do nothing while no observer is set.
TQS_ProgressObserver& Observer() {
  static TQS_ProgressObserver observer;
  return observer;
}

}  // namespace

void TQS_SetProgressObserver(TQS_ProgressObserver observer) { Observer() = std::move(observer); }

void TQS_ReportProgress(const TQS_Progress& progress) {
  if (const auto& observer = Observer()) observer(progress);
}

namespace tqs {

bool ProgressWanted() { return static_cast<bool>(Observer()); }

void ReportProgress(std::string_view stage, long long done, long long total) {
  auto& observer = Observer();
  // Leaving here spares the copy of the stage name when nobody listens.
  if (!observer) return;
  TQS_Progress p;
  p.stage = std::string(stage);
  p.done = done;
  p.total = total;
  observer(p);
}

}  // namespace tqs
