// The per-mode files of an analysis directory, as an importer of a modal analysis writes them and
// the analyses read them:
//
//   "result-" n ".qstr", the stress analysis's file of mode n:
//     Node von-Mises-stress of mode <n> at <frequency> Hz, <nodes> nodes
//     <id> <stress>                       stress with nine significant digits
//   ".d" nn (and "result-" n ".qdis", the same text), the displacements of mode n:
//     Displacements of mode <n> <nodes> 3 <factor> mass-normalised
//     <id> <dx> <dy> <dz>                 as the solver gave them, in the shortest exact text
//
// A run reads the stress file's node lines after its header, and of the displacement header only
// its factor (three words, three integers, the factor and a word). The writer's pieces append to a
// line being built, so that an importer streams every node into its own output file. The files
// are parsed in one place (src/input/mode_files): a run, the life analysis and, through
// TQS_ReadModeShape (tqsolver/mode_shapes.h), every tool read them with the same reader.
#pragma once

#include <string>
#include <string_view>

#include "tqsolver/export.h"

// The word a displacement file's header begins with.
inline constexpr std::string_view TQS_DisplacementHeaderWord = "Displacements";

TQS_API void TQS_AppendStressHeader(std::string& out, int mode, double hz, long long nodeCount);
TQS_API void TQS_AppendStressLine(std::string& out, int id, double stress);

TQS_API void TQS_AppendDisplacementHeader(std::string& out, int mode, long long nodeCount,
                                          double factor);
TQS_API void TQS_AppendDisplacementLine(std::string& out, int id, double dx, double dy, double dz);
