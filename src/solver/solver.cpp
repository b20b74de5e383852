// TQS_Solver2: the exported face of a run. What is process-wide by its contract lives here and
// only here: the current solver, through which the node callback reaches its run, the tolerance
// `epsilon` each construction sets, and the last calculation's part statuses and deciding figures
// that the process keeps for its host; the verdict queries; the summary log's failure thrown by
// pointer.
#include "tqsolver/solver.h"

#include <memory>
#include <stdexcept>

#include "platform/logger.h"
#include "solver/deciding_figures.h"
#include "solver/part_statuses.h"
#include "solver/run.h"
#include "text/strings.h"
#include "tqsolver/solver_config.h"

namespace {

// The most recently constructed solver; the node callback finds its run through it.
TQS_Solver2* gCurrentSolver = nullptr;

}  // namespace

TQS_Solver2::TQS_Solver2(double boardHeight, TQSSolverConfig* settings) {
  TQS_Solver2* previous = gCurrentSolver;
  gCurrentSolver = this;
  if (settings != nullptr) epsilon = settings->get_SolverEpsilon();
  try {
    mRun = std::make_unique<tqs::Run>(boardHeight, settings);
  } catch (...) {
    // A half-made solver is never handed out: the host sees the failure (std::bad_alloc).
    gCurrentSolver = previous;
    throw;
  }
}

TQS_Solver2::~TQS_Solver2() {
  mRun.reset();
  CleanResources();
  // A callback through a destroyed solver would touch freed memory.
  if (gCurrentSolver == this) gCurrentSolver = nullptr;
}

ETQS_RetVal TQS_Solver2::Calculate() {
  // A calculation that stops early leaves the process no statuses, not an earlier run's.
  tqs::ClearPartStatuses();
  tqs::ClearDecidingFigures();
  ETQS_RetVal rc = ETQS_No_Error;
  try {
    rc = mRun->Calculate(&TQS_Solver2::ActOnNode);
  } catch (const tqs::SummaryLogError& e) {
    // The host catches std::exception* and deletes it.
    throw new std::runtime_error(e.what());
  }
  if (mRun->PartStatuses().complete) {
    tqs::StorePartStatuses(mRun->PartStatuses());
    tqs::StoreDecidingFigures(mRun->DecidingFigures());
  }
  return rc;
}

void TQS_Solver2::CleanResources() {
  ZNLogger* logger = ZNLogger::Init(nullptr);
  // The files named here are opened and closed by the operations that use them, so there is
  // nothing left to close; the entries keep the log's account of a solver's end.
  logger->Log("TQSolver2 :: close mSummaryFile", EZN_Log_Level1);
  logger->Log("TQSolver2 :: close mFailedPartFileIn", EZN_Log_Level1);
  logger->Log("TQSolver2 :: close mFailedPartFileOut", EZN_Log_Level1);
}

TQS_Frequency TQS_Solver2::GetFrequencyData() const { return mRun->Frequency(); }

void TQS_Solver2::SearchReadFile() { mRun->ReadFailedPartsFile(); }

ETQS_PartFailure TQS_Solver2::GetFailedStatus(const char* refdes) {
  TQS_FailedPart* ignored = nullptr;
  return GetFailedStatus(refdes, ignored);
}

ETQS_PartFailure TQS_Solver2::GetFailedStatus(const char* refdes, TQS_FailedPart*& part) {
  if (refdes == nullptr) return ETQS_No_Failure;
  for (ZNS_Obj* o : mRun->FailedParts()) {
    auto* candidate = static_cast<TQS_FailedPart*>(o);
    char name[52];
    candidate->GetRefdes(name);
    if (ZN_strcmp(name, refdes) == 0) {
      part = candidate;
      return candidate->GetSevirity();
    }
  }
  return ETQS_No_Failure;
}

void TQS_Solver2::GetParts(ZNS_List& parts) { parts = mRun->FailedParts(); }

void TQS_Solver2::ActOnNode(TQS_Vertex& node) {
  if (gCurrentSolver != nullptr) gCurrentSolver->DoActOnNode(node);
}

void TQS_Solver2::DoActOnNode(TQS_Vertex& node) { mRun->TakeNode(node); }
