// The report's section of the last mesh-convergence check of the directory (tqs converge): the
// modes of both meshes paired by their shapes, and every part's verdicts and deciding figures on
// both, the mesh-sensitive ones marked.
#pragma once

#include <iosfwd>

#include "converge/convergence.h"

namespace tqs::cli {

void WriteConvergenceSection(std::ostream& out, const converge::Convergence& c);

}  // namespace tqs::cli
