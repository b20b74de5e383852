// From an analysis directory's bounding-box files and a board description to the board model:
// the gmsh geometry and the CalculiX deck beside the bounding-box files.
#pragma once

#include <string>

#include "layout/replace_files.h"

namespace tqs::layout {

using ModelOutcome = WriteOutcome;

// Reads the board description and the parts of DIR, checks that every part and support lies on
// the board, clear of the others and of the holes, and that every material is described; then
// writes DIR/board.geo and DIR/board.inp, each replaced only by its complete new text, and
// nothing when anything was wrong.
ModelOutcome RunModel(const std::string& dir, const std::string& boardPath);

}  // namespace tqs::layout
