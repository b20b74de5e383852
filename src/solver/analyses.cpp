// The registrations of the analyses: a new analysis is its folder (a layer of its own, linked by
// the solver layer) and one row here.
#include "solver/analyses.h"

#include <memory>

#include "analysis/stress/sma.h"
#include "analysis/transition/dma.h"

namespace tqs {
namespace {

struct Registration {
  ETQS_TMA kind;
  std::unique_ptr<Analysis> (*make)(const AnalysisContext& context);
  // What the analysis reads of each mode (its kModeFiles).
  ModeFiles modeFiles;
};

template <typename T>
std::unique_ptr<Analysis> Make(const AnalysisContext& context) {
  return std::make_unique<T>(context);
}

// The row of analysis T under `kind`: T is a tqs::Analysis with `explicit T(const
// AnalysisContext&)` and a `static constexpr ModeFiles kModeFiles`.
template <typename T>
constexpr Registration Register(ETQS_TMA kind) {
  return {kind, &Make<T>, T::kModeFiles};
}

constexpr Registration kAnalyses[] = {
    Register<TQS_DMA>(ETQS_TMA_Transition),
    Register<TQS_SMA>(ETQS_TMA_Stress),
};

const Registration* Find(ETQS_TMA kind) {
  for (const Registration& registration : kAnalyses) {
    if (registration.kind == kind) return &registration;
  }
  return nullptr;
}

}  // namespace

const ModeFiles* ModeFilesOf(ETQS_TMA kind) {
  const Registration* registration = Find(kind);
  return registration == nullptr ? nullptr : &registration->modeFiles;
}

std::unique_ptr<Analysis> MakeAnalysis(ETQS_TMA kind, const AnalysisContext& context) {
  const Registration* registration = Find(kind);
  return registration == nullptr ? nullptr : registration->make(context);
}

}  // namespace tqs
