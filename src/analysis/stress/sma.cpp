// TQS_SMA: selects the tall parts, assigns mesh nodes to them, grades them from the mode stresses.
//
// With reader threads the stress files are read while the nodes are still being assigned, and
// give the records a read after the traversal would. Why that is exact:
// - The records a run takes are those of the nodes assigned to examined parts at the end of the
//   traversal (by the box rule, the mesh's owners or the footprints); the files are read keeping
//   a line while its node may still be one of them (tqs::NodeSelection), and the lines go on only
//   for the nodes assigned in the end (UsedNodes), in file order, exactly the lines a read after
//   the traversal keeps. Everything else a read makes of a file (its findings) comes from every
//   line whatever is kept.
// - A node is assigned only in its own TakeNode, and an assigned node keeps its part for good. So
//   a node whose TakeNode is over and which was not assigned can never be assigned, unless the
//   model file names its id once more (a node in the board's core at its first line may lie under
//   a part at its second): the selection then tells the reader to read the files anew.
// - TakeNode holds the node before it passes it, so a reader never sees an assigned node free.
//
// The parts are graded and their log blocks made on the reader threads, a part at a time: each
// part's grade reads only its own records and the parameters, and writes only its own record
// and its component's failure status, and its block reads only those. The verdicts and the
// blocks are taken in the parts' order on the caller's thread, so the list, the log and every
// report are those of one thread doing it all.
#include "analysis/stress/sma.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analysis/common/deciding_figure.h"
#include "analysis/common/part_report.h"
#include "geometry/component.h"
#include "geometry/point.h"
#include "geometry/tolerance.h"
#include "input/mode_reader.h"
#include "input/node_selection.h"
#include "platform/process_settings.h"
#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "text/ordered_work.h"
#include "text/text_buffer.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/frequency.h"

namespace {

// Parts graded and written by one job of the reader threads.
constexpr std::size_t kPartsPerJob = 64;

}  // namespace

TQS_SMA::TQS_SMA(const tqs::AnalysisContext& context)
    : mConfig(&context.parameters),
      mModeReader(&context.modeReader),
      mFrequency(&context.frequency),
      mFEADir(context.settings.GetFEADirPath()),
      mThreads(context.settings.GetReaderThreads()),
      mFootprintMean(context.settings.GetStressMeasure() == ETQS_StressMeasure_FootprintMean),
      mMeshOwner(context.settings.GetNodeOwner() == ETQS_NodeOwner_Mesh) {}

TQS_SMA::~TQS_SMA() {
  // The files read ahead wait for the traversal: it is over.
  if (mSelection) mSelection->End();
  mAhead.reset();
}

void TQS_SMA::Prepare(ZNS_Ordered& components) {
  if (-mConfig->get_BoardHieght() < 2 * mConfig->get_CIB()) {
    tqs::ReportWarning(tqs::JoinPath(mFEADir, tqs::files::kModel), 0,
                       "the board thickness " + tqs::NumberText(-mConfig->get_BoardHieght()) +
                           " is less than twice CIB (" + tqs::NumberText(mConfig->get_CIB()) +
                           "), the band the stress analysis leaves out at each face: every node "
                           "counts as inside the board, none is assigned to a part, and no part "
                           "can fail");
  }
  const double chl = mConfig->get_CHL();
  for (ZNS_Obj* obj : components) {
    auto& part = *static_cast<TQS_Component*>(obj);
    const bool examined = part.GetCompHeight() >= chl;
    if (examined) mParts.push_back(std::make_unique<tqs::PartStress>(part));
    mRecordOf.push_back(examined ? mParts.back().get() : nullptr);
  }
  for (ZNS_Obj* obj : components) mComponents.push_back(static_cast<const TQS_Component*>(obj));
  if (mMeshOwner) {
    mOwners = tqs::NodeOwners::Load(tqs::JoinPath(mFEADir, tqs::files::kNodeParts), mComponents);
  }
  if (!mFootprintMean && !mMeshOwner) {
    std::vector<TQS_BBox> outlines;
    for (const TQS_Component* part : mComponents) outlines.push_back(part->GetCOB_BB());
    mOutlines = tqs::FootprintIndex(std::move(outlines));
  }
}

