// TQS_Solver2: construction and destruction, the run pipeline and the mesh-node callback.
#include "tqsolver/solver.h"

#include <utility>
#include <vector>

#include "analysis/stress/sma.h"
#include "analysis/transition/dma.h"
#include "geometry/component.h"
#include "geometry/point.h"
#include "input/mode_reader.h"
#include "input/pre_read.h"
#include "platform/directory_lock.h"
#include "platform/logger.h"
#include "platform/process_settings.h"
#include "platform/progress.h"
#include "solver/part_findings.h"
#include "solver/part_statuses.h"
#include "tqsolver/solver_config.h"

namespace {

// The mesh-node callback is a plain function, so it finds its solver through this.
TQS_Solver2* gCurrentSolver = nullptr;

// Every part's status, asked of the analysis that ran, for TQS_GetPartStatuses.
void StorePartStatuses(const ZNS_Ordered& components, TQS_SMA& sma, TQS_DMA& dma,
                       ETQS_TMA analysis) {
  const std::vector<ETQS_PartStatus> status =
      analysis == ETQS_TMA_Stress ? sma.Statuses(components) : dma.Statuses();
  TQS_PartStatuses statuses;
  statuses.analysis = analysis;
  statuses.parts.reserve(components.entries());
  for (std::size_t i = 0; i < components.entries() && i < status.size(); ++i) {
    const auto& part = *static_cast<const TQS_Component*>(components[static_cast<unsigned>(i)]);
    statuses.parts.push_back(
        {part.GetRefdes(), status[i], status[i] == ETQS_Part_Failed ? part.GetFP() : 0});
  }
  tqs::StorePartStatuses(std::move(statuses));
}

}  // namespace

TQS_Solver2::TQS_Solver2(double boardHeight, TQSSolverConfig* settings)
    : mPathProvider(nullptr),
      mConfig(boardHeight, settings),
      mLogger(nullptr),
      mDMA(nullptr),
      mSMA(nullptr),
      mPreRead(nullptr),
      mModeReader(nullptr),
      mFrequency(),
      mComponents(64),
      mFailedParts() {
  TQS_Solver2* previous = gCurrentSolver;
  gCurrentSolver = this;
  mLogger = ZNLogger::Init(nullptr);
  if (settings != nullptr) epsilon = settings->get_SolverEpsilon();
  try {
    mPreRead = new TQS_PreRead(&mFrequency, &mConfig);
    mModeReader = new TQS_ModeReader(&mFrequency, &mConfig);
    mDMA = new TQS_DMA(&mComponents, &mFrequency, &mConfig, mModeReader);
    mSMA = new TQS_SMA(&mFrequency, &mConfig, mModeReader);
    mPathProvider = new ZNConfig(nullptr);
    SearchReadFile();
  } catch (...) {
    // The destructor does not run for an object that was never built: release what was, and let
    // the host see the failure (std::bad_alloc) rather than a half-made solver.
    delete mDMA;
    delete mSMA;
    delete mPreRead;
    delete mModeReader;
    delete mPathProvider;
    mFailedParts.clearAndDestroy();
    gCurrentSolver = previous;
    throw;
  }
}

TQS_Solver2::~TQS_Solver2() {
  delete mDMA;
  delete mSMA;
  delete mPreRead;
  delete mModeReader;
  delete mPathProvider;
  mDMA = nullptr;
  mSMA = nullptr;
  mPreRead = nullptr;
  mModeReader = nullptr;
  mPathProvider = nullptr;
  CleanResources();
  // The records belong to the host once handed out; only an analysis run destroys them.
  mFailedParts.clear();
  mComponents.clearAndDestroy();
  // A callback through a destroyed solver would touch freed memory.
  if (gCurrentSolver == this) gCurrentSolver = nullptr;
}

