// What the board map shows, gathered from an analysis directory and independent of how it is drawn.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "tqsolver/host.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

// A point or box in the board plane, in the model's units (y pointing away from the viewer's
// bottom edge, as in the model).
struct MapPoint {
  double x = 0.0;
  double y = 0.0;
};

struct MapRect {
  double minX = 0.0;
  double minY = 0.0;
  double maxX = 0.0;
  double maxY = 0.0;
};

inline constexpr int kTopSide = 1;
inline constexpr int kBottomSide = 2;

// One part line of the bounding-box file with the verdict of the failed-parts file.
struct MapPart {
  std::string refdes;
  std::string partNumber;
  int side = kTopSide;
  std::array<MapPoint, 4> corners{};
  int severity = 0;
  std::vector<ModeVerdict> modes;
  // How the last run judged the part; a part it did not examine is drawn apart from a pass.
  ETQS_PartStatus status = ETQS_Part_Passed;
};

// Where the board outline came from, for the subtitle.
enum class OutlineSource { BoardLine, MeshNodes, Parts };

struct BoardPicture {
  std::string dir;
  // "stress", "transition", or empty when the map cannot tell: the analysis of the run that wrote
  // the verdicts when the summary log names it, else the one the caller named.
  std::string analysis;
  // The analysis the caller named when it is not the one of that run; empty otherwise.
  std::string analysisAsked;
  // From the summary log; empty when there is none.
  std::optional<int> numModes;
  std::vector<double> modeFrequencies;
  std::optional<MapRect> board;
  OutlineSource outlineSource = OutlineSource::Parts;
  std::vector<MapPart> parts;
  // False when there was no failed-parts file: every part is then shown without a verdict.
  bool haveVerdicts = false;
  // Verdicts of parts the bounding-box file does not draw.
  std::vector<PartVerdict> undrawn;
  // Why the parts' statuses are unknown (every part is then drawn by its verdict); empty when
  // they are known.
  std::string statusesUnknown;
};

}  // namespace tqs::cli
