// The per-mode files: the readers of one file (input/mode_files.h), the writer's pieces an
// importer writes them with, and TQS_ReadModeShape, the displacements as a tool reads them.
#include "input/mode_files.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "text/diagnostics.h"
#include "text/line_reader.h"
#include "text/number_format.h"
#include "text/text_scanner.h"
#include "tqsolver/mode_files.h"
#include "tqsolver/mode_shapes.h"

namespace {

// Significant digits of a stress, computed from the solver's figures.
constexpr int kStressDigits = 9;

}  // namespace

namespace tqs {

namespace mode_files_detail {

std::optional<double> ReadHeaderFactor(std::string_view line) {
  TextScanner in(line);
  in.SkipWords(3);
  in.Int();
  in.Int();
  in.Int();
  const auto factor = in.Double();
  if (!in.Word()) return std::nullopt;
  return factor;
}

std::string UnreadableField(std::string_view line, std::initializer_list<const char*> numbers) {
  TextScanner in(line);
  const TextScanner before = in;
  if (!in.Int()) {
    TextScanner field = before;
    const auto word = field.Word();
    return word ? "the node id '" + std::string(*word) + "' is not an integer; line skipped"
                : std::string();
  }
  for (const char* name : numbers) {
    TextScanner field = in;
    if (in.Double()) continue;
    const auto word = field.Word();
    return word ? std::string("the ") + name + " '" + std::string(*word) +
                      "' is not a finite number; line skipped"
                : std::string();
  }
  return {};
}

}  // namespace mode_files_detail

}  // namespace tqs

std::optional<std::vector<TQS_NodeDisplacement>> TQS_ReadModeShape(
    const std::string& displacementFile, TQS_FileError* error) {
  // Its findings are not reported: a run on the directory reports them.
  tqs::DiagnosticCapture silent;
  const tqs::DisplacementFile file =
      tqs::ReadDisplacementFile(displacementFile, tqs::KeepUsed(nullptr));
  if (!file.failure.empty()) {
    if (error != nullptr) {
      *error = {displacementFile, 0,
                (file.opened ? "cannot read the displacement file to its end: "
                             : "cannot open the displacement file: ") +
                    file.failure};
    }
    return std::nullopt;
  }
  std::vector<TQS_NodeDisplacement> shape;
  shape.reserve(file.lines.size());
  // A node given a second line takes its values where the first stood, as a run's analyses take
  // the last line of a node; ids in ascending order, as meshers write them, cannot repeat.
  std::unordered_map<int, std::size_t> at;
  bool ascending = true;
  for (const tqs::DisplacementLine& d : file.lines) {
    const TQS_NodeDisplacement node{d.node, d.dx, d.dy, d.dz};
    if (ascending && (shape.empty() || d.node > shape.back().id)) {
      shape.push_back(node);
      continue;
    }
    if (ascending) {
      ascending = false;
      for (std::size_t i = 0; i < shape.size(); ++i) at.emplace(shape[i].id, i);
    }
    const auto [it, added] = at.emplace(d.node, shape.size());
    if (added) {
      shape.push_back(node);
    } else {
      shape[it->second] = node;
    }
  }
  return shape;
}

void TQS_AppendStressHeader(std::string& out, int mode, double hz, long long nodeCount) {
  out += "Node von-Mises-stress of mode ";
  tqs::AppendInteger(out, mode);
  out += " at ";
  tqs::AppendShortest(out, hz);
  out += " Hz, ";
  tqs::AppendInteger(out, nodeCount);
  out += " nodes\n";
}

void TQS_AppendStressLine(std::string& out, int id, double stress) {
  tqs::AppendInteger(out, id);
  out += ' ';
  tqs::AppendSignificant(out, stress, kStressDigits);
  out += '\n';
}

void TQS_AppendDisplacementHeader(std::string& out, int mode, long long nodeCount, double factor) {
  // Three words, three integers (mode, nodes, components), the factor and a word.
  out += TQS_DisplacementHeaderWord;
  out += " of mode ";
  tqs::AppendInteger(out, mode);
  out += ' ';
  tqs::AppendInteger(out, nodeCount);
  out += " 3 ";
  tqs::AppendShortest(out, factor);
  out += " mass-normalised\n";
}

void TQS_AppendDisplacementLine(std::string& out, int id, double dx, double dy, double dz) {
  tqs::AppendInteger(out, id);
  for (const double v : {dx, dy, dz}) {
    out += ' ';
    tqs::AppendShortest(out, v);
  }
  out += '\n';
}
