// The mesh nodes and a mode's displacements, read with the library's own readers, for tools that
// compare or draw mode shapes (a mesh-convergence check pairs the modes of two meshes by them).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tqsolver/export.h"
#include "tqsolver/file_error.h"

struct TQS_NodePosition {
  int id = 0;
  double x = 0.0, y = 0.0, z = 0.0;
};

// Every node of `modelFile` by the rules of a run's node traversal, in file order, in the board
// frame the file holds. Empty when the file cannot be opened. Nothing is reported: a run reports
// the file's faults.
[[nodiscard]] TQS_API std::optional<std::vector<TQS_NodePosition>> TQS_ReadMeshNodes(
    const std::string& modelFile);

struct TQS_NodeDisplacement {
  int id = 0;
  double dx = 0.0, dy = 0.0, dz = 0.0;
};

// The displacements of one mode's displacement file (".dNN", or "result-N.qdis", which holds the
// same text) by the rules of a run's reading: every node once, in the order of its first line,
// with the values of its last, as the analyses take them; lines a run skips (a header, a line that
// does not read as an id and three finite numbers) are skipped, unreported. Empty when the file
// cannot be opened or read to its end; `error`, when given, then receives why.
[[nodiscard]] TQS_API std::optional<std::vector<TQS_NodeDisplacement>> TQS_ReadModeShape(
    const std::string& displacementFile, TQS_FileError* error = nullptr);
