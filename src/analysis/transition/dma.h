// TQS_DMA: the transition analysis, which fails parts that tilt against the board.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/transition/offer_index.h"
#include "analysis/transition/part_transition.h"
#include "analysis/transition/trace.h"
#include "geometry/footprint.h"
#include "input/mode_coverage.h"
#include "input/mode_records.h"
#include "tqsolver/collections.h"
#include "tqsolver/host.h"
#include "tqsolver/types.h"

class TQS_Component;
class TQS_Config;
class TQS_Frequency;
class TQS_ModeReader;
class TQS_Vertex;

class TQS_DMA : public tqs::DisplacementRecordSink {
 public:
  // The components stay the solver's and must outlive the analysis, which keeps what it learns
  // about each of them beside it.
  TQS_DMA(ZNS_Ordered* components, TQS_Frequency* freq, TQS_Config* config, TQS_ModeReader* reader);
  ~TQS_DMA() override;
  TQS_DMA(const TQS_DMA&) = delete;
  TQS_DMA& operator=(const TQS_DMA&) = delete;

  // The object that receives the mesh nodes; one per process.
  static TQS_DMA* instance;

  static void ActOnNode(TQS_Vertex& node);
  void DoActOnNode(const TQS_Vertex& node, TQS_Vertex& recheck);
  tqs::Offer CheckBoardNode(tqs::PartTransition& part, const TQS_Vertex& node, TQS_Vertex& recheck);
  tqs::Offer CheckComponentNode(tqs::PartTransition& part, const TQS_Vertex& node);
  // Ends the traversal of the mesh nodes; the run would do it too.
  void Init();
  void PrintParameters(std::ostream& out) const;
  ETQS_RetVal Run(ZNS_List& failedParts);
  // The component one of whose result vertices is v's node, or null; FindPart gives its record.
  TQS_Component* FindComponent(const TQS_Vertex* v) const;
  tqs::PartTransition* FindPart(int nodeId) const;
  double GetScaleFactor(int sfid) const;
  // The log paths into `out`, which holds tqs::kPathSize characters; a longer path is cut.
  void GetPartDataLogName(char* out) const;
  // The designator is made safe for a file name: it can never lead outside the analysis directory.
  void GetTransLogName(char* out, TQS_Component* c) const;
  // The same two paths whole; the run writes through these, so a long directory is never cut.
  std::string PartDataLogPath() const;
  std::string TransLogPath(const TQS_Component* c) const;

  // What the analysis learned about each component, in the order of the components.
  const std::vector<std::unique_ptr<tqs::PartTransition>>& Parts();
  // How the last Run judged each component, in their order.
  std::vector<ETQS_PartStatus> Statuses();

  void TakeDisplacement(int sfid, const TQS_Vertex& displacement) override;
  std::optional<std::vector<int>> UsedNodes() const override;
  void EndDisplacementMode(int sfid, const std::string& file) override;

 private:
  // Gives every component that came since the last call its record; the first node of a
  // traversal also starts the trace the host asked for.
  void TrackParts();
  void EndTraversal();
  // Judges every part from its transitions, writes the part logs and the part data log, and lists
  // the failed parts.
  void WriteLogs(ZNS_List& failedParts);
  // With fitted planes: hands a node of a footprint to the parts whose planes it spans.
  void CollectFitNode(const TQS_Vertex& node);
  // DoActOnNode, telling which part took a board node: its position, or -1 when none did.
  int OfferNode(const TQS_Vertex& node, TQS_Vertex& recheck);

  TQS_Config* mConfig;
  TQS_ModeReader* mModeReader;
  // The analysis directory, taken once at construction and held whole.
  std::string mFEADir;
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
  std::unordered_map<int, std::vector<tqs::PartTransition*>> mFitParts;
  tqs::TransitionTrace mTrace;
  bool mTraversing = false;
  // Which parts each node of the traversal is offered to; built at the first node.
  tqs::OfferIndex mOffers;
};
