// Analysis directory files, each formatted by its module's writer (tqsolver/results_file.h,
// model_file.h, mode_files.h) and streamed here in chunks into its output file.
#include "ccx/analysis_dir_writer.h"

#include <utility>

#include "text/analysis_files.h"
#include "tqsolver/mode_files.h"
#include "tqsolver/model_file.h"

namespace tqs::cli {
namespace {

// Formatted records are handed to the streams in chunks of about this size.
constexpr std::size_t kChunk = 1 << 16;

}  // namespace

AnalysisDirWriter::AnalysisDirWriter(std::string dir) : dir_(std::move(dir)) {}

// Once error_ is set every later Open is refused, so Error() keeps naming the first file that
// failed.
bool AnalysisDirWriter::Open(tqs::AtomicOutputFile& out, const std::string& name) {
  if (!error_.empty()) return false;
  std::string path = JoinPath(dir_, name);
  if (ZN_OpenFile(path.c_str(), EZN_Write, out) != EZN_File_OK) {
    error_ = path + ": cannot be created";
    return false;
  }
  return true;
}

bool AnalysisDirWriter::Close(tqs::AtomicOutputFile& out, const std::string& name) {
  if (!error_.empty()) {
    // A file still open when another one failed is discarded rather than closed.
    out.Discard();
    return false;
  }
  if (!out.Close()) {
    error_ = JoinPath(dir_, name) + ": cannot be written";
    return false;
  }
  return true;
}

// The outcome of the write is not looked at here; callers learn of a failure from Close, through
// the End call.
void AnalysisDirWriter::Flush(tqs::AtomicOutputFile& out) {
  out.write(line_.data(), static_cast<std::streamsize>(line_.size()));
  line_.clear();
}

bool AnalysisDirWriter::BeginModel(long nodeCount, std::string_view header) {
  if (!Open(model_, std::string(files::kModel))) return false;
  // line_ serves every file group, so text left by a group that was never ended must not run into
  // this one.
  line_.clear();
  TQS_AppendModelHead(line_, nodeCount, header);
  return true;
}

void AnalysisDirWriter::AddNode(int id, double x, double y, double z) {
  TQS_AppendModelNode(line_, id, x, y, z);
  // Checked after a whole record is appended, so a chunk ends at a record boundary and may
  // slightly exceed 65536 bytes.
  if (line_.size() >= kChunk) Flush(model_);
}

bool AnalysisDirWriter::EndModel() {
  Flush(model_);
  return Close(model_, std::string(files::kModel));
}

bool AnalysisDirWriter::BeginDisplacements(int mode, long nodeCount, double factor) {
  displacementName_ = files::DisplacementFileName(mode);
  qdisName_ = files::DisplacementMarkerFileName(mode);
  if (!Open(displacement_, displacementName_) || !Open(qdis_, qdisName_)) return false;
  line_.clear();
  TQS_AppendDisplacementHeader(line_, mode, nodeCount, factor);
  return true;
}

void AnalysisDirWriter::AddDisplacement(int id, double dx, double dy, double dz) {
  TQS_AppendDisplacementLine(line_, id, dx, dy, dz);
  if (line_.size() >= kChunk) {
    // The marker file is written first because Flush empties line_ after writing it to the other
    // file.
    qdis_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    Flush(displacement_);
  }
}

bool AnalysisDirWriter::EndDisplacements() {
  qdis_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
  Flush(displacement_);
  bool ok = Close(displacement_, displacementName_);
  // Close stands before ok so that it runs even when the first file failed; error_ is then set and
  // this file is discarded.
  return Close(qdis_, qdisName_) && ok;
}

bool AnalysisDirWriter::BeginStresses(int mode, double hz, long nodeCount) {
  stressName_ = files::StressFileName(mode);
  if (!Open(stress_, stressName_)) return false;
  line_.clear();
  TQS_AppendStressHeader(line_, mode, hz, nodeCount);
  return true;
}

void AnalysisDirWriter::AddStress(int id, double stress) {
  TQS_AppendStressLine(line_, id, stress);
  if (line_.size() >= kChunk) Flush(stress_);
}

bool AnalysisDirWriter::EndStresses() {
  Flush(stress_);
  return Close(stress_, stressName_);
}

bool AnalysisDirWriter::WriteResults(std::string_view title, long long equations,
                                     std::span<const TQS_ModeFrequency> modes) {
  tqs::AtomicOutputFile out;
  const std::string name(files::kResults);
  if (!Open(out, name)) return false;
  // Replaces the whole of line_, so no group may be open here: its records not yet flushed would
  // be lost.
  line_ = TQS_ResultsFileText(title, equations, modes);
  Flush(out);
  return Close(out, name);
}

}  // namespace tqs::cli
