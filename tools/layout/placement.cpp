// Placing the parts of a position file with the bodies of a parts table, checking them against
// the board, and writing the bounding-box files.
#include "layout/placement.h"

#include <filesystem>
#include <map>
#include <sstream>

#include "layout/board_skeleton.h"
#include "layout/kicad_parts.h"
#include "layout/layout_hints.h"
#include "layout/parts_table.h"
#include "layout/replace_files.h"
#include "text/analysis_files.h"

namespace tqs::layout {

namespace {

namespace fs = std::filesystem;

// Coordinates of a layout are given to a micrometre or finer.
constexpr double kOutlineTolerance = 1e-6;

// The bounds count as inside, widened by the tolerance, so that rounding from the origin's
// subtraction cannot push a centre off the edge: with x1 = 50, a centre at 50.0000005 is on the
// board and one at 50.00001 is not. Expects x0 ≤ x1 and y0 ≤ y1.
bool Inside(const BoardRect& board, const Point2& q) {
  return q.x >= board.x0 - kOutlineTolerance && q.x <= board.x1 + kOutlineTolerance &&
         q.y >= board.y0 - kOutlineTolerance && q.y <= board.y1 + kOutlineTolerance;
}

// Drops the directory, so that the text of the written files does not depend on where the inputs
// were reached from.
std::string Name(const std::string& path) { return fs::path(path).filename().string(); }

// The position file's coordinates turned into the board's frame.
void ToBoardFrame(std::vector<Placement>& placements, const PlacementOptions& options) {
  for (Placement& p : placements) {
    // The origin is given in the file's own coordinates, so it comes off before y is mirrored:
    // with origin (100, 80) a position (110, 70) becomes (10, −10), then (10, 10) with flipY.
    // Mirroring first would give y = −150.
    if (options.origin) {
      p.x -= options.origin->x;
      p.y -= options.origin->y;
    }
    if (options.flipY) {
      // 0 − v, so that a zero stays +0 and is written "0".
      p.y = 0.0 - p.y;
      // Mirroring one axis reverses the sense of turning, so 90 becomes −90; the angle is not
      // brought back into 0 to 360 here.
      p.rotation = 0.0 - p.rotation;
    }
  }
}

// When most parts reach outside the outline, the cause is likelier the whole file's than each
// part's: said once, with what the centres suggest.
void NoteOutlineMisses(const std::vector<PlacedPart>& parts, std::size_t outside,
                       const PlacementOptions& options, Findings& findings) {
  if (!MostOf(outside, parts.size())) return;
  // Dereferenced without a test: the caller must have an outline.
  const BoardRect& board = *options.outline;
  std::vector<Point2> centres;
  for (const PlacedPart& p : parts) centres.push_back({p.placement.x, p.placement.y});
  const auto onBoard = [&](Point2 q) { return Inside(board, q); };
  std::ostringstream what;
  what << outside << " of " << parts.size() << " parts lie outside the board outline (" << board.x0
       << ", " << board.y0 << ") to (" << board.x1 << ", " << board.y1 << "); "
       << MissedBoardCause(centres, onBoard, true);
  // Comes on top of the error each of these parts already has, and is tied to the file rather than
  // to a line.
  findings.Note(options.positionsPath, 0, what.str());
}

// Every part whose lines the readers would not read as written, named with its field.
void CheckPartLines(const std::vector<PlacedPart>& parts, double thickness,
                    const std::string& positionsPath, Findings& findings) {
  for (const PlacedPart& p : parts) {
    // Goes on after a problem, so that one run names every part that needs mending; the callers
    // test for errors afterwards.
    if (const auto problem = PartLinesProblem(p, thickness)) {
      findings.Error(positionsPath, p.placement.line, *problem);
    }
  }
}

// The parts of a KiCad board file, its board line and thickness, and the skeleton's text.
PlacementOutcome RunBoardPlacement(const PlacementOptions& options) {
  PlacementOutcome outcome;
  Findings& findings = outcome.findings;
  // Options that contradict the board file are errors rather than being ignored. None of these
  // checks returns at once, so they are reported together with what the two readers find.
  if (options.outline) {
    findings.Error("", 0, "--outline: the board file gives the outline; leave the option out");
  }
  if (options.origin || options.flipY) {
    findings.Error("", 0, "--origin, --flip-y: the board file gives its own frame; leave them out");
  }
  const auto board = ReadKicadBoard(options.positionsPath, findings);
  const auto table = PartsTable::Read(options.partsPath, findings, true);
  // A thickness equal to the board's is accepted; the default is not compared, since it was not
  // asked for.
  if (board && options.thicknessGiven && options.thickness != board->thickness) {
    std::ostringstream m;
    m << "--board-thickness " << options.thickness << " differs from the board file's thickness "
      << board->thickness << "; leave the option out";
    findings.Error("", 0, m.str());
  }
  // Also stops on the option errors above, and guards the dereferences of board and table below.
  if (findings.HasErrors() || !board || !table) return outcome;
  KicadParts placed = PlaceKicadParts(*board, *table, options.skipUnknown, findings);
  CheckPartLines(placed.parts, board->thickness, options.positionsPath, findings);
  if (findings.HasErrors()) return outcome;
  // Reached without an error when, for instance, skipUnknown has left out every part.
  if (placed.parts.empty()) {
    findings.Error(options.positionsPath, 0, "no part to write");
    return outcome;
  }
  outcome.skipped = placed.skipped;
  outcome.excluded = placed.excluded;
  const Polygon outline = Polygonise(board->outline.outer);
  // Starts at the first vertex, not at zero, which would stretch the box to the frame's origin: an
  // outline from x = 100 to 150 must give x0 = 100. Needs at least one vertex.
  BoardRect box{outline[0].x, outline[0].y, outline[0].x, outline[0].y};
  for (const Point2& q : outline) {
    box = {std::min(box.x0, q.x), std::min(box.y0, q.y), std::max(box.x1, q.x),
           std::max(box.y1, q.y)};
  }
  const std::string origin = "Written by tqs placement from " + Name(options.positionsPath) +
                             " and " + Name(options.partsPath) + ".";
  const fs::path dir(options.outDir);
  std::error_code ec;
  // With an error code the call does not throw when the directory cannot be made.
  fs::create_directories(dir, ec);
  std::vector<FileText> files = {
      {dir / files::kBBox, BBoxText(placed.parts, board->thickness, origin)},
      {dir / files::kSimplifiedBBox,
       SimplifiedText(placed.parts, box, board->thickness,
                      fs::path(options.positionsPath).stem().string(), origin)},
      {dir / kPartBodiesFile, PartBodiesText(placed.parts)}};
  if (!options.boardOut.empty()) {
    // Joins the same list, so that the skeleton is written in one step with the other files. Its
    // path is used as given, not placed under outDir.
    files.push_back({options.boardOut, BoardSkeletonText(*board, placed.parts, table->Materials(),
                                                         Name(options.partsPath), origin)});
  }
  outcome.Write(files, static_cast<int>(placed.parts.size()));
  return outcome;
}

}  // namespace

PlacementOutcome RunPlacement(const PlacementOptions& options) {
  // Must come before the checks below: a board file brings its own thickness, and boardOut is
  // allowed only with one.
  if (IsSExpressionFile(options.positionsPath)) return RunBoardPlacement(options);
  PlacementOutcome outcome;
  Findings& findings = outcome.findings;
  if (!options.boardOut.empty()) {
    findings.Error("", 0, "--board-out: only a KiCad board file gives the board to write");
    return outcome;
  }
  // Written as a negation so that a NaN is refused too.
  if (!(options.thickness > 0.0)) {
    findings.Error("", 0, "the board thickness must be greater than 0");
    return outcome;
  }
  auto placements = ReadPlacements(options.positionsPath, options.columns, findings);
  // Must precede the outline test and the corners, which are both in the board's frame.
  ToBoardFrame(placements, options);
  const auto table = PartsTable::Read(options.partsPath, findings);
  // The table is read even when the positions had errors, so both files' errors show in one run;
  // stopping here keeps incomplete input from raising follow-up findings.
  if (findings.HasErrors() || !table) return outcome;

  std::vector<PlacedPart> parts;
  // Each designator with the line that first placed it. A repeat does not replace the entry, so a
  // third R1 still points to the first.
  std::map<std::string, long> seen;
  std::string unknown;
  int unknownCount = 0;
  std::size_t outside = 0;
  for (const Placement& p : placements) {
    if (auto [it, fresh] = seen.emplace(p.refdes, p.line); !fresh) {
      findings.Error(
          options.positionsPath, p.line,
          "designator " + p.refdes + " is placed already, on line " + std::to_string(it->second));
      continue;
    }
    const PartBody* body = table->Find(p);
    // Gathered into one finding after the loop, as "U1 (QFN), U2 (SOT)". A repeated designator
    // never gets this far, so it is not counted twice.
    if (!body) {
      ++unknownCount;
      unknown += (unknown.empty() ? "" : ", ") + p.refdes + " (" + p.package + ")";
      continue;
    }
    PlacedPart placed{p, *body, PartCorners(p, body->length, body->width)};
    // A body may reach beyond the board's edge, as an edge connector's does; tqs model stands it
    // on its part over the board. Its place must be on the board.
    if (options.outline && !Inside(*options.outline, {p.x, p.y})) {
      findings.Error(options.positionsPath, p.line, OffBoard(p.refdes, {p.x, p.y}));
      ++outside;
    }
    // A part off the board is kept as well: its lines are still checked, and the share of misses
    // is taken over all parts with a known body. Its error already prevents writing.
    parts.push_back(std::move(placed));
  }
  if (options.outline) NoteOutlineMisses(parts, outside, options, findings);
  CheckPartLines(parts, options.thickness, options.positionsPath, findings);
  if (unknownCount > 0) {
    const std::string message =
        std::to_string(unknownCount) + (unknownCount == 1 ? " part has" : " parts have") +
        " a package that " + Name(options.partsPath) + " does not describe: " + unknown;
    // The same condition is a warning or an error by this option alone; only the warning lets the
    // run go on to write, with the count handed to the caller.
    if (options.skipUnknown) {
      findings.Warning(options.positionsPath, 0, message + "; left out of the bounding-box files");
      outcome.skipped = unknownCount;
    } else {
      findings.Error(options.positionsPath, 0,
                     message + "; add them to the parts table, or pass --skip-unknown");
    }
  }
  if (findings.HasErrors()) return outcome;
  // Skipped parts raise only a warning, so a run that skipped them all must be caught here;
  // front() below needs at least one part.
  if (parts.empty()) {
    findings.Error(options.positionsPath, 0, "no part to write");
    return outcome;
  }

  BoardRect board;
  if (options.outline) {
    board = *options.outline;
  } else {
    // Grows from the first part's box: boxes (0, 0) to (2, 1) and (5, −1) to (6, 3) together give
    // (0, −1) to (6, 3).
    board = CornerBox(parts.front().corners);
    for (const PlacedPart& p : parts) {
      const BoardRect box = CornerBox(p.corners);
      board = {std::min(board.x0, box.x0), std::min(board.y0, box.y0), std::max(board.x1, box.x1),
               std::max(board.y1, box.y1)};
    }
  }
  // Records in the files when the board line is only the parts' extent and not a real outline.
  const std::string origin = "Written by tqs placement from " + Name(options.positionsPath) +
                             " and " + Name(options.partsPath) +
                             (options.outline ? "." : "; the board line is the parts' extent.");
  const fs::path dir(options.outDir);
  std::error_code ec;
  fs::create_directories(dir, ec);
  outcome.Write({{dir / files::kBBox, BBoxText(parts, options.thickness, origin)},
                 {dir / files::kSimplifiedBBox,
                  SimplifiedText(parts, board, options.thickness,
                                 fs::path(options.positionsPath).stem().string(), origin)},
                 {dir / kPartBodiesFile, PartBodiesText(parts)}},
                static_cast<int>(parts.size()));
  return outcome;
}

}  // namespace tqs::layout
