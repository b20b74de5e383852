// TQS_DMA: hands the mesh nodes to the components, then builds, evaluates and grades their
// transitions and writes the transition logs.
//
// The dispatch is split by board side, and with reader threads each side's share runs on a
// thread of its own (tqs::FaceLane, tqs::NodeLane), fed in traversal order by the traversal's
// thread. Why every part ends with the slots one walk over every node would leave it:
// - A part's slots change only in an offer made to it: phase 1 (slots 0 to 2 and the scratch
//   slot 6) for a node of its side's face, phase 2 (slots 3 to 5 and slot 6) for a body node it
//   owns. Both read nothing of any other part, and slot 6 is written by every check before it is
//   read, so the two phases of one part share no state that outlives a check.
// - Which parts a node is offered to depends on the node and on those parts alone. A node in the
//   board's core goes nowhere. A node of a face (FaceOf, the bottom face tested first) is offered
//   only to the parts of that face's side (the index's walk, offer_index.cpp); the node a take
//   displaces goes round again, and it lay on the same face when that side's part took it, so
//   every round of the offer stays on the side. A body node goes to one part, its owner (the
//   first whose COB box holds it, from boxes no offer changes; or the mesh's), found on the
//   traversal's thread before the node is handed on.
// - So each node goes to the lane of exactly one side, or to none: its face's, or its owner's,
//   and each part is in the lane of its side. A lane works through its nodes in traversal order,
//   so each part is offered the same nodes in the same order, from the same state, as in the one
//   walk; its slots, the lane's index and the offer cycle guard (which reads the side's parts
//   alone) go through the same states. The COE boxes are brought up to date on the traversal's
//   thread before the first node is handed on, and fitted planes' nodes are collected there
//   (they change no slot).
// - What an offer reports (a node going round for ever) is held back on the lane's thread with
//   the node's place; before the traversal's thread reports anything itself, and at the end, the
//   lanes are settled and their findings handed on in the order of their places
//   (tqs::DiagnosticPrelude): every finding reaches the host in the order of the one walk. The
//   trace of a part's checks is written by one walk on the traversal's thread.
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
//   go and taken again within the offer is never seen free. A node's offer, its takes and the
//   releases of the nodes it took are all made in its lane, and its fit holds on the traversal's
//   thread before it is handed on, so it is passed after everything that holds it.
#include "analysis/transition/dma.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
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

TQS_DMA::TQS_DMA(const tqs::AnalysisContext& context)
    : mConfig(&context.parameters),
      mModeReader(&context.modeReader),
      mFEADir(context.settings.GetFEADirPath()),
      mThreads(context.settings.GetReaderThreads()),
      mFrequency(&context.frequency),
      mComponents(&context.components),
      mFit(context.settings.GetTiltPlane() == ETQS_TiltPlane_Fit),
      mMeshOwner(context.settings.GetNodeOwner() == ETQS_NodeOwner_Mesh),
      mLanes{tqs::FaceLane(tqs::BoardSide::Top, mParts, tqs::JoinPath(mFEADir, tqs::files::kModel)),
             tqs::FaceLane(tqs::BoardSide::Bottom, mParts,
                           tqs::JoinPath(mFEADir, tqs::files::kModel))} {}

TQS_DMA::~TQS_DMA() {
  // A traversal abandoned (the model file could not be read to its end): its nodes handed on are
  // done, and what the lanes report goes nowhere.
  mLanesFirst.reset();
  for (auto& lane : mLaneThreads) lane.reset();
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
  if (!mMeshOwner) return mBodies.Taker(node);
  const int owner = mOwners ? mOwners->OwnerOf(node.GetID()) : -1;
  return static_cast<std::size_t>(owner) < mParts.size() ? owner : -1;
}

void TQS_DMA::TakeNode(TQS_Vertex& node) {
  if (!mTraversing) StartTraversal();
  if (mFit) CollectFitNode(node);
  int owner = -1;
  const int lane = Route(node, owner);
  if (lane < 0) {
    if (mSelection) mSelection->Passed(node.GetID());
    return;
  }
  const auto at = static_cast<std::size_t>(lane);
  if (mLaneThreads[at]) {
    mLaneThreads[at]->Push(node, owner, mPlace++);
  } else {
    mLanes[at].Offer(node, owner);
  }
}