void TQS_SMA::NoteAssignedNode(const TQS_Vertex& node, const tqs::PartStress& owner) {
  const double h = mConfig->get_BoardHieght();
  const TQS_Component& part = owner.Part();
  const bool top = part.GetBoardSide() == tqs::BoardSide::Top;
  const double height = top ? node.GetZ() - std::max(h, 0.0) : std::min(h, 0.0) - node.GetZ();
  mHeightOf.emplace(node.GetID(), static_cast<float>(height));
  if (mMeshOwner) return;
  for (const int i : mOutlines.Holding(node.GetX(), node.GetY())) {
    const TQS_Component* other = mComponents[static_cast<std::size_t>(i)];
    if (other == &part || other->GetBoardSide() != part.GetBoardSide()) continue;
    if (height > other->GetCompHeight() + tqs::Tolerance()) continue;
    mInsideOther.emplace(node.GetID(), static_cast<std::size_t>(i));
    return;
  }
}

void TQS_SMA::TakeNode(TQS_Vertex& node) {
  if (!mTraversing) {
    mTraversing = true;
    StartReadingAhead();
  }
  const bool used = mFootprintMean ? TakeFootprintNode(node) : AssignNode(node);
  if (!mSelection) return;
  if (used) mSelection->Hold(node.GetID());
  mSelection->Passed(node.GetID());
}

void TQS_SMA::StartReadingAhead() {
  mAhead.reset();
  mSelection = std::make_unique<tqs::NodeSelection>();
  // A later traversal starts from the nodes assigned already.
  for (const auto& entry : mPartOfNode) mSelection->Hold(entry.first);
  for (const auto& entry : mFootprintNodes) mSelection->Hold(entry.first);
  mAhead = mModeReader->ReadStressesAhead(*mSelection);
  if (!mAhead) mSelection.reset();
}

void TQS_SMA::EndTraversal() {
  mTraversing = false;
  if (mSelection) mSelection->End();
}

bool TQS_SMA::AssignNode(const TQS_Vertex& node) {
  const double h = mConfig->get_BoardHieght();
  const double m = mConfig->get_CIB();
  if (node.IsInBoardCore(h, m)) return false;
  if (node.FaceOf(h, m)) return false;

  // A node id met a second time keeps the part it was first given.
  if (mPartOfNode.contains(node.GetID())) return false;

  if (mMeshOwner) {
    // The part whose body the node is in, when that part is examined.
    const int owner = mOwners ? mOwners->OwnerOf(node.GetID()) : -1;
    if (owner >= 0 && static_cast<std::size_t>(owner) < mRecordOf.size() && mRecordOf[owner]) {
      mPartOfNode.emplace(node.GetID(), mRecordOf[static_cast<std::size_t>(owner)]);
      NoteAssignedNode(node, *mRecordOf[static_cast<std::size_t>(owner)]);
      return true;
    }
    return false;
  }

  if (!mIndexed || mIndexedParts != mParts.size()) {
    std::vector<TQS_BBox> boxes;
    for (const auto& state : mParts) boxes.push_back(state->Part().GetCOE_BB());
    mNodeIndex = tqs::BoxGrid::Of(boxes);
    mIndexedParts = boxes.size();
    mIndexed = true;
  }

  // The node goes to the first examined part, in collection order, of its side whose COE box
  // holds it strictly. The index lists, in that order, every part whose closed COE box reaches the
  // node's cell; a part it leaves out has a COE box that misses the node, fails IsInCOE and so
  // could never have taken it.
  const double z = node.GetZ();
  for (const int i : mNodeIndex.Ids(mNodeIndex.CellOf(node.GetX(), node.GetY()))) {
    const auto& state = mParts[static_cast<std::size_t>(i)];
    const TQS_Component& part = state->Part();
    if (z > 0 && part.GetBoardSide() == tqs::BoardSide::Bottom) continue;
    if (z < 0 && part.GetBoardSide() == tqs::BoardSide::Top) continue;
    if (!part.IsInCOE(&node)) continue;
    mPartOfNode.emplace(node.GetID(), state.get());
    NoteAssignedNode(node, *state);
    return true;
  }
  return false;
}

