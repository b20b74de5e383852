// The tolerance of geometric comparisons, read from wherever the solver keeps it.
#include "geometry/tolerance.h"

#include <cmath>

namespace {

constexpr double kDefault = tqs::kDefaultTolerance;
// Constant-initialised, so comparisons made during static initialisation already see a value.
const double* gTolerance = &kDefault;

}  // namespace

namespace tqs {

bool IsEqual(double a, double b) { return std::fabs(a - b) < *gTolerance; }

double Tolerance() { return *gTolerance; }

const double* ReadToleranceFrom(const double* source) {
  const double* previous = gTolerance;
  gTolerance = source != nullptr ? source : &kDefault;
  return previous;
}

}  // namespace tqs
