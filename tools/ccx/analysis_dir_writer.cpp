// Analysis directory files, formatted with std::to_chars so that the text does not depend on the
// locale and reads back as the numbers the importer was given.
#include "ccx/analysis_dir_writer.h"

#include <array>
#include <charconv>
#include <utility>

#include "text/analysis_files.h"

namespace tqs::cli {
namespace {

// Formatted records are handed to the streams in chunks of about this size.
constexpr std::size_t kChunk = 1 << 16;
constexpr int kRoundedDigits = 9;

void AppendInt(std::string& out, long long value) {
  std::array<char, 24> text{};
  auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), result.ptr);
}

}  // namespace

void AppendExact(std::string& out, double value) {
  std::array<char, 32> text{};
  auto result = std::to_chars(text.data(), text.data() + text.size(), value);
  out.append(text.data(), result.ptr);
}

void AppendRounded(std::string& out, double value) {
  std::array<char, 32> text{};
  auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                              std::chars_format::general, kRoundedDigits);
  out.append(text.data(), result.ptr);
}

AnalysisDirWriter::AnalysisDirWriter(std::string dir) : dir_(std::move(dir)) {}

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
    out.Discard();
    return false;
  }
  if (!out.Close()) {
    error_ = JoinPath(dir_, name) + ": cannot be written";
    return false;
  }
  return true;
}

void AnalysisDirWriter::Flush(tqs::AtomicOutputFile& out) {
  out.write(line_.data(), static_cast<std::streamsize>(line_.size()));
  line_.clear();
}

bool AnalysisDirWriter::BeginModel(long nodeCount, std::string_view header) {
  if (!Open(model_, std::string(files::kModel))) return false;
  line_.clear();
  AppendInt(line_, nodeCount);
  line_ += '\n';
  line_ += header;
  line_ += '\n';
  return true;
}

void AnalysisDirWriter::AddNode(int id, double x, double y, double z) {
  AppendInt(line_, id);
  for (double v : {x, y, z}) {
    line_ += ' ';
    AppendRounded(line_, v);
  }
  line_ += '\n';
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
  // Three words, three integers (mode, nodes, components), the factor and a word.
  line_.clear();
  line_ += "Displacements of mode ";
  AppendInt(line_, mode);
  line_ += ' ';
  AppendInt(line_, nodeCount);
  line_ += " 3 ";
  AppendExact(line_, factor);
  line_ += " mass-normalised\n";
  return true;
}

void AnalysisDirWriter::AddDisplacement(int id, double dx, double dy, double dz) {
  AppendInt(line_, id);
  for (double v : {dx, dy, dz}) {
    line_ += ' ';
    AppendExact(line_, v);
  }
  line_ += '\n';
  if (line_.size() >= kChunk) {
    qdis_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
    Flush(displacement_);
  }
}

bool AnalysisDirWriter::EndDisplacements() {
  qdis_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
  Flush(displacement_);
  bool ok = Close(displacement_, displacementName_);
  return Close(qdis_, qdisName_) && ok;
}

bool AnalysisDirWriter::BeginStresses(int mode, double hz, long nodeCount) {
  stressName_ = files::StressFileName(mode);
  if (!Open(stress_, stressName_)) return false;
  line_.clear();
  line_ += "Node von-Mises-stress of mode ";
  AppendInt(line_, mode);
  line_ += " at ";
  AppendExact(line_, hz);
  line_ += " Hz, ";
  AppendInt(line_, nodeCount);
  line_ += " nodes\n";
  return true;
}

void AnalysisDirWriter::AddStress(int id, double stress) {
  AppendInt(line_, id);
  line_ += ' ';
  AppendRounded(line_, stress);
  line_ += '\n';
  if (line_.size() >= kChunk) Flush(stress_);
}

bool AnalysisDirWriter::EndStresses() {
  Flush(stress_);
  return Close(stress_, stressName_);
}

bool AnalysisDirWriter::WriteResults(std::string_view title, long long equations,
                                     std::span<const ModeFrequency> modes) {
  tqs::AtomicOutputFile out;
  const std::string name(files::kResults);
  if (!Open(out, name)) return false;
  // The separator's first word is exactly 22 hyphens.
  const std::string separator(22, '-');
  line_.clear();
  line_ += title;
  line_ += "\nNumber of equations : ";
  AppendInt(line_, equations);
  line_ += '\n' + separator + "\nMode  Frequency (Hz)\n" + separator + '\n';
  for (const ModeFrequency& m : modes) {
    line_ += "Mode ";
    AppendInt(line_, m.mode);
    line_ += " Freq ";
    AppendExact(line_, m.hz);
    line_ += '\n';
  }
  Flush(out);
  return Close(out, name);
}

}  // namespace tqs::cli
