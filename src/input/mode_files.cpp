// The per-mode files: the writer's pieces, which an importer writes them with. The run reads them
// with the mode reader (mode_reader.cpp), a tool with TQS_ReadModeShape.
#include "tqsolver/mode_files.h"

#include <string>

#include "text/number_format.h"

namespace {

// Significant digits of a stress, computed from the solver's figures.
constexpr int kStressDigits = 9;

}  // namespace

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
