// TQS_SMA: the stress analysis, which fails parts whose nodes carry a mode's highest stresses.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "analysis/common/analysis.h"
#include "analysis/common/node_owners.h"
#include "analysis/stress/part_stress.h"
#include "geometry/box_grid.h"
#include "geometry/footprint.h"
#include "input/mode_coverage.h"
#include "input/mode_reader.h"
#include "input/mode_records.h"
#include "input/pre_read.h"
#include "text/analysis_files.h"
#include "tqsolver/collections.h"
#include "tqsolver/host.h"
#include "tqsolver/types.h"

class TQS_Component;
class TQS_Config;
class TQS_Frequency;
class TQS_ModeReader;
class TQS_PreRead;
class TQS_Vertex;

namespace tqs {
class NodeSelection;
}  // namespace tqs

class TQS_SMA : public tqs::Analysis, public tqs::StressRecordSink {
 public:
  // What it reads of each mode: the stresses of "result-" n ".qstr".
  static constexpr tqs::ModeFiles kModeFiles{&tqs::files::StressFileName, "stress"};

  explicit TQS_SMA(const tqs::AnalysisContext& context);
  ~TQS_SMA() override;
  TQS_SMA(const TQS_SMA&) = delete;
  TQS_SMA& operator=(const TQS_SMA&) = delete;

  // Examines the parts at least CHL tall; they must outlive the analysis. Warns, naming the model
  // file, when the board is too thin for the bands CIB leaves out at each face.
  void Prepare(ZNS_Ordered& components) override;
  // Assigns a mesh node to the first examined part under which it lies.
  void TakeNode(TQS_Vertex& node) override;
  void EndTraversal() override;
  ETQS_RetVal Judge(ZNS_List& failedParts) override;
  // Warns of every examined part that no node under it gave a stress in any mode.
  void ReportFindings(const TQS_PreRead& preRead) override;
  // The record of the part a node is assigned to, or null.
  tqs::PartStress* FindPart(int nodeId) const;
  std::string PartDataLogPath() const;
  void PrintParameters(std::ostream& out) const override;
  std::size_t NumberOfExaminedParts() const { return mParts.size(); }
  // The examined parts' records, in the order of the parts.
  const std::vector<std::unique_ptr<tqs::PartStress>>& Parts() const { return mParts; }
  // How the last Judge judged each of `components`, the parts handed to Prepare, in their order.
  std::vector<ETQS_PartStatus> Statuses(const ZNS_Ordered& components) override;
  // Each judged part's share of every mode's normaliser, among the bands STHT1..3.
  TQS_DecidingFigures Figures(const ZNS_Ordered& components) override;

  bool TakeStress(int sfid, int nodeId, double stress) override;
  std::optional<std::vector<int>> UsedNodes() const override;
  void EndStressMode(int sfid, const std::string& file) override;

 private:
  // The node to the part it belongs to by the box rule or the mesh; true when this made it a
  // node the analysis uses.
  bool AssignNode(const TQS_Vertex& node);
  // With reader threads: the stress files start to be read while the nodes are assigned.
  void StartReadingAhead();
  // Every examined part graded, its verdict added to `failedParts` and its block written to the
  // part data log, in the parts' order.
  void GradeAndLog(ZNS_List& failedParts);

  // The footprint mean: a node of a board face to every examined part of that side whose
  // closed footprint holds it.
  bool TakeFootprintNode(const TQS_Vertex& node);
  // The weights of every part's footprint nodes, before the stress files are read.
  void WeighFootprints();
  // Each part's mean of the mode just read becomes its record, the largest the mode's peak.
  void EndFootprintMode(int sfid);

  TQS_Config* mConfig;
  TQS_ModeReader* mModeReader;
  TQS_Frequency* mFrequency;
  // The analysis directory, where the part data log goes.
  std::string mFEADir;
  // Threads that read the mode files and make the parts' log blocks.
  unsigned mThreads = 1;
  // While the traversal runs, with reader threads: which nodes it has assigned and passed, and
  // the stress files being read meanwhile.
  bool mTraversing = false;
  std::unique_ptr<tqs::NodeSelection> mSelection;
  std::unique_ptr<tqs::StressesAhead> mAhead;
  std::vector<std::unique_ptr<tqs::PartStress>> mParts;
  // Node id to the part it is assigned to.
  std::unordered_map<int, tqs::PartStress*> mPartOfNode;
  tqs::ModeCoverage mCoverage;
  // The examined parts' COE boxes, built at the first node; rebuilt should the parts change.
  tqs::BoxGrid mNodeIndex;
  std::size_t mIndexedParts = 0;
  bool mIndexed = false;

  bool mFootprintMean = false;
  // Body nodes by the mesh (the host's node-owner setting): the owners read at Prepare, and the
  // record of each component of the run (null for one not examined), by position.
  bool mMeshOwner = false;
  std::optional<tqs::NodeOwners> mOwners;
  std::vector<tqs::PartStress*> mRecordOf;
  tqs::FootprintIndex mFootprints;

  // What the warnings about the peak measure need of every node given to a part: its height
  // above the part's board face, and, by the box rule, the first other part (a position in
  // mComponents) inside whose body it lies: its outline, up to its height.
  void NoteAssignedNode(const TQS_Vertex& node, const tqs::PartStress& owner);
  // The warnings after a run of the peak measure (stress_findings.cpp).
  void ReportMeshFindings(const TQS_PreRead& preRead) const;
  std::vector<const TQS_Component*> mComponents;
  tqs::FootprintIndex mOutlines;
  std::unordered_map<int, float> mHeightOf;
  std::unordered_map<int, std::size_t> mInsideOther;

  // Per examined part: its footprint nodes, and in the mode being read the weighted sum of their
  // stresses, the weight of those that have one, and its most stressed node.
  struct Footprint {
    std::vector<TQS_Vertex> nodes;
    double sum = 0;
    double weight = 0;
    double peak = 0;
    int peakNode = 0;
  };
  std::vector<Footprint> mFootprintOf;
  // Node id to the examined parts (positions) whose footprint holds it, with its weight in each.
  std::unordered_map<int, std::vector<std::pair<std::size_t, double>>> mFootprintNodes;
};
