// TQS_SMA: selects the tall parts, assigns mesh nodes to them, grades them from the mode stresses.
#include "analysis/stress/sma.h"

#include <memory>
#include <ostream>
#include <string>

#include "geometry/component.h"
#include "geometry/point.h"
#include "input/mode_reader.h"
#include "platform/analysis_files.h"
#include "platform/process_settings.h"
#include "platform/strings.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/frequency.h"

namespace {

constexpr std::size_t kPathSize = 1024;

TQS_Component* AsComponent(ZNS_Obj* obj) { return static_cast<TQS_Component*>(obj); }

}  // namespace

TQS_SMA::TQS_SMA(TQS_Frequency* freq, TQS_Config* config, TQS_ModeReader* reader)
    : mConfig(config),
      mPEAComponents(64),
      mModeReader(reader),
      mFrequency(freq),
      mVertComp(64),
      mKeys(64) {}

TQS_SMA::~TQS_SMA() {
  ZN_CloseFile(mPartLog);
  // The parts belong to the solver and the keys to mKeys, so only mKeys destroys anything.
  mPEAComponents.clear();
  mVertComp.clear();
  mKeys.clearAndDestroy();
  mConfig = nullptr;
}

void TQS_SMA::Prepare(ZNS_Ordered& components) {
  const double chl = mConfig->get_CHL();
  for (ZNS_Obj* obj : components) {
    if (AsComponent(obj)->GetCompHeight() >= chl) mPEAComponents.insert(obj);
  }
}

void TQS_SMA::ActOnNode(TQS_Vertex& node) {
  const double h = mConfig->get_BoardHieght();
  const double m = mConfig->get_CIB();
  if (node.IsInBoardCore(h, m)) return;
  if (node.GetBoardFace(h, m) != 0) return;

  // A node id met a second time keeps the part it was first given; a second key would only leak.
  if (FindComponent(node.GetID()) != nullptr) return;

  const double z = node.GetZ();
  for (ZNS_Obj* obj : mPEAComponents) {
    TQS_Component* part = AsComponent(obj);
    if (z > 0 && part->GetSide() == 2) continue;
    if (z < 0 && part->GetSide() == 1) continue;
    if (!part->IsInCOE(&node)) continue;
    auto key = std::make_unique<TQS_VertexID>(node.GetID());
    mVertComp.insertKeyAndValue(key.get(), part);
    mKeys.insert(key.release());
    return;
  }
}

TQS_Component* TQS_SMA::FindComponent(int nodeId) const {
  const TQS_VertexID key(nodeId);
  return AsComponent(mVertComp.findValue(&key));
}

void TQS_SMA::NormalizeAll() {
  for (ZNS_Obj* obj : mPEAComponents) AsComponent(obj)->Normalize(mFrequency);
}

void TQS_SMA::GetPartDataLogName(char* out) const {
  const ZNConfig provider(nullptr);
  const std::string path = tqs::JoinPath(provider.GetFEADirPath(), tqs::files::kStressPartData);
  ZN_strcpy(out, kPathSize, path.c_str());
}

ETQS_RetVal TQS_SMA::Run(ZNS_List& failedParts) {
  mModeReader->ReadStresses(this);

  const double mol = mConfig->get_MOL();
  const double t1 = mConfig->get_STHT(0);
  const double t2 = mConfig->get_STHT(1);
  const double t3 = mConfig->get_STHT(2);
  const auto l1 = static_cast<double>(mConfig->get_STHL(0));
  const auto l2 = static_cast<double>(mConfig->get_STHL(1));
  const auto l3 = static_cast<double>(mConfig->get_STHL(2));
  for (ZNS_Obj* obj : mPEAComponents) {
    TQS_Component* part = AsComponent(obj);
    part->SetSTHSFlags(t1, t2, t3);
    part->SumSTHS(mol);
    part->SetStressFailure(l1, l2, l3);
  }

  // A log that cannot be opened loses its blocks; the verdicts do not depend on it.
  char path[kPathSize];
  GetPartDataLogName(path);
  ZN_OpenFile(path, EZN_Write, mPartLog);

  failedParts.clearAndDestroy();
  for (ZNS_Obj* obj : mPEAComponents) {
    TQS_Component* part = AsComponent(obj);
    if (part->GetFP() != 0) {
      auto* record =
          new TQS_FailedPart(part->GetRefdes(), static_cast<ETQS_PartFailure>(part->GetFP()));
      failedParts.insert(record);
      part->AddFailureDetails(record);
    }
    part->WriteSMAPartData(mPartLog);
  }

  ZN_CloseFile(mPartLog);
  return ETQS_No_Error;
}

void TQS_SMA::PrintParameters(std::ostream& out) const {
  out << tqs::files::kSummaryStressParameters << "\n"
      << "\n"
      << "   Component Height Limit: \n"
      << "     TQS_CHL_Default = " << mConfig->get_CHL() << "\n"
      << "\n"
      << "   Stress Mode Threat Weight Threshold - STHT:\n"
      << "     TQS_STHT1 = " << mConfig->get_STHT(0) << "\n"
      << "     TQS_STHT2 = " << mConfig->get_STHT(1) << "\n"
      << "     TQS_STHT3 = " << mConfig->get_STHT(2) << "\n"
      << "\n"
      << "   Stress Mode Threat Weight Limits - STHL:\n"
      << "     TQS_STHL1 = " << mConfig->get_STHL(0) << "\n"
      << "     TQS_STHL2 = " << mConfig->get_STHL(1) << "\n"
      << "     TQS_STHL3 = " << mConfig->get_STHL(2) << "\n"
      << "\n"
      << "   Number of PEA components: " << mPEAComponents.entries() << "\n"
      << "\n";
}
