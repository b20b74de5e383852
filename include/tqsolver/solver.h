// TQS_Solver2: the solver object a host constructs, runs once and queries for its verdicts.
#pragma once

#include "tqsolver/analysis_config.h"
#include "tqsolver/collections.h"
#include "tqsolver/export.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/frequency.h"
#include "tqsolver/types.h"

class TQSSolverConfig;
class TQS_DMA;
class TQS_SMA;
class TQS_PreRead;
class TQS_ModeReader;
class TQS_Vertex;
class ZNConfig;
class ZNLogger;

// One solver object at a time per process: the node callback, the tolerance `epsilon` and the
// logger are process-wide. The settings record must outlive the solver.
//
// Ownership of verdicts: the records in the failed-parts list are destroyed only when an analysis
// run refills the list, never by the destructor, so records obtained through GetParts or
// GetFailedStatus stay valid after the solver is gone; the host deletes them when done.
class TQS_API TQS_Solver2 {
 public:
  // Reads the parameters file and the failed-parts file of an earlier run, if any.
  TQS_Solver2(double boardHeight, TQSSolverConfig* settings);
  virtual ~TQS_Solver2();
  TQS_Solver2(const TQS_Solver2&) = delete;
  TQS_Solver2& operator=(const TQS_Solver2&) = delete;

  // Runs the whole pipeline; 0 on success, otherwise the code of the first stage that failed.
  ETQS_RetVal Calculate();
  void CleanResources();
  TQS_Frequency GetFrequencyData() const;

  // Appends the records of the analysis directory's "FailedParts.txt", when there is one.
  void SearchReadFile();
  ETQS_PartFailure GetFailedStatus(const char* refdes);
  // Also hands out the matching record (still shared with the solver); `part` is left as it was
  // when no record matches.
  ETQS_PartFailure GetFailedStatus(const char* refdes, TQS_FailedPart*& part);
  // Assigns the failed-parts list to `parts`: the same record pointers, in the same order.
  void GetParts(ZNS_List& parts);

  // |a - b| < epsilon, strictly.
  static bool IsEqual(double a, double b);
  static double epsilon;

 private:
  ETQS_RetVal BuildSummary1();
  ETQS_RetVal BuildSummary2(int& numEquations);
  void SetFrequenciesToFailedParts();
  void StoreToFile();
  void DoActOnNode(TQS_Vertex& node);
  static void ActOnNode(TQS_Vertex& node);

  ZNConfig* mPathProvider;
  TQS_Config mConfig;
  ZNLogger* mLogger;
  TQS_DMA* mDMA;
  TQS_SMA* mSMA;
  TQS_PreRead* mPreRead;
  TQS_ModeReader* mModeReader;
  TQS_Frequency mFrequency;
  ZNS_Ordered mComponents;
  ZNS_List mFailedParts;
};
