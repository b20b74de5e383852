// gmsh's Abaqus-format mesh made into the mesh a CalculiX deck includes.
#pragma once

#include <string>

namespace tqs::layout {

struct MeshSummary {
  long nodes = 0;
  long elements = 0;  // solid elements kept
  // Some elements are incompatible-mode bricks (C3D8I), whose internal freedoms ccx 2.20 counts
  // in the participation factors it prints.
  bool incompatibleModes = false;
};

// Copies the nodes, the solid element blocks and the node sets; element blocks of lower
// dimension, which gmsh writes for physical surfaces, are left out with their members in the
// element sets. Bricks become the types that bend well with one element through a thin board:
// C3D8 incompatible-mode C3D8I, C3D20 reduced-integration C3D20R. False with `error` set when a
// file cannot be read or written or the mesh holds no solid element.
bool ConvertMesh(const std::string& gmshInp, const std::string& meshInp, MeshSummary& summary,
                 std::string& error);

}  // namespace tqs::layout
