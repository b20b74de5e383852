// Driving one TQS_Solver2 the way a host does.
#include "verdicts/solver_session.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "tqsolver/collections.h"
#include "tqsolver/solver.h"
#include "tqsolver/solver_config.h"
#include "verdicts/deciding_figures.h"

namespace tqs::cli {

namespace {

// The records a solver hands out outlive it by design; whoever asked for them deletes them.
class HandedOutRecords {
 public:
  HandedOutRecords() = default;
  ~HandedOutRecords() { list_.clearAndDestroy(); }
  HandedOutRecords(const HandedOutRecords&) = delete;
  HandedOutRecords& operator=(const HandedOutRecords&) = delete;

  ZNS_List& list() { return list_; }

 private:
  ZNS_List list_;
};

}  // namespace

Verdicts RunSolver(const SolverRequest& request) {
  // Declared in this order so that the solver goes first, then its records, then the settings
  // record it points to.
  TQSSolverConfig settings;
  settings.set_SolverEpsilon(request.epsilon);
  settings.set_SolverValue(request.solverValue);
  settings.set_Solver_Sens(request.sensitivity);
  HandedOutRecords records;
  auto solver = std::make_unique<TQS_Solver2>(request.boardThickness, &settings);

  Verdicts verdicts;
  try {
    verdicts.rc = request.calculate ? solver->Calculate() : ETQS_No_Error;
  } catch (std::exception* thrown) {
    // The summary writers throw by pointer; the caller gets an ordinary exception instead.
    const std::unique_ptr<std::exception> owned(thrown);
    solver->GetParts(records.list());
    throw std::runtime_error(owned ? owned->what() : "unknown failure");
  } catch (...) {
    solver->GetParts(records.list());
    throw;
  }
  solver->GetParts(records.list());
  if (verdicts.rc == ETQS_No_Error) verdicts.parts = ReadParts(records.list());
  if (request.calculate && verdicts.rc == ETQS_No_Error) {
    verdicts.statuses = LastRunStatuses();
    verdicts.figures = LastRunFigures();
  }
  verdicts.frequencies = ReadFrequencies(solver->GetFrequencyData());
  solver.reset();
  return verdicts;
}

}  // namespace tqs::cli