bool TQS_SMA::TakeFootprintNode(const TQS_Vertex& node) {
  const std::optional<tqs::BoardSide> face = node.FaceOf(mConfig->get_BoardHieght(), 0.0);
  if (!face) return false;
  if (mFootprintOf.size() != mParts.size()) {
    std::vector<TQS_BBox> boxes;
    for (const auto& state : mParts) boxes.push_back(state->Part().GetCOB_BB());
    mFootprints = tqs::FootprintIndex(std::move(boxes));
    mFootprintOf.resize(mParts.size());
  }
  // A node id met a second time keeps the footprints it was first given.
  if (mFootprintNodes.contains(node.GetID())) return false;
  auto& holders = mFootprintNodes[node.GetID()];
  for (const int i : mFootprints.Holding(node.GetX(), node.GetY())) {
    const auto at = static_cast<std::size_t>(i);
    if (mParts[at]->Part().GetBoardSide() != *face) continue;
    holders.emplace_back(at, 0.0);
    mFootprintOf[at].nodes.push_back(node);
  }
  if (!holders.empty()) return true;
  mFootprintNodes.erase(node.GetID());
  return false;
}

void TQS_SMA::WeighFootprints() {
  mFootprintOf.resize(mParts.size());
  for (std::size_t i = 0; i < mParts.size(); ++i) {
    const std::vector<TQS_Vertex>& nodes = mFootprintOf[i].nodes;
    const std::vector<TQS_Point> points(nodes.begin(), nodes.end());
    std::vector<double> weights = tqs::AreaWeights(points, mParts[i]->Part().GetCOB_BB());
    // A footprint without extent gives its nodes no area: they then count alike.
    double total = 0;
    for (const double w : weights) total += w;
    if (!(total > 0)) weights.assign(weights.size(), 1.0);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      for (auto& [part, weight] : mFootprintNodes[nodes[k].GetID()]) {
        if (part == i) weight = weights[k];
      }
    }
  }
}

void TQS_SMA::EndFootprintMode(int sfid) {
  double max = 0;
  int maxNode = 0;
  for (std::size_t i = 0; i < mParts.size(); ++i) {
    Footprint& f = mFootprintOf[i];
    // A footprint none of whose nodes the mode's file names has no record in the mode.
    if (f.weight > 0) {
      const double mean = f.sum / f.weight;
      mParts[i]->AddStress(sfid, f.peakNode, mean);
      if (mean > max) {
        max = mean;
        maxNode = f.peakNode;
      }
    }
    f.sum = f.weight = f.peak = 0;
    f.peakNode = 0;
  }
  mFrequency->set_NOF(sfid, max, maxNode);
}

tqs::PartStress* TQS_SMA::FindPart(int nodeId) const {
  const auto it = mPartOfNode.find(nodeId);
  return it == mPartOfNode.end() ? nullptr : it->second;
}

bool TQS_SMA::TakeStress(int sfid, int nodeId, double stress) {
  if (mFootprintMean) {
    const auto found = mFootprintNodes.find(nodeId);
    if (found == mFootprintNodes.end()) return false;
    for (const auto& [part, weight] : found->second) {
      Footprint& f = mFootprintOf[part];
      f.sum += weight * stress;
      f.weight += weight;
      if (f.peakNode == 0 || stress > f.peak) {
        f.peak = stress;
        f.peakNode = nodeId;
      }
    }
    mCoverage.Saw(sfid, nodeId);
    return true;
  }
  tqs::PartStress* state = FindPart(nodeId);
  if (state == nullptr) return false;
  state->AddStress(sfid, nodeId, stress);
  mCoverage.Saw(sfid, nodeId);
  return true;
}

