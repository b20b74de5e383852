// TQS_DMA: hands the mesh nodes to the components, then builds, evaluates and grades their
// transitions and writes the transition logs.
//
// With reader threads the displacement files are read while the nodes are still being chosen,
// and give the records a read after the traversal would. Why that is exact:
// - The records a run uses are those of the nodes in the parts' result slots (0 to 5) at the end
//   and of the fit nodes; the files are read keeping a line while its node may still be one of
//   them (tqs::NodeSelection), and the lines go on only for the nodes chosen in the end
//   (UsedNodes), in file order, exactly the lines a read after the traversal keeps. Everything
//   else a read makes of a file (its findings, its factor, its largest component) comes from
//   every line whatever is kept.
// - A node enters a slot only when it is offered: as the node in hand of its own offer, or as a
//   node some part let go in that offer (which was in a slot until then). A fit node is kept for
//   good. So a node whose own offer is over and which is in no slot can never enter one again,
//   unless the model file names its id once more: the selection then tells the reader to read
//   the files anew.
// - Each take puts the node in hand into a slot and leaves the one it displaced in the scratch
//   slot 6; the selection learns both at the end of the offer, the takes first, so that a node let
//   go and taken again within the offer is never seen free.
#include "analysis/transition/dma.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/common/deciding_figure.h"
#include "analysis/transition/offer_cycle_guard.h"
#include "analysis/transition/part_transition.h"
#include "analysis/transition/transition_findings.h"
#include "geometry/component.h"
#include "geometry/point.h"
#include "input/mode_reader.h"
#include "platform/process_settings.h"
#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "text/number_format.h"
#include "text/ordered_work.h"
#include "text/output_batch.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/frequency.h"

namespace {

// Rounds of one node's offer after which the offer starts watching for a state seen before.
constexpr int kRoundsBeforeCycleCheck = 64;

}  // namespace

TQS_DMA::TQS_DMA(const tqs::AnalysisContext& context)
    : mConfig(&context.parameters),
      mModeReader(&context.modeReader),
      mFEADir(context.settings.GetFEADirPath()),
      mThreads(context.settings.GetReaderThreads()),
      mFrequency(&context.frequency),
      mComponents(&context.components),
      mFit(context.settings.GetTiltPlane() == ETQS_TiltPlane_Fit),
      mMeshOwner(context.settings.GetNodeOwner() == ETQS_NodeOwner_Mesh) {}

TQS_DMA::~TQS_DMA() {
  // The files read ahead wait for the traversal: it is over.
  if (mSelection) mSelection->End();
  mAhead.reset();
}

void TQS_DMA::Prepare(ZNS_Ordered& /*components*/) {
  TrackParts();
  if (mMeshOwner) {
    std::vector<const TQS_Component*> parts;
    for (const auto& part : mParts) parts.push_back(&part->Part());
    mOwners = tqs::NodeOwners::Load(tqs::JoinPath(mFEADir, tqs::files::kNodeParts), parts);
  }
}

int TQS_DMA::BodyOwner(const TQS_Vertex& node) {
  if (!mMeshOwner) return mOffers.BodyTaker(node);
  const int owner = mOwners ? mOwners->OwnerOf(node.GetID()) : -1;
  return static_cast<std::size_t>(owner) < mParts.size() ? owner : -1;
}

void TQS_DMA::TakeNode(TQS_Vertex& node) {
  if (!mTraversing) {
    mTraversing = true;
    TrackParts();
    if (const auto request = tqs::TakeTraceRequest()) mTrace.Start(*request);
    StartReadingAhead();
  }
  if (mFit) CollectFitNode(node);
  OfferRounds(node);
  if (mSelection) Passed(node);
}