void TQS_DMA::StartTraversal() {
  mTraversing = true;
  TrackParts();
  if (const auto request = tqs::TakeTraceRequest()) mTrace.Start(*request);
  StartReadingAhead();
  for (tqs::FaceLane& lane : mLanes) lane.Follow(mSelection.get());
  // The trace follows one walk; one thread cannot use the lanes' threads.
  if (mThreads <= 1 || !mTrace.Refdes().empty()) return;
  tqs::NodeSelection* selection = mSelection.get();
  const auto idle = [selection] {
    if (selection != nullptr) selection->Wake();
  };
  try {
    for (std::size_t i = 0; i < mLanes.size(); ++i) {
      tqs::FaceLane* lane = &mLanes[i];
      mLaneThreads[i] = std::make_unique<tqs::NodeLane>(
          [lane](const tqs::NodeLane::Node& n) { lane->Offer(n.Vertex(), n.tag); }, idle);
    }
  } catch (const std::system_error&) {
    // Without a thread for each side both go on the traversal's thread.
    for (auto& thread : mLaneThreads) thread.reset();
    return;
  }
  mPlace = 0;
  mLanesFirst = std::make_unique<tqs::DiagnosticPrelude>([this] { SettleLanes(); });
}

int TQS_DMA::Route(const TQS_Vertex& node, int& owner) {
  owner = -1;
  const double h = mConfig->get_BoardHieght();
  // The core test has no tolerance, the face test has: a node just inside a face still counts.
  if (node.IsInBoardCore(h, 0.0)) return -1;
  if (!mBodies.IsBuiltFor(mParts.size())) {
    // Every COE box is brought up to date once, before the indexes read them; the check of each
    // offer then finds it current.
    const auto com = static_cast<double>(mConfig->get_COM());
    for (const auto& part : mParts) part->Part().CalculateCOE(com);
    mBodies.Build(mParts);
  }
  if (const std::optional<tqs::BoardSide> face = node.FaceOf(h, 0.0))
    return tqs::SideNumber(*face) - 1;
  // A body node belongs to the first part it lies under, whichever side that part is on (or, by
  // the mesh, to the part whose body it is in).
  owner = BodyOwner(node);
  if (owner < 0) return -1;
  return tqs::SideNumber(mParts[static_cast<std::size_t>(owner)]->Part().GetBoardSide()) - 1;
}

void TQS_DMA::SettleLanes() {
  std::vector<tqs::NodeLane::Findings> found;
  for (auto& thread : mLaneThreads) {
    if (!thread) continue;
    for (tqs::NodeLane::Findings& f : thread->Settle()) found.push_back(std::move(f));
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const auto& a, const auto& b) { return a.place < b.place; });
  for (const tqs::NodeLane::Findings& f : found) tqs::Replay(f.findings);
}

void TQS_DMA::StopLanes() {
  if (!mLaneThreads[0] && !mLaneThreads[1]) return;
  SettleLanes();
  mLanesFirst.reset();
  std::exception_ptr error;
  for (auto& thread : mLaneThreads) {
    if (thread && !error) error = thread->TakeError();
    thread.reset();
  }
  if (error) std::rethrow_exception(error);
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
      if (mSelection) mSelection->Hold(node.GetID());
    }
    return;
  }
  const tqs::BoardSide side =
      face ? *face : (node.GetZ() > 0 ? tqs::BoardSide::Top : tqs::BoardSide::Bottom);
  for (const int i : mFootprints.Holding(node.GetX(), node.GetY())) {
    tqs::PartTransition& part = *mParts[static_cast<std::size_t>(i)];
    if (part.Part().GetBoardSide() != side) continue;
    part.AddFitNode(node, face.has_value());
    if (mSelection) mSelection->Hold(node.GetID());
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
  // The lanes read the parts: they are settled before a part is added or a slot read.
  SettleLanes();
  TrackParts();
  return mParts;
}

void TQS_DMA::EndTraversal() {
  StopLanes();
  // The checks are over, so the trace is complete.
  mTraversing = false;
  mTrace.Commit();
  if (mSelection) mSelection->End();
  // A later traversal starts from the parts' state as it will be then.
  for (tqs::FaceLane& lane : mLanes) lane.Reset();
  mBodies = tqs::BodyIndex();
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
  // place in rounds of one sync each while the next are written, and their old files removed
  // meanwhile.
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
