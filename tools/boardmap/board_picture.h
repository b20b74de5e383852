// What the board map shows, gathered from an analysis directory and independent of how it is drawn.
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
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

// Widens `box` to hold `p`.
inline void Include(MapRect& box, const MapPoint& p) {
  box.minX = std::min(box.minX, p.x);
  box.maxX = std::max(box.maxX, p.x);
  box.minY = std::min(box.minY, p.y);
  box.maxY = std::max(box.maxY, p.y);
}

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

// A hole through the board.
struct BoardHole {
  MapPoint centre;
  double diameter = 0.0;
};

// A clamped region of the board face: a ring round a hole, or a pad or point support's polygon.
struct BoardSupport {
  // The node set of the deck that the support holds ("SUPPORT_1").
  std::string name;
  // 1-based number of the hole a ring clamps round; 0 for a pad or point support.
  int hole = 0;
  // A ring's centre and outer diameter.
  MapPoint centre;
  double diameter = 0.0;
  // A pad or point support's corners, in order; empty for a ring.
  std::vector<MapPoint> corners;
};

// What the board model in the analysis directory tells of the board face.
struct BoardFeatures {
  // The board's outline and its cut-outs as the model meshed them, each arc drawn as short chords;
  // empty when the geometry gives no outline.
  std::vector<MapPoint> outline;
  std::vector<std::vector<MapPoint>> cutouts;
  std::vector<BoardHole> holes;
  std::vector<BoardSupport> supports;
};

// Where the board outline came from, for the subtitle.
enum class OutlineSource { BoardModel, BoardLine, MeshNodes, Parts };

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
  // The method settings the summary log's last finished run names (only one that chose other
  // than the standard analysis names any), as TQS_SummaryRun::methods holds them.
  std::vector<std::pair<std::string, std::string>> methods;
  std::optional<MapRect> board;
  OutlineSource outlineSource = OutlineSource::Parts;
  std::vector<MapPart> parts;
  // The holes and supports of the board model, when the directory holds its geometry.
  std::optional<BoardFeatures> features;
  // False when there was no failed-parts file: every part is then shown without a verdict.
  bool haveVerdicts = false;
  // Verdicts of parts the bounding-box file does not draw.
  std::vector<PartVerdict> undrawn;
  // Why the parts' statuses are unknown (every part is then drawn by its verdict); empty when
  // they are known.
  std::string statusesUnknown;
};

}  // namespace tqs::cli
