// The mode shapes of the report: per mode the board's normal displacement over its outline,
// averaged on a coarse grid of cells so that the page stays small on a mesh of any size, and drawn
// as a small filled-contour picture, an inline SVG element.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "boardmap/board_picture.h"
#include "tqsolver/modal_participation.h"

namespace tqs::cli {

struct ModeShape {
  int mode = 0;
  std::optional<double> frequency;
  // The mode's effective mass normal to the board as a share of the mass the base motion moves.
  std::optional<double> massShare;
  // Row-major from the box's lower left, `columns` × `rows` cells: the mean normal displacement
  // of the board's nodes in the cell, scaled so that the largest |value| is 1; a cell without a
  // node takes the mean of its neighbours that have one, and stays empty when none has.
  int columns = 0;
  int rows = 0;
  std::vector<std::optional<double>> cells;
};

struct ModeShapes {
  MapRect box;
  std::vector<ModeShape> modes;
  // Why a mode has no picture, or why there are none ("result-3.qdis cannot be read").
  std::vector<std::string> missing;
};

// The cells a grid over `box` gets: at most kMaxColumns along the longer side, and few enough
// that a cell holds three of the board's node positions in plan on average (the nodes of a
// column through the thickness count once).
inline constexpr int kMaxShapeColumns = 36;

// The shapes of modes 1 to `modes` from DIR's displacement files (result-N.qdis) over the nodes
// of `modelFile` within the board's thickness (the board frame has its top face at z = 0; every
// node when the thickness is not known). Empty when the model file cannot be read.
std::optional<ModeShapes> ReadModeShapes(
    const std::string& dir, const std::string& modelFile, const MapRect& box,
    std::optional<double> thickness, const std::vector<std::optional<double>>& frequencies,
    const std::optional<TQS_ModalParticipation>& participation);

// One small picture per mode with its caption; nothing when there are none. With the board
// model's features each picture is drawn within the board's outline, its cut-outs and holes left
// out; without them within the box.
void WriteModeShapes(std::ostream& out, const ModeShapes& shapes,
                     const std::optional<BoardFeatures>& features);

}  // namespace tqs::cli