ETQS_RetVal TQS_Solver2::Calculate() {
  // Taken afresh: a settings record or static check made since construction may have destroyed
  // the logger this object took then.
  mLogger = ZNLogger::Init(nullptr);
  // Another run on the same directory would interleave its outputs with these.
  const tqs::DirectoryLock lock = tqs::LockForRun(mPathProvider->GetFEADirPath());
  int numEquations = 0;

  mLogger->Log("TQS_Solver2::Calculate -- Start", EZN_Log_Level1);
  mConfig.Write();
  tqs::ClearPartStatuses();

  mLogger->Log("TQSolver2 :: befor Verify", EZN_Log_Level1);
  tqs::ReportProgress(tqs::stage::kPreflight);
  ETQS_RetVal rc = mPreRead->Verify(numEquations);
  if (rc != ETQS_No_Error) return rc;

  mLogger->Log("TQSolver2 :: after Verify", EZN_Log_Level1);
  mLogger->Log("TQSolver2 :: befor BuildSummary1", EZN_Log_Level1);
  rc = BuildSummary1();
  if (rc != ETQS_No_Error) return rc;

  mLogger->Log("TQSolver2 :: after BuildSummary1", EZN_Log_Level1);
  mLogger->Log("TQSolver2 :: befor ReadBBoxData", EZN_Log_Level1);
  tqs::ReportProgress(tqs::stage::kReadingParts);
  rc = mPreRead->ReadBBoxData(mComponents);
  if (rc != ETQS_No_Error) return rc;

  mLogger->Log("TQSolver2 :: after ReadBBoxData", EZN_Log_Level1);
  rc = mPreRead->ReadSimplifiedBBoxData(mComponents);
  mLogger->Log("TQSolver2 :: num of components return from read simplify bounding box:",
               EZN_Log_Level1);
  mLogger->Log(static_cast<int>(mComponents.entries()), EZN_Log_Level1);
  if (rc != ETQS_No_Error) return rc;

  mLogger->Log("TQSolver2 :: after ReadSimplifiedBBoxData", EZN_Log_Level1);
  const ETQS_TMA tma = mConfig.get_TMA();
  if (tma == ETQS_TMA_Stress) mSMA->Prepare(mComponents);
  mPreRead->ForEachNode(&TQS_Solver2::ActOnNode);
  mPreRead->CheckMesh(mComponents);
  mDMA->Init();
  if (tma == ETQS_TMA_Transition) {
    rc = mDMA->Run(mFailedParts);
    if (rc != ETQS_No_Error) return rc;
    tqs::ReportUnjudgedParts(*mDMA, *mPreRead);
    tqs::ReportIllConditionedPlanes(*mDMA, *mPreRead);
  }
  if (tma == ETQS_TMA_Stress) {
    rc = mSMA->Run(mFailedParts);
    if (rc != ETQS_No_Error) return rc;
    tqs::ReportUnjudgedParts(*mSMA, *mPreRead);
  }

  tqs::ReportProgress(tqs::stage::kGrading);
  SetFrequenciesToFailedParts();
  tqs::ReportProgress(tqs::stage::kWriting);
  BuildSummary2(numEquations);
  mLogger->Log("NUMBER OF FAILE PARTS:", EZN_Log_Level1);
  mLogger->Log(static_cast<int>(mFailedParts.entries()), EZN_Log_Level1);
  StoreToFile();
  StorePartStatuses(mComponents, *mSMA, *mDMA, tma);
  return ETQS_No_Error;
}

void TQS_Solver2::CleanResources() {
  mLogger = ZNLogger::Init(nullptr);
  // The files named here are opened and closed by the operations that use them, so there is
  // nothing left to close; the entries keep the log's account of a solver's end.
  mLogger->Log("TQSolver2 :: close mSummaryFile", EZN_Log_Level1);
  mLogger->Log("TQSolver2 :: close mFailedPartFileIn", EZN_Log_Level1);
  mLogger->Log("TQSolver2 :: close mFailedPartFileOut", EZN_Log_Level1);
}

TQS_Frequency TQS_Solver2::GetFrequencyData() const { return mFrequency; }

void TQS_Solver2::ActOnNode(TQS_Vertex& node) {
  if (gCurrentSolver != nullptr) gCurrentSolver->DoActOnNode(node);
}

void TQS_Solver2::DoActOnNode(TQS_Vertex& node) {
  switch (mConfig.get_TMA()) {
    case ETQS_TMA_Transition:
      TQS_DMA::ActOnNode(node);
      break;
    case ETQS_TMA_Stress:
      mSMA->ActOnNode(node);
      break;
  }
}
