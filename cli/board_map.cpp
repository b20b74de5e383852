// Gathers what the board map shows from an analysis directory and writes the picture.
#include "board_map.h"

#include <exception>
#include <filesystem>
#include <ostream>
#include <sstream>

#include "board_inputs.h"
#include "command_support.h"
#include "diagnostics_printer.h"
#include "map_verdicts.h"
#include "platform/diagnostics.h"
#include "platform/files.h"
#include "progress_display.h"
#include "summary_modes.h"
#include "svg_writer.h"
#include "tqsolver/host.h"

namespace tqs::cli {

namespace {

namespace fs = std::filesystem;

void PrintNote(std::ostream& err, const std::string& message) {
  err << "tqs: note: " << message << '\n';
}

// Compares the files themselves, not the spelling, so "out/../a.txt", "a.txt" and a link to it all
// match. An empty path or a file that does not exist gives false, never an exception, so a map not
// yet written matches none of its inputs.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return !a.empty() && !b.empty() && fs::equivalent(a, b, ec) && !ec;
}

// The map must never take the place of one of its own inputs.
bool OverwritesAnInput(const MapSources& s) {
  for (const std::string* input :
       {&s.bboxFile, &s.simplifiedBBoxFile, &s.failedPartsFile, &s.summaryLog, &s.modelFile}) {
    if (SameFile(s.svgPath, *input)) return true;
  }
  return false;
}

// The node extent is read only when the simplified file yields no board line. When neither gives
// an outline, the picture keeps its initial board and outlineSource, and no message is printed
// here.
void ReadBoardOutline(const MapSources& s, BoardPicture& picture) {
  if (auto board = ReadBoardLine(s.simplifiedBBoxFile)) {
    picture.board = board;
    picture.outlineSource = OutlineSource::BoardLine;
  } else if (auto extent = ReadNodeExtent(s.modelFile)) {
    picture.board = extent;
    picture.outlineSource = OutlineSource::MeshNodes;
  }
}

void ReadModes(const MapSources& s, BoardPicture& picture, std::ostream& err) {
  const auto modes = ReadSummaryModes(s.summaryLog);
  if (!modes) {
    PrintNote(err, s.summaryLog + ": no summary log; the map cannot tell the number of modes");
  } else {
    picture.numModes = modes->numModes;
    picture.modeFrequencies = modes->frequencies;
  }
  // An analysis named by the caller wins over the one in the log. With neither, the title's
  // analysis stays empty.
  picture.analysis = s.analysis.empty() && modes ? modes->analysis : s.analysis;
}

// 0, or the status of the failure already reported.
int ReadVerdicts(const MapSources& s, BoardPicture& picture, const ReadableFailedParts& readable,
                 std::ostream& err) {
  std::error_code ec;
  // With the error code passed in, a path that cannot be examined counts as missing instead of
  // throwing. This return leaves haveVerdicts unset.
  if (!fs::is_regular_file(s.failedPartsFile, ec)) {
    PrintNote(err, s.failedPartsFile + ": no failed-parts file; every part is drawn as none");
    return 0;
  }
  // The file exists here, so an empty directory means that no temporary copy of it could be made.
  if (readable.dir().empty()) {
    PrintError(err, s.failedPartsFile + ": cannot read the failed-parts file");
    return kNoInput;
  }
  std::vector<PartVerdict> verdicts;
  try {
    // If this throws, the process settings are already restored by the time the handler below
    // runs.
    verdicts = ReadFailedParts(readable);
  } catch (const std::exception& e) {
    PrintError(err, s.failedPartsFile + ": reading the failed-parts file failed: " + e.what());
    return kInternalError;
  }
  for (const PartVerdict& v : verdicts) {
    // Only a warning: the severity goes on unchanged to AttachVerdicts, so whatever draws the part
    // must cope with a value such as 4 or -1.
    if (v.severity < 0 || v.severity > 3) {
      ReportWarning(s.failedPartsFile, 0,
                    "part " + v.refdes + " has severity " + std::to_string(v.severity) +
                        ", which is none of 0 to 3; it is drawn as none");
    }
  }
  // Set even when the list is empty, which tells a run without verdicts from a missing file.
  picture.haveVerdicts = true;
  AttachVerdicts(picture, verdicts);
  for (const PartVerdict& v : picture.undrawn) {
    ReportWarning(s.failedPartsFile, 0,
                  "part " + v.refdes + " has a verdict but no outline in " + s.bboxFile +
                      "; it is listed under the map");
  }
  return 0;
}

// Only the bounding-box file is indispensable; a missing outline or summary log does not stop the
// map. The parts must be in the picture before ReadVerdicts, which matches verdicts to them by
// refdes.
int Gather(const MapSources& s, BoardPicture& picture, const ReadableFailedParts& readable,
           std::ostream& err) {
  auto parts = ReadPartOutlines(s.bboxFile);
  if (!parts) {
    PrintError(err, s.bboxFile + ": cannot open the bounding-box file");
    return kNoInput;
  }
  picture.parts = std::move(*parts);
  ReadBoardOutline(s, picture);
  ReadModes(s, picture, err);
  return ReadVerdicts(s, picture, readable, err);
}

int Write(const MapSources& s, const BoardPicture& picture, std::ostream& err) {
  // Must come before Open, which prepares the target for writing. The failed-parts path tested is
  // the caller's own, not that of a temporary copy.
  if (OverwritesAnInput(s)) {
    PrintError(err, s.svgPath + ": the map would replace one of its input files");
    return kCannotCreate;
  }
  kvf_oefstream out;
  if (!out.Open(s.svgPath, EZN_Write)) {
    PrintError(err, s.svgPath + ": cannot create the map file");
    return kCannotCreate;
  }
  WriteBoardSvg(out, picture);
  // Closing is checked too, because buffered output may fail only when it is flushed.
  if (!out.Close()) {
    PrintError(err, s.svgPath + ": cannot write the map file");
    return kCannotCreate;
  }
  return 0;
}

}  // namespace

