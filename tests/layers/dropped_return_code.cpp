// A host that drops what a calculation returns would take a failed run for a good one: every
// ETQS_RetVal must be looked at.
#include "tqsolver/solver.h"
#include "tqsolver/types.h"

bool Succeeds(TQS_Solver2& solver) {
#if defined(TQS_DROP_RESULT)
  solver.Calculate();
#endif
  return solver.Calculate() == ETQS_No_Error;
}