void TQS_SMA::EndStressMode(int sfid, const std::string& file) {
  mCoverage.EndMode(sfid, file, "assigned to examined parts",
                    "their parts are judged in mode " + std::to_string(sfid) +
                        " from their other nodes, and a part left without any has no stress in "
                        "the mode");
  if (mFootprintMean) EndFootprintMode(sfid);
  for (const auto& state : mParts) state->Normalize(mFrequency);
}

std::string TQS_SMA::PartDataLogPath() const {
  return tqs::JoinPath(mFEADir, tqs::files::kStressPartData);
}

ETQS_RetVal TQS_SMA::Judge(ZNS_List& failedParts) {
  EndTraversal();
  if (mFootprintMean) WeighFootprints();
  mCoverage.Use(*UsedNodes());
  // The files read ahead kept the lines of every node the traversal might have assigned, unless
  // a node id came twice: a node left out at its first line may be assigned at its second, so
  // the files are read anew.
  std::unique_ptr<tqs::StressesAhead> ahead = std::move(mAhead);
  if (ahead && !mSelection->Sound()) ahead.reset();
  // A mode read in part would grade the parts on what was read: nothing is judged or written.
  const ETQS_RetVal read = mModeReader->ReadStresses(this, std::move(ahead));
  mSelection.reset();
  if (read != ETQS_No_Error) return read;
  GradeAndLog(failedParts);
  return ETQS_No_Error;
}

