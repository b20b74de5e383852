// TQS_DMA: hands the mesh nodes to the components, then builds, evaluates and grades their
// transitions and writes the transition logs.
#include "analysis/transition/dma.h"

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "geometry/component.h"
#include "geometry/point.h"
#include "input/mode_reader.h"
#include "platform/analysis_files.h"
#include "platform/diagnostics.h"
#include "platform/files.h"
#include "platform/process_settings.h"
#include "platform/strings.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/frequency.h"

namespace {

constexpr std::size_t kPathSize = 1024;
// Answers of the component's checks.
constexpr int kTaken = 10;
// Rounds of one node's offer after which the offer starts watching for a state seen before.
constexpr int kRoundsBeforeCycleCheck = 64;

TQS_Component* AsComponent(ZNS_Obj* obj) { return static_cast<TQS_Component*>(obj); }

// Everything the next round of an offer depends on: the node in hand and the board vertices of
// every part (their status and distance follow from the node ids).
std::vector<int> OfferState(const ZNS_Ordered& components, const TQS_Vertex& node) {
  std::vector<int> state{node.GetID()};
  for (ZNS_Obj* obj : components) {
    for (int i = 0; i < 3; ++i) state.push_back(AsComponent(obj)->GetVert(i).GetID());
  }
  return state;
}

}  // namespace

TQS_DMA* TQS_DMA::instance = nullptr;

TQS_DMA::TQS_DMA(ZNS_Ordered* components, TQS_Frequency* freq, TQS_Config* config,
                 TQS_ModeReader* reader)
    : mConfig(config),
      mModeReader(reader),
      mFrequency(freq),
      mComponents(components),
      mVertComp(64),
      mKeys(64) {
  const ZNConfig provider(nullptr);
  mFEADir = provider.GetFEADirPath();
  instance = this;
}

TQS_DMA::~TQS_DMA() {
  mVertComp.clear();
  mKeys.clearAndDestroy();
  // A newer analysis object that took the nodes over keeps them.
  if (instance == this) instance = nullptr;
}

void TQS_DMA::ActOnNode(TQS_Vertex& node) {
  if (instance == nullptr) return;
  TQS_Vertex current;
  current.Set(&node);
  // A board node that a component drops for a better one goes round again, offered to all.
  // Nodes that lie together at the middle of a part without extent rank equal and would displace
  // one another for ever; once a state comes round again the offer ends, dropping the node in hand.
  std::set<std::vector<int>> seen;
  for (int round = 1;; ++round) {
    TQS_Vertex recheck;
    instance->DoActOnNode(current, recheck);
    if (recheck.GetID() == 0) return;
    current.Set(&recheck);
    if (round >= kRoundsBeforeCycleCheck &&
        !seen.insert(OfferState(*instance->mComponents, current)).second) {
      tqs::ReportWarning(tqs::JoinPath(instance->mFEADir, tqs::files::kModel), 0,
                         "mesh node " + std::to_string(current.GetID()) +
                             " keeps displacing nodes at the same place under a part without "
                             "extent; it is left out");
      return;
    }
  }
}

void TQS_DMA::DoActOnNode(const TQS_Vertex& node, TQS_Vertex& recheck) {
  const double h = mConfig->get_BoardHieght();
  // The core test has no tolerance, the face test has: a node just inside a face still counts.
  if (node.IsInBoardCore(h, 0.0)) return;
  const int face = node.GetBoardFace(h, 0.0);
  for (ZNS_Obj* obj : *mComponents) {
    TQS_Component* c = AsComponent(obj);
    if (face != 0) {
      if (c->GetSide() != face) continue;
      if (CheckBoardNode(c, node, recheck) == kTaken) return;
    } else if (c->IsInCOB(&node)) {
      // A body node belongs to the first part it lies under, whichever side that part is on.
      CheckComponentNode(c, node);
      return;
    }
  }
}

int TQS_DMA::CheckBoardNode(TQS_Component* c, const TQS_Vertex& node, TQS_Vertex& recheck) {
  c->CalculateCOE(static_cast<double>(mConfig->get_COM()));
  return c->DMA_Phase1(&node, &recheck);
}

