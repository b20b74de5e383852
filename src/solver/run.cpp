// tqs::Run: construction, the pipeline of one calculation, and the statuses it leaves.
#include "solver/run.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "geometry/component.h"
#include "geometry/point.h"
#include "input/mode_reader.h"
#include "input/pre_read.h"
#include "platform/directory_lock.h"
#include "platform/logger.h"
#include "platform/process_settings.h"
#include "platform/progress.h"
#include "solver/analyses.h"

namespace tqs {

Run::Run(double boardHeight, TQSSolverConfig* settings)
    : mConfig(boardHeight, settings),
      mLogger(ZNLogger::Init(nullptr)),
      mFrequency(),
      mComponents(64),
      mFailedParts(),
      mPreRead(std::make_unique<TQS_PreRead>(&mFrequency, &mConfig)),
      mModeReader(std::make_unique<TQS_ModeReader>(&mFrequency, &mConfig)),
      mSettings(std::make_unique<ZNConfig>(nullptr)) {
  try {
    ReadFailedPartsFile();
  } catch (...) {
    // The destructor does not run for a run that was never built: the records read so far are
    // no one's yet.
    mFailedParts.clearAndDestroy();
    throw;
  }
}

Run::~Run() {
  // The analysis holds on to the components.
  mAnalysis.reset();
  // The records belong to the host once handed out; only an analysis destroys them.
  mFailedParts.clear();
  mComponents.clearAndDestroy();
}

ETQS_RetVal Run::Calculate(const NodeAction& route) {
  // Taken afresh: a settings record or static check made since construction may have destroyed
  // the logger this run took then.
  mLogger = ZNLogger::Init(nullptr);
  // Another run on the same directory would interleave its outputs with these.
  const DirectoryLock lock = LockForRun(mSettings->GetFEADirPath());
  int numEquations = 0;

  mLogger->Log("TQS_Solver2::Calculate -- Start", EZN_Log_Level1);
  mConfig.Write();
  mStatuses = {};
  mFigures = {};
  // A parameters file that was there but could not be read leaves the parameters unknown; with
  // the defaults instead the verdicts would be another analysis's. The error names its reason.
  if (mConfig.ParametersUnread()) return ETQS_Results_Error;

  // Read once: the analysis chosen now steers the rest of the run, the preflight included.
  const ETQS_TMA kind = mConfig.get_TMA();
  const ModeFiles* modeFiles = ModeFilesOf(kind);
  if (modeFiles == nullptr) {
    throw std::logic_error("no analysis is registered for the kind " + std::to_string(kind));
  }

  mLogger->Log("TQSolver2 :: befor Verify", EZN_Log_Level1);
  ReportProgress(stage::kPreflight);
  ETQS_RetVal rc = mPreRead->Verify(numEquations, *modeFiles);
  if (rc != ETQS_No_Error) return rc;

  mLogger->Log("TQSolver2 :: after Verify", EZN_Log_Level1);
  mLogger->Log("TQSolver2 :: befor BuildSummary1", EZN_Log_Level1);
  rc = WriteSummaryStart();
  if (rc != ETQS_No_Error) return rc;

  mLogger->Log("TQSolver2 :: after BuildSummary1", EZN_Log_Level1);
  mLogger->Log("TQSolver2 :: befor ReadBBoxData", EZN_Log_Level1);
  ReportProgress(stage::kReadingParts);
  rc = mPreRead->ReadBBoxData(mComponents);
  if (rc != ETQS_No_Error) return rc;

  mLogger->Log("TQSolver2 :: after ReadBBoxData", EZN_Log_Level1);
  rc = mPreRead->ReadSimplifiedBBoxData(mComponents);
  mLogger->Log("TQSolver2 :: num of components return from read simplify bounding box:",
               EZN_Log_Level1);
  mLogger->Log(static_cast<int>(mComponents.entries()), EZN_Log_Level1);
  if (rc != ETQS_No_Error) return rc;

  mLogger->Log("TQSolver2 :: after ReadSimplifiedBBoxData", EZN_Log_Level1);
  // An analysis of an earlier calculation holds on to parts of it.
  mAnalysis.reset();
  mAnalysis = MakeAnalysis(kind, {mComponents, mFrequency, mConfig, *mModeReader, *mSettings});
  mAnalysis->Prepare(mComponents);
  const NodeAction toAnalysis = [this](TQS_Vertex& node) { TakeNode(node); };
  // A model file that cannot be read to its end would judge the parts on some of their nodes.
  rc = mPreRead->ForEachNode(route ? route : toAnalysis);
  if (rc != ETQS_No_Error) return rc;
  mPreRead->CheckMesh(mComponents);
  mAnalysis->EndTraversal();
  rc = mAnalysis->Judge(mFailedParts);
  if (rc != ETQS_No_Error) return rc;
  mAnalysis->ReportFindings(*mPreRead);

  ReportProgress(stage::kGrading);
  SetFrequenciesToFailedParts();
  ReportProgress(stage::kWriting);
  (void)WriteSummaryEnd(numEquations);
  mLogger->Log("NUMBER OF FAILE PARTS:", EZN_Log_Level1);
  mLogger->Log(static_cast<int>(mFailedParts.entries()), EZN_Log_Level1);
  WriteFailedPartsFile();
  StoreStatuses(kind);
  return ETQS_No_Error;
}

void Run::TakeNode(TQS_Vertex& node) {
  if (mAnalysis) mAnalysis->TakeNode(node);
}

void Run::StoreStatuses(ETQS_TMA kind) {
  const std::vector<ETQS_PartStatus> status = mAnalysis->Statuses(mComponents);
  TQS_PartStatuses statuses;
  statuses.analysis = kind;
  statuses.parts.reserve(mComponents.entries());
  for (std::size_t i = 0; i < mComponents.entries() && i < status.size(); ++i) {
    const auto& part = *static_cast<const TQS_Component*>(mComponents[static_cast<unsigned>(i)]);
    statuses.parts.push_back(
        {part.GetRefdes(), status[i], status[i] == ETQS_Part_Failed ? part.GetFP() : 0});
  }
  statuses.complete = true;
  mStatuses = std::move(statuses);
  TQS_DecidingFigures figures = mAnalysis->Figures(mComponents);
  figures.analysis = kind;
  figures.complete = true;
  mFigures = std::move(figures);
}

}  // namespace tqs
