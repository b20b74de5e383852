// The mesh nodes and a mode's displacements, read with the library's own readers, for tools that
// compare or draw mode shapes (a mesh-convergence check pairs the modes of two meshes by them).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tqsolver/export.h"

struct TQS_NodePosition {
  int id = 0;
  double x = 0.0, y = 0.0, z = 0.0;
};

// Every node of `modelFile` by the rules of a run's node traversal, in file order, in the board
// frame the file holds. Empty when the file cannot be opened. Nothing is reported: a run reports
// the file's faults.
TQS_API std::optional<std::vector<TQS_NodePosition>> TQS_ReadMeshNodes(
    const std::string& modelFile);

struct TQS_NodeDisplacement {
  int id = 0;
  double dx = 0.0, dy = 0.0, dz = 0.0;
};

// The node lines of one mode's displacement file ("result-N.qdis"), in file order, as the file
// holds them. Empty when the file cannot be opened or read to its end; lines a run skips are
// skipped, unreported.
TQS_API std::optional<std::vector<TQS_NodeDisplacement>> TQS_ReadModeShape(
    const std::string& displacementFile);