int TQS_DMA::CheckComponentNode(TQS_Component* c, const TQS_Vertex& node) {
  return c->DMA_Phase2(&node);
}

void TQS_DMA::Init() { mKeys.clearAndDestroy(); }

void TQS_DMA::PrintParameters(std::ostream& out) const {
  out << tqs::files::kSummaryTransitionParameters << "\n"
      << "\n"
      << "   Compponent to Board Angle Limit: \n"
      << "     CBAL = " << mConfig->get_CBAL() << "\n"
      << "\n"
      << "   Mode Order Weight - MOW:\n"
      << "     MOW = " << mConfig->get_MOW() << "\n"
      << "\n"
      << "   Mode Order Limit - MOL:\n"
      << "     MOL = " << mConfig->get_MOL() << "\n"
      << "\n";
}

ETQS_RetVal TQS_DMA::Run(ZNS_List& failedParts) {
  // Registrations of an earlier run may point into components that are gone: every run
  // registers the result vertices afresh.
  mVertComp.clear();

  for (ZNS_Obj* obj : *mComponents) AsComponent(obj)->ResetATHW();
  for (ZNS_Obj* obj : *mComponents) {
    TQS_Component* c = AsComponent(obj);
    c->SetupPlanes(&mVertComp);
    c->SetupRotation();
  }
  mModeReader->ReadDisplacements(this);
  for (ZNS_Obj* obj : *mComponents) AsComponent(obj)->EvaluateTransitions(this);

  const double cbal = mConfig->get_CBAL();
  const double mol = mConfig->get_MOL();
  const double mow = mConfig->get_MOW();
  const double* ths = mConfig->get_THS();

  const std::string partDataPath = PartDataLogPath();
  // A log that cannot be written loses its text, and ZN_OpenFile/ZN_CloseFile report it; the
  // verdicts do not depend on the logs.
  tqs::AtomicOutputFile partData;
  ZN_OpenFile(partDataPath.c_str(), EZN_Write, partData);
  failedParts.clearAndDestroy();
  for (ZNS_Obj* obj : *mComponents) {
    TQS_Component* c = AsComponent(obj);
    const std::string transPath = TransLogPath(c);
    tqs::AtomicOutputFile transLog;
    ZN_OpenFile(transPath.c_str(), EZN_Write, transLog);
    c->SumThreat(cbal, mol, mow, transLog);
    c->SetTransitionFailure(ths, transLog);
    c->WriteDMAPartData(partData);
    c->WriteTransitions(transLog);
    ZN_CloseFile(transLog);
    if (c->GetFP() != 0) {
      auto record = std::make_unique<TQS_FailedPart>(c->GetRefdes(),
                                                     static_cast<ETQS_PartFailure>(c->GetFP()));
      TQS_FailedPart* fp = record.get();
      failedParts.insert(record.release());
      c->AddFailureDetails(fp);
    }
  }
  ZN_CloseFile(partData);
  return ETQS_No_Error;
}

TQS_Component* TQS_DMA::FindComponent(const TQS_Vertex* v) const {
  return AsComponent(mVertComp.findValue(v));
}

double TQS_DMA::GetScaleFactor(int sfid) const { return mFrequency->get_ScaleFactor(sfid); }

std::string TQS_DMA::PartDataLogPath() const {
  return tqs::JoinPath(mFEADir, tqs::files::kTransitionPartData);
}

std::string TQS_DMA::TransLogPath(const TQS_Component* c) const {
  // The designator comes from the bounding-box file: it must not steer the log elsewhere.
  const std::string name = std::string(tqs::files::kTransitionLogPrefix) +
                           tqs::SafeFileNamePart(c->GetRefdes()) +
                           std::string(tqs::files::kTransitionLogSuffix);
  return tqs::JoinPath(mFEADir, name);
}

void TQS_DMA::GetPartDataLogName(char* out) const {
  ZN_strcpy(out, kPathSize, PartDataLogPath().c_str());
}

void TQS_DMA::GetTransLogName(char* out, TQS_Component* c) const {
  ZN_strcpy(out, kPathSize, TransLogPath(c).c_str());
}
