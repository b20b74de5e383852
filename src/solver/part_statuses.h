// The process-wide record of how the last calculation judged every part, kept for the host.
#pragma once

#include "tqsolver/host.h"

namespace tqs {

// Forgets the statuses of an earlier calculation: a run that stops early leaves none.
void ClearPartStatuses();
// Keeps the statuses of a calculation that ran to its end (TQS_Solver2::Calculate, the façade:
// a run built directly keeps its own).
void StorePartStatuses(TQS_PartStatuses statuses);

}  // namespace tqs