void TQS_DMA::OfferRounds(const TQS_Vertex& node) {
  TQS_Vertex current;
  current.Set(&node);
  // A board node that a component drops for a better one goes round again, offered to all.
  // Nodes that lie together at the middle of a part without extent rank equal and would displace
  // one another for ever; once a state comes round again the offer ends, dropping the node in hand.
  std::optional<tqs::OfferCycleGuard> guard;
  for (int round = 1;; ++round) {
    TQS_Vertex recheck;
    const int taker = OfferNode(current, recheck);
    if (recheck.GetID() == 0) return;
    current.Set(&recheck);
    if (round < kRoundsBeforeCycleCheck) continue;
    if (!guard) {
      guard.emplace(mParts, current.GetID());
    } else if (!guard->IsNew(current.GetID(), taker)) {
      tqs::ReportWarning(tqs::JoinPath(mFEADir, tqs::files::kModel), 0,
                         "mesh node " + std::to_string(current.GetID()) +
                             " keeps displacing nodes at the same place under a part without "
                             "extent; it is left out");
      return;
    }
  }
}

void TQS_DMA::StartReadingAhead() {
  mAhead.reset();
  mSelection = std::make_unique<tqs::NodeSelection>();
  // A later traversal starts from the vertices the parts hold already.
  for (const auto& part : mParts) {
    for (int i = 0; i < tqs::PartTransition::kResults; ++i) {
      if (const int id = part->GetVert(i).GetID(); id != 0) mSelection->Hold(id);
    }
    for (const bool board : {true, false}) {
      for (const TQS_Vertex& fit : part->FitNodes(board)) mSelection->Hold(fit.GetID());
    }
  }
  mAhead = mModeReader->ReadDisplacementsAhead(*mSelection);
  if (!mAhead) mSelection.reset();
}

void TQS_DMA::Took(const TQS_Vertex& node, const tqs::PartTransition& part) {
  if (!mSelection) return;
  mTaken.push_back(node.GetID());
  // Slot 6 holds the node the take displaced; an empty slot gave none.
  if (const int out = part.GetVert(tqs::PartTransition::kCandidate).GetID(); out != 0)
    mLetGo.push_back(out);
}

void TQS_DMA::Passed(const TQS_Vertex& node) {
  // Holds first, so that a node let go and taken again in one offer is never seen free.
  for (const int id : mTaken) mSelection->Hold(id);
  for (const int id : mLetGo) mSelection->Release(id);
  mTaken.clear();
  mLetGo.clear();
  mSelection->Passed(node.GetID());
}

int TQS_DMA::OfferNode(const TQS_Vertex& node, TQS_Vertex& recheck) {
  const double h = mConfig->get_BoardHieght();
  // The core test has no tolerance, the face test has: a node just inside a face still counts.
  if (node.IsInBoardCore(h, 0.0)) return -1;
  const std::optional<tqs::BoardSide> face = node.FaceOf(h, 0.0);
  if (!mOffers.IsBuiltFor(mParts.size())) {
    // Every COE box is brought up to date once, before the index reads them; the check of each
    // offer then finds it current.
    const auto com = static_cast<double>(mConfig->get_COM());
    for (const auto& part : mParts) part->Part().CalculateCOE(com);
    mOffers.Build(mParts);
  }
  if (face) {
    // The parts of the node's side in collection order until one takes it; the index leaves out
    // only those that would refuse it untouched (offer_index.cpp says why), and hands on where
    // the node stands with each part, which phase 1 would otherwise find again.
    // The boxes are current (above), so the offer goes straight to phase 1, past its first test.
    const int taker =
        mOffers.OfferBoardNode(node, *face, [&](int i, const tqs::BoardStanding& standing) {
          return mParts[static_cast<std::size_t>(i)]->DMA_Phase1Passed(node, standing, &recheck) ==
                 tqs::Offer::Taken;
        });
    if (taker >= 0) Took(node, *mParts[static_cast<std::size_t>(taker)]);
    return taker;
  }
  // A body node belongs to the first part it lies under, whichever side that part is on (or, by
  // the mesh, to the part whose body it is in).
  const int taker = BodyOwner(node);
  if (taker >= 0) {
    tqs::PartTransition& part = *mParts[static_cast<std::size_t>(taker)];
    if (part.DMA_Phase2(&node) == tqs::Offer::Taken) Took(node, part);
  }
  return -1;
}

