// The process-wide tolerance of every geometric comparison, TQS_Solver2::epsilon and IsEqual.
#include <cmath>

#include "tqsolver/solver.h"

// The tolerance in force before any solver is constructed; each constructor replaces it.
double TQS_Solver2::epsilon = 0.0001;

bool TQS_Solver2::IsEqual(double a, double b) { return std::fabs(a - b) < epsilon; }
