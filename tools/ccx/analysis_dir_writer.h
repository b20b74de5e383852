// Writes the files of an analysis directory that the solver reads: the results file, the model
// file and the per-mode displacement and stress files, streamed record by record.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "text/files.h"
#include "tqsolver/results_file.h"

namespace tqs::cli {

// One writer per directory, with one file group (model, a mode's displacements, a mode's stresses)
// open at a time; each file is complete on disk only after its End call succeeded. Every operation
// returns false after a write failure, and Error() then names the file.
class AnalysisDirWriter {
 public:
  explicit AnalysisDirWriter(std::string dir);

  // "model.qmod": the node count, a header line, then "id x y z" per node.
  bool BeginModel(long nodeCount, std::string_view header);
  void AddNode(int id, double x, double y, double z);
  bool EndModel();

  // ".d" mode and "result-" mode ".qdis", with the same content: the "Displacements" header
  // carrying `factor`, then "id dx dy dz" per node.
  bool BeginDisplacements(int mode, long nodeCount, double factor);
  void AddDisplacement(int id, double dx, double dy, double dz);
  bool EndDisplacements();

  // "result-" mode ".qstr": a header line, then "id stress" per node.
  bool BeginStresses(int mode, double hz, long nodeCount);
  void AddStress(int id, double stress);
  bool EndStresses();

  // "results.qslv": `title`, the equations line, the frequency table between separator lines.
  bool WriteResults(std::string_view title, long long equations,
                    std::span<const TQS_ModeFrequency> modes);

  const std::string& Error() const { return error_; }

 private:
  bool Open(tqs::AtomicOutputFile& out, const std::string& name);
  bool Close(tqs::AtomicOutputFile& out, const std::string& name);
  void Flush(tqs::AtomicOutputFile& out);

  std::string dir_;
  std::string error_;
  std::string line_;  // the record being formatted, reused to avoid an allocation per line
  tqs::AtomicOutputFile model_;
  tqs::AtomicOutputFile displacement_;  // ".d" mode
  tqs::AtomicOutputFile qdis_;          // "result-" mode ".qdis"
  tqs::AtomicOutputFile stress_;
  std::string displacementName_;
  std::string qdisName_;
  std::string stressName_;
};

}  // namespace tqs::cli
