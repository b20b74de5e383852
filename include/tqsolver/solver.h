// TQS_Solver2: the solver object a host constructs, runs once and queries for its verdicts.
#pragma once

#include <memory>

#include "tqsolver/analysis_config.h"
#include "tqsolver/collections.h"
#include "tqsolver/export.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/frequency.h"
#include "tqsolver/types.h"

class TQSSolverConfig;
class TQS_Vertex;

namespace tqs {
class Run;
}

// One solver object at a time per process: the node callback, the tolerance `epsilon` and the
// logger are process-wide. The settings record must outlive the solver.
//
// Ownership of verdicts: the records in the failed-parts list are destroyed only when an analysis
// run refills the list, never by the destructor, so records obtained through GetParts or
// GetFailedStatus stay valid after the solver is gone; the host deletes them when done.
//
// Errors: Calculate returns the code of the first stage that failed. One failure is thrown
// instead, and by pointer: when the run summary log fails while it is being written, Calculate
// throws a new std::runtime_error whose what() is "BuildSummary1 exception" or
// "BuildSummary2 : exception"; the host catches std::exception* and deletes it. No other
// exception of the library is thrown by pointer: the constructor and Calculate let
// std::bad_alloc and the host's own exceptions (from its diagnostic handler or observers) pass
// as they were thrown.
class TQS_API TQS_Solver2 {
 public:
  // Reads the parameters file and the failed-parts file of an earlier run, if any.
  TQS_Solver2(double boardHeight, TQSSolverConfig* settings);
  virtual ~TQS_Solver2();
  TQS_Solver2(const TQS_Solver2&) = delete;
  TQS_Solver2& operator=(const TQS_Solver2&) = delete;

  // Runs the whole pipeline; 0 on success, otherwise the code of the first stage that failed.
  [[nodiscard]] ETQS_RetVal Calculate();
  void CleanResources();
  [[nodiscard]] TQS_Frequency GetFrequencyData() const;

  // Appends the records of the analysis directory's "FailedParts.txt", when there is one.
  void SearchReadFile();
  [[nodiscard]] ETQS_PartFailure GetFailedStatus(const char* refdes);
  // Also hands out the matching record (still shared with the solver); `part` is left as it was
  // when no record matches.
  [[nodiscard]] ETQS_PartFailure GetFailedStatus(const char* refdes, TQS_FailedPart*& part);
  // Assigns the failed-parts list to `parts`: the same record pointers, in the same order.
  void GetParts(ZNS_List& parts);

  // |a - b| < epsilon, strictly.
  [[nodiscard]] static bool IsEqual(double a, double b);
  static double epsilon;

 private:
  // The traversal's node callback: it reaches the run of the current solver, the one constructed
  // last.
  static void ActOnNode(TQS_Vertex& node);
  void DoActOnNode(TQS_Vertex& node);

  std::unique_ptr<tqs::Run> mRun;
};
