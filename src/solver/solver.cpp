// TQS_Solver2: construction, the run pipeline and the process-wide tolerance.
#include "tqsolver/solver.h"

#include <cmath>

// The tolerance in force before any solver is constructed; each constructor replaces it.
double TQS_Solver2::epsilon = 0.0001;

bool TQS_Solver2::IsEqual(double a, double b) { return std::fabs(a - b) < epsilon; }
