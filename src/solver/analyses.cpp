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
};

template <typename T>
std::unique_ptr<Analysis> Make(const AnalysisContext& context) {
  return std::make_unique<T>(context);
}

constexpr Registration kAnalyses[] = {
    {ETQS_TMA_Transition, &Make<TQS_DMA>},
    {ETQS_TMA_Stress, &Make<TQS_SMA>},
};

}  // namespace

std::unique_ptr<Analysis> MakeAnalysis(ETQS_TMA kind, const AnalysisContext& context) {
  for (const Registration& registration : kAnalyses) {
    if (registration.kind == kind) return registration.make(context);
  }
  return nullptr;
}

}  // namespace tqs
