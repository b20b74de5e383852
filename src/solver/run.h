// tqs::Run: one calculation of an analysis directory, with its settings, its inputs, its outputs
// and the analysis the parameters choose. TQS_Solver2 is a thin adapter over it; tests and tools
// inside the library build runs directly.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

#include "analysis/common/analysis.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/collections.h"
#include "tqsolver/deciding_figures.h"
#include "tqsolver/frequency.h"
#include "tqsolver/host.h"
#include "tqsolver/types.h"

class TQSSolverConfig;
class TQS_ModeReader;
class TQS_PreRead;
class TQS_Vertex;
class ZNConfig;
class ZNLogger;

namespace tqs {

// A summary log that failed while it was being written; the text names the half.
class SummaryLogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Run {
 public:
  // Where the traversal hands every mesh node.
  using NodeAction = std::function<void(TQS_Vertex& node)>;

  // Builds the analysis parameters (reading and rewriting the parameters file), takes a snapshot
  // of the process settings and reads the failed-parts file of an earlier run. `settings` may be
  // null (the defaults); the run consults it during Calculate, so it must outlive the run.
  Run(double boardHeight, TQSSolverConfig* settings);
  // The failed-parts records are left alive: they belong to whoever obtained them.
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The pipeline: preflight, summary, parts, the analysis's traversal, judgement and outputs. 0
  // on success, otherwise the code of the first stage that failed. `route` receives every node of
  // the traversal; without one the nodes go to TakeNode. Throws SummaryLogError when the
  // summary log fails while it is written.
  [[nodiscard]] ETQS_RetVal Calculate(const NodeAction& route = {});
  // One mesh node, for the analysis of the calculation under way; dropped when none is.
  void TakeNode(TQS_Vertex& node);

  // Appends the records of the analysis directory's failed-parts file, when there is one.
  void ReadFailedPartsFile();

  // The verdicts: those of an earlier run's file until a calculation replaces them.
  ZNS_List& FailedParts() { return mFailedParts; }
  const TQS_Frequency& Frequency() const { return mFrequency; }
  const ZNS_Ordered& Components() const { return mComponents; }
  // The analysis of the last calculation that got as far as the traversal, or null.
  const Analysis* CurrentAnalysis() const { return mAnalysis.get(); }
  // How the last calculation judged every part, and the figures it graded each by: complete only
  // when it ran to its end. The run keeps them to itself; the exported solver publishes its own
  // run's for the process (TQS_GetPartStatuses, TQS_GetDecidingFigures).
  const TQS_PartStatuses& PartStatuses() const { return mStatuses; }
  const TQS_DecidingFigures& DecidingFigures() const { return mFigures; }

 private:
  [[nodiscard]] ETQS_RetVal WriteSummaryStart();
  [[nodiscard]] ETQS_RetVal WriteSummaryEnd(int numEquations);
  void SetFrequenciesToFailedParts();
  void WriteFailedPartsFile();
  void StoreStatuses(ETQS_TMA kind);

  TQS_Config mConfig;
  ZNLogger* mLogger;
  TQS_Frequency mFrequency;
  ZNS_Ordered mComponents;
  ZNS_List mFailedParts;
  std::unique_ptr<TQS_PreRead> mPreRead;
  std::unique_ptr<TQS_ModeReader> mModeReader;
  // The process settings as they were when the run was made.
  std::unique_ptr<ZNConfig> mSettings;
  std::unique_ptr<Analysis> mAnalysis;
  TQS_PartStatuses mStatuses;
  TQS_DecidingFigures mFigures;
};

}  // namespace tqs
