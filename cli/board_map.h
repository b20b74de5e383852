// The board map: an SVG picture of a board's parts coloured by the verdicts of the last run.
#pragma once

#include <iosfwd>
#include <string>

namespace tqs::cli {

// Draws the board of the analysis directory `dir` into `svgPath` from the files the last run
// left there, `analysis` ("stress" or "transition") naming the run in the title. The input paths
// are those of the process settings in force when they belong to `dir`, else the default names
// in `dir`. Returns false after a message on `err` when the map could not be drawn or written;
// the target file is then left as it was.
bool WriteBoardMap(const std::string& dir, const std::string& analysis, const std::string& svgPath,
                   std::ostream& err);

}  // namespace tqs::cli
