// The registrations of the analyses: a new analysis is its folder (a layer of its own, declared
// ANALYSIS in src/CMakeLists.txt so that the solver layer links it) and one row here, naming the
// exported kind and solver value that stand for it (types.h). The solver value a host gives
// chooses the row (TQS_Config::get_TMA, defined here).
#include "solver/analyses.h"

#include <memory>

#include "analysis/stress/sma.h"
#include "analysis/transition/dma.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/solver_config.h"

namespace tqs {
namespace {

struct Registration {
  ETQS_TMA kind;
  // The host's choice of it (TQSSolverConfig::set_SolverValue).
  _tq_solver_value chosenBy;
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
constexpr Registration Register(ETQS_TMA kind, _tq_solver_value chosenBy) {
  return {kind, chosenBy, &Make<T>, T::kModeFiles};
}

constexpr Registration kAnalyses[] = {
    Register<TQS_DMA>(ETQS_TMA_Transition, ETQ_Transition),
    Register<TQS_SMA>(ETQS_TMA_Stress, ETQ_Stress),
};

// The analysis of a run without a settings record, or whose solver value chooses none.
constexpr ETQS_TMA kDefaultKind = ETQS_TMA_Stress;

constexpr bool EachKindAndChoiceOnce() {
  bool defaultRegistered = false;
  for (const Registration& a : kAnalyses) {
    defaultRegistered = defaultRegistered || a.kind == kDefaultKind;
    for (const Registration& b : kAnalyses) {
      if (&a != &b && (a.kind == b.kind || a.chosenBy == b.chosenBy)) return false;
    }
  }
  return defaultRegistered;
}
static_assert(EachKindAndChoiceOnce(),
              "each kind and each solver value is registered once, the default kind among them");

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

// Asked afresh at every call: a change of the settings record shows at once.
ETQS_TMA TQS_Config::get_TMA() const {
  if (mSettings != nullptr) {
    for (const tqs::Registration& registration : tqs::kAnalyses) {
      if (registration.chosenBy == mSettings->get_SolverValue()) return registration.kind;
    }
  }
  return tqs::kDefaultKind;
}
