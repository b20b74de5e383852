// The likely cause of many findings of one kind, from where the parts' centres lie.
#include "layout/layout_hints.h"

#include "layout/placement_reader.h"

namespace tqs::layout {

namespace {

bool AllOnBoard(const std::vector<Point2>& centres, const std::function<bool(Point2)>& onBoard,
                double scale, double ySign) {
  for (const Point2& c : centres) {
    if (!onBoard({c.x * scale, c.y * scale * ySign})) return false;
  }
  return !centres.empty();
}

}  // namespace

Point2 CornerMean(const Polygon& p) {
  Point2 sum;
  for (const Point2& q : p) sum = {sum.x + q.x, sum.y + q.y};
  const auto n = static_cast<double>(p.empty() ? 1 : p.size());
  return {sum.x / n, sum.y / n};
}

bool MostOf(std::size_t failing, std::size_t count) { return failing >= 2 && 2 * failing > count; }

bool OnBoardInInches(const std::vector<Point2>& centres,
                     const std::function<bool(Point2)>& onBoard) {
  return AllOnBoard(centres, onBoard, kMillimetresPerInch, 1.0);
}

std::string MissedBoardCause(const std::vector<Point2>& centres,
                             const std::function<bool(Point2)>& onBoard, bool placing) {
  const std::string placement = placing ? "" : "tqs placement ";
  if (OnBoardInInches(centres, onBoard)) {
    return "read in inches, every part's centre would lie on the board: the position file is "
           "probably in inches, and a CSV position file is read in millimetres; write it in "
           "millimetres (or as KiCad's ASCII .pos file, which says its unit)" +
           std::string(placing ? "" : " and place the parts again");
  }
  std::size_t below = 0;
  for (const Point2& c : centres) below += c.y < 0.0 ? 1 : 0;
  // Shifted and mirrored positions can both put the centres on the board, and only the
  // engineer knows which the file needs; a y-down file is named, not guessed.
  if (MostOf(below, centres.size())) {
    return "their y is negative, as in a KiCad position file written from the page's origin: "
           "give the board's lower left corner in the position file's coordinates with " +
           placement +
           "--origin X,Y (or write the file from the board's drill and place origin); --flip-y "
           "is for a file whose y grows downward";
  }
  return "if the positions are measured from another origin than the board's, give the board's "
         "origin in the position file's coordinates with " +
         placement +
         "--origin X,Y, and --flip-y where y grows downward; a file in inches must be written in "
         "millimetres";
}

}  // namespace tqs::layout
