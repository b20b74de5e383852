// The board map: an SVG picture of a board's parts coloured by the verdicts of the last run.
// The map prints nothing: what it has to tell comes back in its outcome, for the caller to show.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "boardmap/board_picture.h"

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

// One thing the map has to tell its user about a file, in the order it was found: its own
// findings and the library's diagnostics while it read the verdicts.
struct MapMessage {
  enum class Kind { Note, Warning, Error };
  Kind kind = Kind::Note;
  std::string file;
  // 0 when the message is about the whole file.
  long line = 0;
  std::string text;
};

// Why a map was not drawn.
enum class MapFailure {
  None,
  // The bounding-box file, or a failed-parts file that exists, cannot be read.
  NoInput,
  // The map file cannot be created or written, or it would replace one of its inputs.
  CannotWrite,
};

struct MapOutcome {
  MapFailure failure = MapFailure::None;
  // Every failure comes with an Error message naming the file.
  std::vector<MapMessage> messages;
  bool ok() const { return failure == MapFailure::None; }
};

// True when both paths name one existing file, so that an output can refuse to replace an input.
bool SameFile(const std::string& a, const std::string& b);
// The name of the file of the analysis directory `dir` that writing `output` would replace, when
// it is one that a run reads or writes: the same file after links are resolved (or another link
// to it), or such a name in the directory. Empty when `output` is none of them.
std::optional<std::string> RunFileAt(const std::string& output, const std::string& dir);

// The default names inside `dir`, and DIR/board_map.svg.
MapSources DefaultMapSources(const std::string& dir);

// Reads what the map of `sources` shows into `picture`. While it runs it holds the process's
// diagnostic handler and progress observer, and clears both when it returns.
MapOutcome ReadBoardPicture(const MapSources& sources, BoardPicture& picture);

// Reads the sources and writes the map, complete or not at all; the target is left as it was
// after any failure. A map written ends the messages with a note naming its file. A missing
// failed-parts file is no failure: the parts are drawn without verdicts, with a note.
MapOutcome DrawBoardMap(const MapSources& sources);

// Draws the board of the analysis directory `dir` into `svgPath` from the files the last run
// left there, `analysis` ("stress" or "transition") naming the run in the title. The input paths
// are those of the process settings in force when they belong to `dir`, else the default names
// in `dir`.
MapOutcome WriteBoardMap(const std::string& dir, const std::string& analysis,
                         const std::string& svgPath);

}  // namespace tqs::cli