void TQS_DMA::CollectFitNode(const TQS_Vertex& node) {
  const double h = mConfig->get_BoardHieght();
  if (node.IsInBoardCore(h, 0.0)) return;
  if (mFootprints.size() != mParts.size()) {
    std::vector<TQS_BBox> boxes;
    for (const auto& part : mParts) boxes.push_back(part->Part().GetCOB_BB());
    mFootprints = tqs::FootprintIndex(std::move(boxes));
  }
  const std::optional<tqs::BoardSide> face = node.FaceOf(h, 0.0);
  // A node of the face goes to every part of that side whose closed footprint holds it; a node
  // off the board to the first part of its side that it stands over.
  if (!face && mMeshOwner) {
    if (const int owner = BodyOwner(node); owner >= 0) {
      mParts[static_cast<std::size_t>(owner)]->AddFitNode(node, false);
      if (mSelection) mTaken.push_back(node.GetID());
    }
    return;
  }
  const tqs::BoardSide side =
      face ? *face : (node.GetZ() > 0 ? tqs::BoardSide::Top : tqs::BoardSide::Bottom);
  for (const int i : mFootprints.Holding(node.GetX(), node.GetY())) {
    tqs::PartTransition& part = *mParts[static_cast<std::size_t>(i)];
    if (part.Part().GetBoardSide() != side) continue;
    part.AddFitNode(node, face.has_value());
    if (mSelection) mTaken.push_back(node.GetID());
    if (!face) return;
  }
}

// Components are only ever added to the solver's collection, never taken away while the analysis
// lives, so the records follow them by position.
void TQS_DMA::TrackParts() {
  const unsigned count = mComponents->entries();
  for (auto i = static_cast<unsigned>(mParts.size()); i < count; ++i) {
    auto* c = static_cast<TQS_Component*>((*mComponents)[i]);
    mParts.push_back(std::make_unique<tqs::PartTransition>(*c, &mTrace));
    if (mFit) mParts.back()->FitPlanes();
  }
}

std::vector<ETQS_PartStatus> TQS_DMA::Statuses(const ZNS_Ordered& /*components*/) {
  std::vector<ETQS_PartStatus> statuses;
  for (const auto& record : Parts()) {
    if (record->Part().GetFP() != ETQS_No_Failure) {
      statuses.push_back(ETQS_Part_Failed);
      continue;
    }
    const int board = record->BoardVertices();
    const int body = record->BodyVertices();
    if (board == 0 && body == 0) {
      statuses.push_back(ETQS_Part_No_Nodes);
    } else if (board < 3 || body < 3) {
      statuses.push_back(ETQS_Part_Too_Few_Vertices);
    } else {
      statuses.push_back(ETQS_Part_Passed);
    }
  }
  return statuses;
}

TQS_DecidingFigures TQS_DMA::Figures(const ZNS_Ordered& components) {
  const std::vector<ETQS_PartStatus> statuses = Statuses(components);
  TQS_DecidingFigures figures;
  figures.limits = {mConfig->get_CBAL()};
  for (std::size_t i = 0; i < Parts().size(); ++i) {
    const tqs::PartTransition& record = *Parts()[i];
    TQS_PartFigures entry;
    entry.refdes = record.Part().GetRefdes();
    if (i < statuses.size() &&
        (statuses[i] == ETQS_Part_Passed || statuses[i] == ETQS_Part_Failed)) {
      // A mode counts against the part when its tilt is greater than the limit.
      for (const auto& mode : record.Transitions())
        entry.modes.push_back(
            tqs::PlaceFigure(mode->GetSFID(), mode->GetCBA(), 0, figures.limits, true));
    }
    tqs::ChooseFigures(entry);
    figures.parts.push_back(std::move(entry));
  }
  return figures;
}

