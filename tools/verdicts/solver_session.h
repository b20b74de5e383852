// One solver over the process settings in force, from construction to the verdicts it leaves.
#pragma once

#include "tqsolver/parameters.h"
#include "tqsolver/types.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

struct SolverRequest {
  double boardThickness = TQS_kDefaultBoardThickness;
  double epsilon = TQS_kDefaultEpsilon;
  _tq_solver_value solverValue = ETQ_Stress;
  _tq_sensitivity sensitivity = ETQ_Sensitivity_Mid;
  // False: only the failed-parts file of an earlier run is read, by the solver's constructor.
  bool calculate = true;
};

// Builds the settings record and the solver, calculates when asked, and copies out the verdicts
// and the frequency table. After a failed calculation the parts are empty: the solver's list then
// still holds the previous run's records, which are no verdict of this one. Every record handed
// out is deleted once the solver is gone. What the library throws reaches the caller as a
// std::exception thrown by value.
Verdicts RunSolver(const SolverRequest& request);

}  // namespace tqs::cli