MapSources DefaultMapSources(const std::string& dir) {
  MapSources s;
  s.dir = dir;
  s.svgPath = JoinPath(dir, "board_map.svg");
  s.bboxFile = JoinPath(dir, "bbox.txt");
  s.simplifiedBBoxFile = JoinPath(dir, "bbox_simplified.txt");
  s.failedPartsFile = JoinPath(dir, "FailedParts.txt");
  s.summaryLog = JoinPath(dir, "summary.log");
  s.modelFile = JoinPath(dir, "model.qmod");
  return s;
}

int ReadBoardPicture(const MapSources& sources, BoardPicture& picture, std::ostream& err) {
  // Prepared before the reporting starts, so that findings about a copy name the original.
  const ReadableFailedParts readable(sources.failedPartsFile);
  // Destruction runs in reverse: the reporting ends first, then the display it refers to, and last
  // any temporary copy of the failed-parts file.
  ProgressDisplay display(err, ProgressDisplay::Mode::Off);
  const ScopedReporting reporting(display, readable.file(), sources.failedPartsFile);

  // Clears whatever an earlier call left, since the steps below fill in only what they find.
  picture = BoardPicture{};
  picture.dir = sources.dir;
  return Gather(sources, picture, readable, err);
}

int DrawBoardMap(const MapSources& sources, std::ostream& err) {
  BoardPicture picture;
  // Everything is read before the target is opened, so a failed read leaves an existing map
  // untouched.
  if (const int status = ReadBoardPicture(sources, picture, err); status != 0) return status;
  return Write(sources, picture, err);
}

bool WriteBoardMap(const std::string& dir, const std::string& analysis, const std::string& svgPath,
                   std::ostream& err) {
  MapSources sources = DefaultMapSources(dir);
  const TQS_ProcessSettings settings = TQS_GetProcessSettings();
  // The settings may belong to another directory's run; their paths are taken only when both names
  // lead to the same existing directory. The model file is not among them and keeps its default
  // name in `dir`.
  if (SameFile(settings.analysisDir, dir)) {
    sources.bboxFile = settings.bboxFile;
    sources.simplifiedBBoxFile = settings.simplifiedBBoxFile;
    sources.failedPartsFile = settings.failedPartsFile;
    sources.summaryLog = settings.summaryLog;
  }
  sources.analysis = analysis;
  sources.svgPath = svgPath;
  return DrawBoardMap(sources, err) == 0;
}

}  // namespace tqs::cli
