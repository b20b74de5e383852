// The per-mode files' readers: one stress file ("result-" n ".qstr") or one displacement file
// (".d" nn) on an explicit path, its node lines in file order. The writer's pieces are exported
// (tqsolver/mode_files.h); which files a run reads, on which threads, and what their records mean
// to an analysis is the mode reader's (mode_reader.cpp).
//
// A reader reads no process setting and writes nothing. What it finds wrong with a line it
// reports as a warning on the diagnostics channel as it goes; that the file cannot be opened or
// read to its end it leaves to the caller, who knows what that means for the run.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/node_id_set.h"
#include "text/diagnostics.h"
#include "text/line_reader.h"
#include "text/text_scanner.h"
#include "tqsolver/host.h"
#include "tqsolver/mode_files.h"

namespace tqs {

struct StressLine {
  long line;
  int node;
  double stress;
};

// A file that could not be opened or read to its end says why (`failure`), and whether it is
// simply not there (`missing`).
struct StressFile {
  bool opened = false;
  bool missing = false;
  std::string failure;
  std::string path;
  std::vector<StressLine> lines;
  // Left empty by the reader. A caller that reads on another thread holds the reader's findings
  // here, to report them on its own thread where reading there would have.
  std::vector<TQS_Diagnostic> findings;
};

struct DisplacementLine {
  long line;
  int node;
  double dx, dy, dz;
};

struct DisplacementFile {
  bool opened = false;
  bool missing = false;
  std::string failure;
  std::string path;
  // The factor of the last header that reads, and the largest displacement component of all.
  std::optional<double> factor;
  std::optional<double> largest;
  std::vector<DisplacementLine> lines;
  // As StressFile's.
  std::vector<TQS_Diagnostic> findings;
};

// Keeps the lines of the nodes in `used`, or every line when it is null.
inline auto KeepUsed(const NodeIdSet* used) {
  return [used](int id) { return used == nullptr || used->Contains(id); };
}

namespace mode_files_detail {

// A displacement header's factor: it reads as three words, three integers, the factor and a word.
std::optional<double> ReadHeaderFactor(std::string_view line);
// The word of a node line that is not a number, named by its field (`numbers` names the fields
// after the id): a non-finite value such as "nan" is the likely cause, and more telling than a
// line of the wrong shape. Empty when every field present reads, so that the line merely ends
// early.
std::string UnreadableField(std::string_view line, std::initializer_list<const char*> numbers);
// Opens the file for a read, or records in `file` why it cannot be opened.
template <typename File>
bool OpenModeFile(LineReader& reader, const std::string& path, File& file) {
  file.path = path;
  if (!reader.Open(path)) {
    file.failure = reader.Failure();
    file.missing = reader.Missing();
    return false;
  }
  file.opened = true;
  return true;
}

}  // namespace mode_files_detail

// The stress file at `path`: after its header, the lines of the nodes `keep(id)` keeps.
// A template, so that the question asked of every line is not a call through a pointer.
template <std::predicate<int> Keep>
StressFile ReadStressFile(const std::string& path, Keep keep) {
  StressFile file;
  LineReader reader;
  if (!mode_files_detail::OpenModeFile(reader, path, file)) return file;
  std::string_view line;
  // The header; a file that fails already there fails below.
  if (reader.Next(line) == LineReader::Status::Failed) file.failure = reader.Failure();
  while (reader.Next(line) == LineReader::Status::Line) {
    if (line.empty()) continue;
    TextScanner in(line);
    int nodeId = 0;
    double stress = 0;
    if (!in.Read(nodeId) || !in.Read(stress)) {
      const std::string field = mode_files_detail::UnreadableField(line, {"stress"});
      ReportWarning(reader.Path(), reader.LineNumber(),
                    field.empty() ? "the line holds no node id and stress; line skipped" : field);
      continue;
    }
    if (!keep(nodeId)) continue;
    file.lines.push_back({reader.LineNumber(), nodeId, stress});
  }
  if (reader.Failed()) file.failure = reader.Failure();
  return file;
}

// The lines of the nodes in `used` (every line when it is null).
inline StressFile ReadStressFile(const std::string& path, const NodeIdSet* used) {
  return ReadStressFile(path, KeepUsed(used));
}

// The displacement file at `path`: the factor of its headers, its largest component over every
// node line, and the lines of the nodes `keep(id)` keeps. When `lapses` is true, a node kept may
// later be let go (never the other way round): the lines kept so far are then gone over again
// whenever they have doubled, so that they stay few however many were kept for a while.
// A template, so that the question asked of every line is not a call through a pointer.
template <typename Keep>
DisplacementFile ReadDisplacementFile(const std::string& path, Keep keep, bool lapses = false) {
  constexpr std::size_t kFirstReview = 1 << 11;
  std::size_t review = kFirstReview;
  DisplacementFile file;
  LineReader reader;
  if (!mode_files_detail::OpenModeFile(reader, path, file)) return file;
  std::string_view line;
  while (reader.Next(line) == LineReader::Status::Line) {
    if (line.empty()) continue;
    if (line.starts_with(TQS_DisplacementHeaderWord)) {
      if (const auto factor = mode_files_detail::ReadHeaderFactor(line)) {
        file.factor = factor;
      } else {
        ReportWarning(reader.Path(), reader.LineNumber(),
                      "the header needs three words, three integers, a factor and a word; "
                      "line skipped");
      }
      continue;
    }
    TextScanner in(line);
    DisplacementLine d{};
    d.line = reader.LineNumber();
    if (!in.Read(d.node) || !in.Read(d.dx) || !in.Read(d.dy) || !in.Read(d.dz)) {
      const std::string field = mode_files_detail::UnreadableField(line, {"dx", "dy", "dz"});
      ReportWarning(reader.Path(), reader.LineNumber(),
                    field.empty() ? "the line is neither a header nor a node id with three "
                                    "displacements; line skipped"
                                  : field);
      continue;
    }
    for (const double component : {d.dx, d.dy, d.dz}) {
      const double magnitude = std::fabs(component);
      if (!file.largest || magnitude > *file.largest) file.largest = magnitude;
    }
    if (!keep(d.node)) continue;
    file.lines.push_back(d);
    if (lapses && file.lines.size() >= review) {
      std::erase_if(file.lines, [&](const DisplacementLine& l) { return !keep(l.node); });
      review = std::max(kFirstReview, 2 * file.lines.size());
    }
  }
  if (lapses) {
    // The file is held until its mode's turn: with no more room than its lines need.
    std::erase_if(file.lines, [&](const DisplacementLine& l) { return !keep(l.node); });
    file.lines.shrink_to_fit();
  }
  if (reader.Failed()) file.failure = reader.Failure();
  return file;
}

}  // namespace tqs
