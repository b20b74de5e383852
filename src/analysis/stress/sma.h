// TQS_SMA: the stress analysis, which fails parts whose nodes carry a mode's highest stresses.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "analysis/stress/part_stress.h"
#include "geometry/box_grid.h"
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

class TQS_SMA : public tqs::StressRecordSink {
 public:
  TQS_SMA(TQS_Frequency* freq, TQS_Config* config, TQS_ModeReader* reader);
  ~TQS_SMA() override;
  TQS_SMA(const TQS_SMA&) = delete;
  TQS_SMA& operator=(const TQS_SMA&) = delete;

  // Examines the parts at least CHL tall; they must outlive the analysis.
  void Prepare(ZNS_Ordered& components);
  // Assigns a mesh node to the first examined part under which it lies.
  void ActOnNode(TQS_Vertex& node);
  ETQS_RetVal Run(ZNS_List& failedParts);
  // The part a node is assigned to, or null.
  TQS_Component* FindComponent(int nodeId) const;
  tqs::PartStress* FindPart(int nodeId) const;
  void NormalizeAll();
  void GetPartDataLogName(char* out) const;
  std::string PartDataLogPath() const;
  void PrintParameters(std::ostream& out) const;
  std::size_t NumberOfExaminedParts() const { return mParts.size(); }
  // The examined parts' records, in the order of the parts.
  const std::vector<std::unique_ptr<tqs::PartStress>>& Parts() const { return mParts; }
  // How the last Run judged each of `components`, the parts handed to Prepare, in their order.
  std::vector<ETQS_PartStatus> Statuses(const ZNS_Ordered& components) const;

  bool TakeStress(int sfid, int nodeId, double stress) override;
  std::optional<std::vector<int>> UsedNodes() const override;
  void EndStressMode(int sfid, const std::string& file) override;

 private:
  TQS_Config* mConfig;
  TQS_ModeReader* mModeReader;
  TQS_Frequency* mFrequency;
  std::vector<std::unique_ptr<tqs::PartStress>> mParts;
  // Node id to the part it is assigned to.
  std::unordered_map<int, tqs::PartStress*> mPartOfNode;
  tqs::ModeCoverage mCoverage;
  // The examined parts' COE boxes, built at the first node; rebuilt should the parts change.
  tqs::BoxGrid mNodeIndex;
  std::size_t mIndexedParts = 0;
  bool mIndexed = false;
};
