// A streaming reader of CalculiX's ASCII result file (.frd): record by record, in one pass.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace tqs::cli {

// Where and why reading stopped. `message` names the record ("DISP block of mode 2: ...").
struct FrdError {
  std::string file;
  long line = 0;
  std::string message;
};

// One result block as its header lines (1P..., 100CL, -4, -5) describe it.
struct FrdResultBlock {
  std::string name;                       // the -4 name: "DISP", "STRESS", "ERROR", ...
  std::string analysis;                   // the 100CL analysis word: "MODAL" for a frequency step
  int mode = 0;                           // from the 1PMODE line
  double value = 0.0;                     // the 100CL value: the frequency in Hz of a MODAL block
  std::optional<double> generalisedMass;  // from the 1PGM line, when there is one
  int valuesPerNode = 0;  // components stored per node (DISP: 3, its ALL is not stored)
  long firstLine = 0;     // line of the 100CL record
};

// Why a handler stopped the reading; `line` 0 means the line being read.
struct FrdStop {
  std::string message;
  long line = 0;
};

// Receives the file's content in file order. Every callback may stop the reading by returning an
// FrdStop; the reader then fails with its message.
class FrdHandler {
 public:
  using Status = std::optional<FrdStop>;
  virtual ~FrdHandler() = default;

  virtual Status OnNodeBlock(long count) = 0;
  virtual Status OnNode(int id, double x, double y, double z) = 0;
  virtual Status OnNodesEnd() = 0;
  // Called once the block's header lines are read; a stop here is reported at the 100CL line.
  virtual Status OnResultBegin(const FrdResultBlock& block) = 0;
  virtual Status OnResultValues(int nodeId, std::span<const double> values) = 0;
  virtual Status OnResultEnd(const FrdResultBlock& block) = 0;
  // The end record " 9999" was reached.
  virtual Status OnEnd() = 0;
};

// Reads the file at `path` strictly: a record that is not understood, a malformed or missing
// number field, a truncated block, and a result block that does not list every node of the node
// block exactly once all stop the reading with an error. Memory stays bounded by the node count:
// results are handed on line by line and never held.
std::optional<FrdError> ReadFrd(const std::string& path, FrdHandler& handler);

}  // namespace tqs::cli
