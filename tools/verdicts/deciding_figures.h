// The figures that decided every part, as tqs shows them: the deciding figure of each judged part
// with its band and its distance to the nearest band limit, and which parts are close to a band.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "tqsolver/deciding_figures.h"

namespace tqs::cli {

// The figures TQS_GetDecidingFigures holds after a complete calculation; empty otherwise.
std::optional<TQS_DecidingFigures> LastRunFigures();

// Whether a figure is close to a band: |distance| at most TQS_kCloseToBand.
bool CloseToBand(const TQS_ModeFigure& figure);
// Whether the part's figure nearest to a band limit is close to it.
bool CloseToBand(const TQS_PartFigures& part);

// The figure as a person reads it: a share with four decimals ("0.9831"), a tilt in degrees
// ("1.234 deg").
std::string FigureText(ETQS_TMA analysis, double figure);
// A distance to a limit in per cent with one decimal and its sign ("+1.0 %", "-12.4 %").
std::string DistanceText(double distance);
// "1", "2", "3" or "none" for the stress bands; "over" or "none" for the tilt limit.
std::string BandText(ETQS_TMA analysis, int band);

// A line naming the measure and the limits, then one row per judged part: its deciding mode, the
// figure, its band, the nearest limit and the distance to it, and, when some figure of the part is
// close to a band, that mode and its distance.
void WriteFigureTable(std::ostream& out, const TQS_DecidingFigures& figures);

}  // namespace tqs::cli
