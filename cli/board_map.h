// The board map: an SVG picture of a board's parts coloured by the verdicts of the last run.
#pragma once

#include <iosfwd>
#include <string>

#include "board_picture.h"

namespace tqs::cli {

// The files a board map is drawn from, and the file it is written to.
struct MapSources {
  std::string dir;
  // "stress" or "transition" for the title; empty: the analysis named by the summary log.
  std::string analysis;
  std::string svgPath;
  std::string bboxFile;
  std::string simplifiedBBoxFile;
  std::string failedPartsFile;
  std::string summaryLog;
  std::string modelFile;
};

// The default names inside `dir`, and DIR/board_map.svg.
MapSources DefaultMapSources(const std::string& dir);

// Reads what the map of `sources` shows into `picture`. Returns 0, or the status of a failure
// already reported on `err` (kNoInput, kInternalError, as below).
int ReadBoardPicture(const MapSources& sources, BoardPicture& picture, std::ostream& err);

// Reads the sources and writes the map, complete or not at all. Returns 0, kNoInput when the
// bounding-box file cannot be read, kCannotCreate when the map cannot be written, kInternalError
// when the library failed on the failed-parts file; every failure comes with a message on `err`,
// and so do the findings about the inputs. A missing failed-parts file is no failure: the parts
// are drawn without verdicts, with a note.
// The process settings and the diagnostics handler are used while it runs and restored after.
int DrawBoardMap(const MapSources& sources, std::ostream& err);

// Draws the board of the analysis directory `dir` into `svgPath` from the files the last run
// left there, `analysis` ("stress" or "transition") naming the run in the title. The input paths
// are those of the process settings in force when they belong to `dir`, else the default names
// in `dir`. Returns false after a message on `err` when the map could not be drawn or written;
// the target file is then left as it was.
bool WriteBoardMap(const std::string& dir, const std::string& analysis, const std::string& svgPath,
                   std::ostream& err);

}  // namespace tqs::cli
