// The outcome of a mesh-convergence check as JSON: the file converge leaves in DIR
// (mesh_convergence.json), which the report reads, and converge's --json output; and as a table.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "converge/convergence.h"

namespace tqs::converge {

// The outcome as one JSON document (see the README's "Is my mesh fine enough?").
std::string ConvergenceJson(const Convergence& c);
// The document read back; empty when it is not one converge wrote.
std::optional<Convergence> ParseConvergenceJson(const std::string& text);

// Replaced only by a complete new file; false when it could not be written.
bool WriteConvergenceFile(const std::string& path, const Convergence& c);
// Empty when the file is missing or not one converge wrote.
std::optional<Convergence> ReadConvergenceFile(const std::string& path);

// The modes, paired by their shapes, and every part's verdicts and deciding figures on both
// meshes, for people.
void WriteConvergenceTable(std::ostream& out, const Convergence& c);

}  // namespace tqs::converge
