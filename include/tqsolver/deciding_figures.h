// The figures that decided every part's verdict in the last calculation: in each mode, the number
// the analysis graded, the band it fell in and how far it lies from the nearest band, so that a
// host can tell a verdict that stands clear of its limits from one a finer mesh may move.
#pragma once

#include <string>
#include <vector>

#include "tqsolver/export.h"
#include "tqsolver/types.h"

// One part in one mode.
struct TQS_ModeFigure {
  int sfid = 0;
  // Stress analysis: the part's share of the mode's normaliser (its peak, or with the footprint
  // mean the largest mean), in (0, 1]. Transition analysis: the tilt against the board, degrees.
  double figure = 0;
  // The band the figure falls in. Stress analysis: 1 at or above STHT1, 2 at or above STHT2, 3
  // at or above STHT3, 0 below them all; transition analysis: 1 above CBAL, else 0.
  int band = 0;
  // The band limit nearest to the figure (one of STHT1..3, or CBAL) and the figure's distance
  // from it as a share of it, (figure - limit) / limit: negative below the limit.
  double limit = 0;
  double distance = 0;
  // The node that gave the figure: the stress analysis's most stressed node of the part (with
  // the footprint mean, of its footprint); 0 for the transition analysis, whose figure is a
  // plane's.
  int node = 0;
};

// Every mode in which a part had a figure, in ascending mode order; none for a part the
// analysis did not judge.
struct TQS_PartFigures {
  std::string refdes;
  std::vector<TQS_ModeFigure> modes;
  // The index in `modes` of the deciding figure, the one that went furthest into or came closest
  // to the bands (the highest share, or the largest tilt; the lower mode of equal ones), and of
  // the figure nearest to any band limit (the smallest |distance|); -1 without modes.
  int deciding = -1;
  int nearest = -1;
};

// The figures of the last calculation, one entry per part line of the bounding-box file, in file
// order. `complete` is false until a calculation has run to its end, and again from the moment
// the next one starts; `parts` is then empty.
struct TQS_DecidingFigures {
  bool complete = false;
  ETQS_TMA analysis = ETQS_TMA_Stress;
  // The band limits in force, in falling order: STHT1..3, or CBAL alone.
  std::vector<double> limits;
  std::vector<TQS_PartFigures> parts;
};

// A figure whose |distance| is at most this share of its nearest limit is close to a band: a
// finer mesh, which moves a peak stress by a few per cent, may move it across.
inline constexpr double TQS_kCloseToBand = 0.10;

// A copy of the figures the last TQS_Solver2::Calculate of this process left.
[[nodiscard]] TQS_API TQS_DecidingFigures TQS_GetDecidingFigures();
