// Where the per-mode reader hands its records: the analysis that reads them implements these.
#pragma once

#include <optional>
#include <string>
#include <vector>

class TQS_Vertex;

namespace tqs {

// Takes the node stresses of the stress files, one mode after the other.
class StressRecordSink {
 public:
  virtual ~StressRecordSink() = default;
  // One node's stress in mode sfid. False when the node lies under no examined part: its stress
  // then plays no part in the mode's peak either.
  virtual bool TakeStress(int sfid, int nodeId, double stress) = 0;
  // Every node id for which TakeStress could return true, asked once before the files are read, so
  // that the lines of the other nodes can be passed over on other threads; none (the default)
  // when the sink wants to see every line.
  virtual std::optional<std::vector<int>> UsedNodes() const { return std::nullopt; }
  // Every record of mode sfid, read from `file`, is in, and the mode's peak is in the frequency
  // table.
  virtual void EndStressMode(int sfid, const std::string& file) = 0;
};

// Takes the node displacements of the displacement files, one mode after the other.
class DisplacementRecordSink {
 public:
  virtual ~DisplacementRecordSink() = default;
  // One node's displacement in mode sfid; the id says which node.
  virtual void TakeDisplacement(int sfid, const TQS_Vertex& displacement) = 0;
  // Every node id whose displacement the sink keeps, asked once before the files are read; none
  // (the default) when it wants to see every line.
  virtual std::optional<std::vector<int>> UsedNodes() const { return std::nullopt; }
  // Every record of mode sfid, read from `file`, is in.
  virtual void EndDisplacementMode(int sfid, const std::string& file) = 0;
};

}  // namespace tqs
