// TQS_DMA: the transition analysis, which fails parts that tilt against the board.
#pragma once

#include <array>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/common/analysis.h"
#include "analysis/common/node_owners.h"
#include "analysis/transition/body_index.h"
#include "analysis/transition/face_lane.h"
#include "analysis/transition/node_lane.h"
#include "analysis/transition/part_transition.h"
#include "analysis/transition/trace.h"
#include "geometry/footprint.h"
#include "input/mode_coverage.h"
#include "input/mode_reader.h"
#include "input/mode_records.h"
#include "input/node_selection.h"
#include "input/pre_read.h"
#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "tqsolver/collections.h"
#include "tqsolver/host.h"
#include "tqsolver/types.h"

class TQS_Component;
class TQS_Config;
class TQS_Frequency;
class TQS_ModeReader;
class TQS_PreRead;
class TQS_Vertex;

class TQS_DMA : public tqs::Analysis, public tqs::DisplacementRecordSink {
 public:
  // The components stay the run's and must outlive the analysis, which keeps what it learns
  // about each of them beside it.
  // What the preflight requires of each mode: "result-" n ".qdis", the mark of a transition mode
  // (the displacements themselves are read from ".d" n, which the mode reader names).
  static constexpr tqs::ModeFiles kModeFiles{&tqs::files::DisplacementMarkerFileName,
                                             "displacement"};

  explicit TQS_DMA(const tqs::AnalysisContext& context);
  ~TQS_DMA() override;
  TQS_DMA(const TQS_DMA&) = delete;
  TQS_DMA& operator=(const TQS_DMA&) = delete;

  // Every component gets its record.
  void Prepare(ZNS_Ordered& components) override;
  // Offers a mesh node to the components; a board node one of them drops for a better one goes
  // round again. The first node of a traversal also starts the trace the host asked for.
  void TakeNode(TQS_Vertex& node) override;
  // Commits the trace; a later traversal starts from the parts' state as it will be then.
  void EndTraversal() override;
  void PrintParameters(std::ostream& out) const override;
  ETQS_RetVal Judge(ZNS_List& failedParts) override;
  void ReportFindings(const TQS_PreRead& preRead) override;
  // The record of the part that holds the node as a result vertex, or null.
  tqs::PartTransition* FindPart(int nodeId) const;
  double GetScaleFactor(int sfid) const;
  // The log paths; the designator is made safe for a file name: it can never lead outside the
  // analysis directory.
  std::string PartDataLogPath() const;
  std::string TransLogPath(const TQS_Component* c) const;

  // What the analysis learned about each component, in the order of the components.
  const std::vector<std::unique_ptr<tqs::PartTransition>>& Parts();
  // How the last Judge judged each component, in their order (the records follow them).
  std::vector<ETQS_PartStatus> Statuses(const ZNS_Ordered& components) override;
  // Each judged part's tilt in every mode, against the limit CBAL.
  TQS_DecidingFigures Figures(const ZNS_Ordered& components) override;

  void TakeDisplacement(int sfid, const TQS_Vertex& displacement) override;
  std::optional<std::vector<int>> UsedNodes() const override;
  void EndDisplacementMode(int sfid, const std::string& file) override;

 private:
  // Gives every component that came since the last call its record.
  void TrackParts();
  // Judges every part from its transitions, writes the part logs and the part data log, and lists
  // the failed parts.
  void WriteLogs(ZNS_List& failedParts);
  // With fitted planes: hands a node of a footprint to the parts whose planes it spans.
  void CollectFitNode(const TQS_Vertex& node);
  // At the first node of a traversal: the parts, the trace, the files read ahead and the lanes.
  void StartTraversal();
  // At the first node of a traversal, with reader threads: the displacement files start to be
  // read, with the lines of every node the traversal may still choose.
  void StartReadingAhead();
  // Which side's lane the node goes to (0 top, 1 bottom), or -1 for none; `owner` the part of a
  // body node, -1 for a node of a face.
  int Route(const TQS_Vertex& node, int& owner);
  // The part a body node belongs to, or -1.
  int BodyOwner(const TQS_Vertex& node);
  // Waits for the lanes' threads to offer every node handed on, and hands on what they reported,
  // in the traversal's order.
  void SettleLanes();
  // Settles the lanes and stops their threads; what a lane's work threw is thrown here.
  void StopLanes();

  TQS_Config* mConfig;
  TQS_ModeReader* mModeReader;
  // The analysis directory, taken once at construction and held whole.
  std::string mFEADir;
  // The threads that make the part logs' text.
  unsigned mThreads = 1;
  TQS_Frequency* mFrequency;
  ZNS_Ordered* mComponents;
  std::vector<std::unique_ptr<tqs::PartTransition>> mParts;
  // Node id of a result vertex to the part that holds it; the first part registered keeps it.
  std::unordered_map<int, tqs::PartTransition*> mPartOfNode;
  tqs::ModeCoverage mCoverage;
  // Planes fitted through the nodes of each part's closed footprint (the host's tilt-plane
  // setting), the parts whose fits use each node (one node may serve several parts), and the
  // index of the footprints, built at the first node.
  bool mFit = false;
  tqs::FootprintIndex mFootprints;
  // Body nodes by the mesh (the host's node-owner setting): the owners, by the position of the
  // part, read at Prepare.
  bool mMeshOwner = false;
  std::optional<tqs::NodeOwners> mOwners;
  std::unordered_map<int, std::vector<tqs::PartTransition*>> mFitParts;
  tqs::TransitionTrace mTrace;
  bool mTraversing = false;
  // The dispatch of each side (top, bottom): its parts' face and body nodes, with its own index
  // of the parts; with reader threads each on a thread of its own, fed by the traversal.
  std::array<tqs::FaceLane, 2> mLanes;
  std::array<std::unique_ptr<tqs::NodeLane>, 2> mLaneThreads;
  // The place of the next node handed on to a lane's thread, and, while they work, what the
  // traversal's thread reports waits for what they reported before.
  long long mPlace = 0;
  std::unique_ptr<tqs::DiagnosticPrelude> mLanesFirst;
  // The owner of each body node by the COB boxes; built at the first node off the board's core.
  tqs::BodyIndex mBodies;
  // While the traversal chooses the nodes, the displacement files are read on the reader threads
  // (with more than one), keeping the lines of the nodes that may still be chosen.
  std::unique_ptr<tqs::NodeSelection> mSelection;
  std::unique_ptr<tqs::DisplacementsAhead> mAhead;
};
