// tqs::Analysis: what every analysis does in a run, in the order the run asks it, and what the
// run hands it. The run owns one analysis, made by the registration of its kind
// (solver/analyses.cpp).
#pragma once

#include <iosfwd>
#include <optional>
#include <vector>

#include "tqsolver/collections.h"
#include "tqsolver/deciding_figures.h"
#include "tqsolver/host.h"
#include "tqsolver/types.h"

class TQS_Config;
class TQS_Frequency;
class TQS_ModeReader;
class TQS_PreRead;
class TQS_Vertex;
class ZNConfig;

namespace tqs {

// The run's inputs and settings, handed to the analysis it makes; all of them the run's, and all
// outliving the analysis.
struct AnalysisContext {
  // Every part of the bounding-box file, in file order, completed by the simplified file.
  ZNS_Ordered& components;
  // The modes: their frequencies from the results file, the figures the mode readers add.
  TQS_Frequency& frequency;
  // The analysis parameters: the parameters file over the settings record.
  TQS_Config& parameters;
  TQS_ModeReader& modeReader;
  // The run's snapshot of the process settings: the analysis directory, the files, the threads,
  // and the options a host sets for a run (the tilt plane, ...).
  const ZNConfig& settings;
};

class Analysis {
 public:
  virtual ~Analysis() = default;

  // Before the traversal of the mesh nodes, every part read: chooses the parts it examines.
  virtual void Prepare(ZNS_Ordered& components) = 0;
  // One node of the traversal, in the model file's order.
  virtual void TakeNode(TQS_Vertex& node) = 0;
  // The traversal is over: what it chose is final.
  virtual void EndTraversal() = 0;
  // The mesh nodes whose per-mode records it keeps, known once the traversal is over; none when
  // it reads every line.
  [[nodiscard]] virtual std::optional<std::vector<int>> UsedNodes() const = 0;
  // Reads the modes, grades the examined parts, writes its logs, and replaces the records of
  // `failedParts` (destroying them) by its verdicts, in the parts' order. Not 0 ends the run.
  [[nodiscard]] virtual ETQS_RetVal Judge(ZNS_List& failedParts) = 0;
  // After Judge: warns of every part whose verdict cannot be trusted, on its bounding-box line.
  virtual void ReportFindings(const TQS_PreRead& preRead) = 0;
  // After Judge: how it judged each of `components` (those handed to Prepare), in their order.
  [[nodiscard]] virtual std::vector<ETQS_PartStatus> Statuses(const ZNS_Ordered& components) = 0;
  // After Judge: its band limits and the figures it graded each of `components` by, in their
  // order; no modes for a part it did not judge.
  [[nodiscard]] virtual TQS_DecidingFigures Figures(const ZNS_Ordered& components) = 0;
  // Its block of the run summary log: the parameters it read.
  virtual void PrintParameters(std::ostream& out) const = 0;
};

}  // namespace tqs
