// The process-wide record of the figures that decided every part in the last calculation, kept
// for the host beside the part statuses.
#pragma once

#include "tqsolver/deciding_figures.h"

namespace tqs {

// Forgets the figures of an earlier calculation: a run that stops early leaves none.
void ClearDecidingFigures();
// Keeps the figures of a calculation that ran to its end (TQS_Solver2::Calculate only).
void StoreDecidingFigures(TQS_DecidingFigures figures);

}  // namespace tqs
