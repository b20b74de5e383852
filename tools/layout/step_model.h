// The height of a footprint's 3D model: the bounding box of its STEP file, read with gmsh's
// OpenCASCADE kernel where the build knows gmsh's library (Linux; the library is loaded when the
// first model is read), and the model's path resolved as KiCad resolves it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "layout/kicad_board.h"

namespace tqs::layout {

// Whether this build reads STEP files (when gmsh's library is installed).
bool ReadsStepFiles();

// The STEP file a model's path names: its ${VARIABLES} from the environment (${KIPRJMOD} is the
// board's folder; KiCad's KICAD6_3DMODEL_DIR and its successors default to Debian's
// /usr/share/kicad/3dmodels), relative to the board's folder when relative, and a .wrl model
// looked for as .step or .stp beside it, since KiCad draws the one and exports the other.
// Empty, with `problem` saying why, when no such file exists.
std::optional<std::filesystem::path> ResolveModelPath(const std::string& modelPath,
                                                      const std::filesystem::path& boardDir,
                                                      std::string& problem);

// The top of the model above the board face (mm): the largest z of its bounding box after the
// model's scale and its rotation about x and y, plus its z offset. Empty, with `problem` saying
// why, when the file cannot be read or the model does not rise above the board.
std::optional<double> StepModelHeight(const std::filesystem::path& stepFile,
                                      const KicadModel& model, std::string& problem);

}  // namespace tqs::layout
