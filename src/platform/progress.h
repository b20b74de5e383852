// Progress reports of a run, handed to the host's observer when one is set.
#pragma once

#include <string_view>

#include "text/progress_stages.h"

namespace tqs {

bool ProgressWanted();
// Reports a stage; `total` 0 when the amount of work is unknown.
void ReportProgress(std::string_view stage, long long done = 0, long long total = 0);

}  // namespace tqs