const std::vector<std::unique_ptr<tqs::PartTransition>>& TQS_DMA::Parts() {
  TrackParts();
  return mParts;
}

void TQS_DMA::EndTraversal() {
  // The checks are over, so the trace is complete.
  mTraversing = false;
  mTrace.Commit();
  if (mSelection) mSelection->End();
  // A later traversal starts from the parts' state as it will be then.
  mOffers = tqs::OfferIndex();
  mFootprints = tqs::FootprintIndex();
}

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
  // Only a run that chose another method than the standard one says so, so that the standard
  // run's log stays as it always was.
  if (mFit) out << tqs::files::kSummaryTiltPlane << "\n     fit\n\n";
  if (mMeshOwner) out << tqs::files::kSummaryNodeOwner << "\n     mesh\n\n";
}

ETQS_RetVal TQS_DMA::Judge(ZNS_List& failedParts) {
  EndTraversal();
  TrackParts();

  // Registrations of an earlier run may point into parts that are gone: every run registers the
  // result vertices afresh.
  mPartOfNode.clear();
  for (const auto& part : mParts) part->ResetATHW();
  for (const auto& part : mParts) {
    part->SetupPlanes();
    for (int i = 0; i < tqs::PartTransition::kResults; ++i)
      mPartOfNode.try_emplace(part->GetVert(i).GetID(), part.get());
    part->SetupRotation();
  }
  mFitParts.clear();
  std::vector<int> registered;
  registered.reserve(mPartOfNode.size());
  for (const auto& [id, part] : mPartOfNode) registered.push_back(id);
  for (const auto& part : mParts) {
    for (const bool board : {true, false}) {
      for (const TQS_Vertex& node : part->FitNodes(board)) {
        mFitParts[node.GetID()].push_back(part.get());
        registered.push_back(node.GetID());
      }
    }
  }
  mCoverage.Use(std::move(registered));
  // The files read ahead kept the lines of every node the traversal might have chosen, unless a
  // node id came twice: a node let go at its first line may be chosen at its second, so the
  // files are read anew.
  std::unique_ptr<tqs::DisplacementsAhead> ahead = std::move(mAhead);
  if (ahead && !mSelection->Sound()) ahead.reset();
  // A mode read in part would grade the parts on what was read: nothing is judged or written.
  const ETQS_RetVal read = mModeReader->ReadDisplacements(this, std::move(ahead));
  mSelection.reset();
  if (read != ETQS_No_Error) return read;

  WriteLogs(failedParts);
  return ETQS_No_Error;
}

