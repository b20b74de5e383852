// The analyses a run can perform: one registration each, by the kind the analysis parameters
// choose (TQS_Config::get_TMA).
#pragma once

#include <memory>

#include "analysis/common/analysis.h"
#include "input/pre_read.h"
#include "tqsolver/types.h"

namespace tqs {

// The per-mode file the analysis registered for `kind` reads, which the preflight requires; null
// for a kind that none is registered for.
[[nodiscard]] const ModeFiles* ModeFilesOf(ETQS_TMA kind);

// The analysis registered for `kind`, made over the run's `context`; null for a kind that none
// is registered for.
[[nodiscard]] std::unique_ptr<Analysis> MakeAnalysis(ETQS_TMA kind, const AnalysisContext& context);

}  // namespace tqs
