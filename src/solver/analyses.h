// The analyses a run can perform: one registration each, by the kind the analysis parameters
// choose (TQS_Config::get_TMA).
#pragma once

#include <memory>

#include "analysis/common/analysis.h"
#include "tqsolver/types.h"

namespace tqs {

// The analysis registered for `kind`, made over the run's `context`; null for a kind that none
// is registered for.
[[nodiscard]] std::unique_ptr<Analysis> MakeAnalysis(ETQS_TMA kind, const AnalysisContext& context);

}  // namespace tqs