void TQS_DMA::WriteLogs(ZNS_List& failedParts) {
  const double cbal = mConfig->get_CBAL();
  const double mol = mConfig->get_MOL();
  const double mow = mConfig->get_MOW();
  const double* ths = mConfig->get_THS();

  // Each part's modes are evaluated, and its verdict and the text of its two logs made, on the
  // reader threads, a part at a time and independent of the others; the files are written here,
  // in part order, so that every output and every report is the same as when one thread does it
  // all. The planes of a part's modes are dropped once its text is made, so that they are held
  // only for the parts in hand, not for the whole board.
  struct PartText {
    std::string transLog;
    std::string partData;
    std::vector<TQS_Diagnostic> findings;
  };
  tqs::OrderedWork<PartText> texts(mParts.size(), mThreads, [&](std::size_t i) {
    tqs::PartTransition& part = *mParts[i];
    tqs::DiagnosticCapture capture;
    // Numbers are written as in the files the texts go into.
    std::ostringstream transLog;
    std::ostringstream partData;
    transLog.imbue(tqs::OutputLocale());
    partData.imbue(tqs::OutputLocale());
    part.EvaluateTransitions(this);
    part.SumThreat(cbal, mol, mow, transLog);
    part.SetTransitionFailure(ths, transLog);
    part.WriteDMAPartData(partData);
    part.WriteTransitions(transLog);
    part.DropModePlanes();
    return PartText{std::move(transLog).str(), std::move(partData).str(), capture.Take()};
  });

  // A log that cannot be written loses its text, and ZN_OpenFile/ZN_CloseFile and the batch
  // report it; the verdicts do not depend on the logs. The part logs, one per part, are put in
  // place together, after one sync.
  tqs::AtomicOutputFile partData;
  static_cast<void>(ZN_OpenFile(PartDataLogPath().c_str(), EZN_Write, partData));
  tqs::OutputBatch transLogs(mFEADir);
  failedParts.clearAndDestroy();
  for (std::size_t i = 0; i < mParts.size(); ++i) {
    const tqs::PartTransition& part = *mParts[i];
    const TQS_Component& c = part.Part();
    tqs::AtomicOutputFile transLog;
    static_cast<void>(ZN_OpenFile(TransLogPath(&c).c_str(), EZN_Write, transLog));
    const PartText text = texts.Take(i);
    tqs::Replay(text.findings);
    transLog << text.transLog;
    partData << text.partData;
    transLogs.Close(transLog);
    if (c.GetFP() != 0) {
      auto record =
          std::make_unique<TQS_FailedPart>(c.GetRefdes(), static_cast<ETQS_PartFailure>(c.GetFP()));
      part.AddFailureDetails(record.get());
      failedParts.insert(record.release());
    }
  }
  transLogs.Commit();
  ZN_CloseFile(partData);
}

tqs::PartTransition* TQS_DMA::FindPart(int nodeId) const {
  const auto it = mPartOfNode.find(nodeId);
  return it == mPartOfNode.end() ? nullptr : it->second;
}

void TQS_DMA::TakeDisplacement(int sfid, const TQS_Vertex& displacement) {
  if (tqs::PartTransition* part = FindPart(displacement.GetID())) {
    part->AddDisplacement(sfid, &displacement);
    mCoverage.Saw(sfid, displacement.GetID());
  }
  if (const auto fit = mFitParts.find(displacement.GetID()); fit != mFitParts.end()) {
    for (tqs::PartTransition* part : fit->second) part->AddFitDisplacement(sfid, displacement);
    mCoverage.Saw(sfid, displacement.GetID());
  }
}

void TQS_DMA::EndDisplacementMode(int sfid, const std::string& file) {
  mCoverage.EndMode(sfid, file,
                    mFit ? "that span the parts' planes" : "that are result vertices of parts",
                    "those vertices stay where they are in mode " + std::to_string(sfid) +
                        ", so their parts' tilts in the mode are taken as if they did not move");
}

double TQS_DMA::GetScaleFactor(int sfid) const { return mFrequency->get_ScaleFactor(sfid); }

std::string TQS_DMA::PartDataLogPath() const {
  return tqs::JoinPath(mFEADir, tqs::files::kTransitionPartData);
}

std::string TQS_DMA::TransLogPath(const TQS_Component* c) const {
  // The designator comes from the bounding-box file: it must not steer the log elsewhere.
  return tqs::JoinPath(mFEADir,
                       tqs::files::TransitionLogName(tqs::SafeFileNamePart(c->GetRefdes())));
}

void TQS_DMA::ReportFindings(const TQS_PreRead& preRead) {
  tqs::ReportUnjudgedParts(Parts(), preRead);
  tqs::ReportIllConditionedPlanes(Parts(), preRead);
}

std::optional<std::vector<int>> TQS_DMA::UsedNodes() const {
  std::vector<int> ids;
  ids.reserve(mPartOfNode.size());
  for (const auto& entry : mPartOfNode) ids.push_back(entry.first);
  for (const auto& entry : mFitParts) ids.push_back(entry.first);
  return ids;
}
