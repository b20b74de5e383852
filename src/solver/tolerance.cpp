// TQS_Solver2::epsilon and IsEqual: the exported face of the geometry's tolerance.
#include "geometry/tolerance.h"

#include "tqsolver/solver.h"

double TQS_Solver2::epsilon = tqs::kDefaultTolerance;

namespace {

// A host may write TQS_Solver2::epsilon at any time, so the geometry reads it where it lies.
struct ToleranceBinding {
  ToleranceBinding() { tqs::ReadToleranceFrom(&TQS_Solver2::epsilon); }
};
const ToleranceBinding kBinding;

}  // namespace

bool TQS_Solver2::IsEqual(double a, double b) { return tqs::IsEqual(a, b); }
