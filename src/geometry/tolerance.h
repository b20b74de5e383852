// The tolerance of every geometric comparison: two values are equal when they differ by less.
#pragma once

#include "tqsolver/parameters.h"

namespace tqs {

// The tolerance in force before any solver is constructed.
inline constexpr double kDefaultTolerance = TQS_kDefaultEpsilon;

// |a - b| < the tolerance, strictly; a not-a-number difference is never equal.
bool IsEqual(double a, double b);
// The tolerance in force, for messages that quote it.
double Tolerance();

// From now on the tolerance is read from `*source`. The solver keeps it in its exported static
// `TQS_Solver2::epsilon`, which a host may set directly; null goes back to the default. Returns
// the source read until now.
const double* ReadToleranceFrom(const double* source);

}  // namespace tqs