void TQS_SMA::GradeAndLog(ZNS_List& failedParts) {
  const double mol = mConfig->get_MOL();
  const double t1 = mConfig->get_STHT(0);
  const double t2 = mConfig->get_STHT(1);
  const double t3 = mConfig->get_STHT(2);
  const auto l1 = static_cast<double>(mConfig->get_STHL(0));
  const auto l2 = static_cast<double>(mConfig->get_STHL(1));
  const auto l3 = static_cast<double>(mConfig->get_STHL(2));
  // Each part graded and its block made on the reader threads (the top of this file says why
  // that is exact), a run of parts per job, since one part is too little work to hand over;
  // taken here in the parts' order.
  const std::size_t runs = (mParts.size() + kPartsPerJob - 1) / kPartsPerJob;
  tqs::OrderedWork<std::string> blocks(runs, mThreads, [&](std::size_t run) {
    tqs::TextBuffer text;
    const std::size_t end = std::min(mParts.size(), (run + 1) * kPartsPerJob);
    for (std::size_t i = run * kPartsPerJob; i < end; ++i) {
      tqs::PartStress& state = *mParts[i];
      state.SetSTHSFlags(t1, t2, t3);
      state.SumSTHS(mol);
      state.SetStressFailure(l1, l2, l3);
      state.WriteSMAPartData(text);
    }
    return text.Text();
  });

  // A log that cannot be opened loses its blocks; the verdicts do not depend on it.
  tqs::AtomicOutputFile partLog;
  static_cast<void>(ZN_OpenFile(PartDataLogPath().c_str(), EZN_Write, partLog));

  failedParts.clearAndDestroy();
  for (std::size_t run = 0; run < runs; ++run) {
    const std::string text = blocks.Take(run);
    const std::size_t end = std::min(mParts.size(), (run + 1) * kPartsPerJob);
    for (std::size_t i = run * kPartsPerJob; i < end; ++i) {
      const tqs::PartStress& state = *mParts[i];
      const TQS_Component& part = state.Part();
      if (part.GetFP() == 0) continue;
      auto record = std::make_unique<TQS_FailedPart>(part.GetRefdes(),
                                                     static_cast<ETQS_PartFailure>(part.GetFP()));
      state.AddFailureDetails(record.get());
      failedParts.insert(record.release());
    }
    partLog.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  ZN_CloseFile(partLog);
}

namespace {

// How the run judged an examined part.
ETQS_PartStatus StatusOf(const tqs::PartStress& record) {
  const TQS_Component& part = record.Part();
  // SetStressFailure grades by one of two rules only for these two flags.
  if (part.GetITHS() != 1 && part.GetITHS() != 0) return ETQS_Part_Grading_Off;
  if (part.GetFP() != ETQS_No_Failure) return ETQS_Part_Failed;
  return record.Stressed() ? ETQS_Part_Passed : ETQS_Part_No_Nodes;
}

}  // namespace

std::vector<ETQS_PartStatus> TQS_SMA::Statuses(const ZNS_Ordered& components) {
  // Prepare gave a record to exactly the parts tall enough; the object, not the designator, tells
  // them apart.
  std::unordered_map<const TQS_Component*, const tqs::PartStress*> examined;
  for (const auto& record : mParts) examined.emplace(&record->Part(), record.get());
  std::vector<ETQS_PartStatus> statuses;
  statuses.reserve(components.entries());
  for (const ZNS_Obj* obj : components) {
    const auto* part = static_cast<const TQS_Component*>(obj);
    const auto found = examined.find(part);
    statuses.push_back(found == examined.end() ? ETQS_Part_Below_Height_Limit
                                               : StatusOf(*found->second));
  }
  return statuses;
}

TQS_DecidingFigures TQS_SMA::Figures(const ZNS_Ordered& components) {
  TQS_DecidingFigures figures;
  figures.limits = {mConfig->get_STHT(0), mConfig->get_STHT(1), mConfig->get_STHT(2)};
  figures.parts.reserve(components.entries());
  for (std::size_t i = 0; i < components.entries(); ++i) {
    const auto* part = static_cast<const TQS_Component*>(components[static_cast<unsigned>(i)]);
    TQS_PartFigures entry;
    entry.refdes = part->GetRefdes();
    const tqs::PartStress* record = i < mRecordOf.size() ? mRecordOf[i] : nullptr;
    if (record != nullptr && StatusOf(*record) != ETQS_Part_Grading_Off) {
      for (int s = 1; s <= record->GetLastSFID(); ++s) {
        const TQS_SFStress& mode = record->GetSFStress(s);
        if (mode.MaxAST == 0) continue;
        entry.modes.push_back(tqs::PlaceFigure(s, mode.NormMaxAST, mode.NodeID, figures.limits));
      }
    }
    tqs::ChooseFigures(entry);
    figures.parts.push_back(std::move(entry));
  }
  return figures;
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
      << "   Number of PEA components: " << mParts.size() << "\n"
      << "\n";
  // Only a run that chose another measure than the standard one says so, so that the standard
  // run's log stays as it always was.
  if (mFootprintMean) out << tqs::files::kSummaryStressMeasure << "\n     footprint-mean\n\n";
  if (mMeshOwner) out << tqs::files::kSummaryNodeOwner << "\n     mesh\n\n";
}

void TQS_SMA::ReportFindings(const TQS_PreRead& preRead) {
  for (const auto& state : mParts) {
    if (state->Stressed()) continue;
    tqs::ReportUnjudgedPart(
        preRead, state->Part(),
        "no mesh node off the board within its grown outline carries a stress in any mode");
  }
  if (!mFootprintMean) ReportMeshFindings(preRead);
}

std::optional<std::vector<int>> TQS_SMA::UsedNodes() const {
  std::vector<int> ids;
  ids.reserve(mPartOfNode.size() + mFootprintNodes.size());
  for (const auto& entry : mPartOfNode) ids.push_back(entry.first);
  for (const auto& entry : mFootprintNodes) ids.push_back(entry.first);
  return ids;
}
