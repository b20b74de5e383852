// Footprints of the two sides that overlap in plan are cut into cells that make up each of them
// exactly, whatever way they overlap; what a mesh could not follow is told.
#include "layout/face_cells.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using tqs::layout::DivideFace;
using tqs::layout::FaceCells;
using tqs::layout::OverlapGroups;
using tqs::layout::Point2;
using tqs::layout::Polygon;
using tqs::layout::Rectangle;

// The area a loop encloses, counter-clockwise positive.
double LoopArea(const FaceCells& f, const FaceCells::Loop& loop) {
  double twice = 0;
  for (int e : loop) {
    const FaceCells::Edge& edge = f.edges[static_cast<std::size_t>(std::abs(e) - 1)];
    const Point2 a = f.points[static_cast<std::size_t>(e > 0 ? edge.a : edge.b)];
    const Point2 b = f.points[static_cast<std::size_t>(e > 0 ? edge.b : edge.a)];
    twice += a.x * b.y - a.y * b.x;
  }
  return twice / 2;
}

double Area(const Polygon& p) {
  double twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    twice += p[i].x * p[(i + 1) % p.size()].y - p[i].y * p[(i + 1) % p.size()].x;
  }
  return twice / 2;
}

// A rectangle w × h centred on (x, y), turned by `degrees`.
Polygon Turned(double x, double y, double w, double h, double degrees) {
  const double c = std::cos(degrees * std::numbers::pi / 180),
               s = std::sin(degrees * std::numbers::pi / 180);
  Polygon p;
  for (const auto& [u, v] :
       {std::pair{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}) {
    p.push_back({x + c * u - s * v, y + s * u + c * v});
  }
  return p;
}

TEST(FaceCells, CellsMakeUpEveryFootprintExactly) {
  struct Case {
    std::string name;
    std::vector<Polygon> shapes;  // the first on top, the others below
    std::size_t cells, outlines;
    int enclosed = 0;
    bool pinched = false;
  };
  const Polygon bga = Rectangle(10, 10, 25, 25);
  const std::vector<Case> cases = {
      // Under it, away from its sides: the big footprint is one cell with a hole.
      {"chip under a BGA", {bga, Rectangle(15, 15, 19, 18)}, 2, 1},
      {"crossing its side", {bga, Rectangle(22, 15, 28, 18)}, 3, 1},
      {"crossing it whole", {bga, Rectangle(5, 15, 30, 18)}, 5, 1},
      {"turned across a corner", {bga, Turned(25, 25, 4, 3, 30)}, 3, 1},
      // Sides along each other merge into shared edges.
      {"same outline", {bga, bga}, 1, 1},
      {"sharing a side", {bga, Rectangle(25, 12, 30, 20)}, 2, 1},
      {"one chip inside, one across",
       {bga, Rectangle(15, 15, 19, 18), Rectangle(22, 20, 28, 23)},
       4,
       1},
      {"meeting at a corner", {bga, Rectangle(25, 25, 30, 30)}, 2, 1, 0, true},
      // Four footprints round a square of board, two on each side.
      {"enclosing the board",
       {Rectangle(0, 0, 10, 3), Rectangle(0, 7, 10, 10), Rectangle(0, -1, 3, 11),
        Rectangle(7, -1, 10, 11)},
       12,
       1,
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<const Polygon*> shapes;
    for (const Polygon& p : c.shapes) shapes.push_back(&p);
    const FaceCells f = DivideFace(shapes);
    EXPECT_EQ(f.cells.size(), c.cells);
    EXPECT_EQ(f.outlines.size(), c.outlines);
    EXPECT_EQ(f.enclosed, c.enclosed);
    EXPECT_EQ(f.pinched, c.pinched);
    std::vector<double> owned(shapes.size(), 0.0);
    for (const FaceCells::Cell& cell : f.cells) {
      double area = LoopArea(f, cell.outer);
      EXPECT_GT(area, 0);
      for (const FaceCells::Loop& hole : cell.holes) area -= std::abs(LoopArea(f, hole));
      for (int owner : cell.owners) owned[static_cast<std::size_t>(owner)] += area;
    }
    for (std::size_t s = 0; s < shapes.size(); ++s) {
      EXPECT_NEAR(owned[s], Area(c.shapes[s]), 1e-9) << "shape " << s;
    }
  }
}

TEST(FaceCells, NarrowestIsTheThinnestCellOrGap) {
  const Polygon top = Rectangle(0, 0, 10, 10);
  const Polygon inset = Rectangle(0.05, 2, 5, 8);  // 0.05 inside the top's left side
  const Polygon across = Rectangle(-2, 3, 4, 6);   // 2 beyond it, 3 high
  EXPECT_NEAR(DivideFace({&top, &inset}).narrowest, 0.05, 1e-12);
  EXPECT_NEAR(DivideFace({&top, &across}).narrowest, 2.0, 1e-12);
}

TEST(FaceCells, OnlyFootprintsOfTheTwoSidesThatMeetAreGrouped) {
  const std::vector<Polygon> footprints = {
      Rectangle(0, 0, 10, 10),    // top
      Rectangle(8, 2, 12, 4),     // bottom, across the first's side
      Rectangle(11, 3, 20, 9),    // top, across the second: the same group
      Rectangle(30, 0, 40, 10),   // top
      Rectangle(35, 2, 38, 4),    // top, inside the fourth: a matter for the same side's check
      Rectangle(40.2, 0, 45, 5),  // bottom, apart
  };
  std::vector<const Polygon*> shapes;
  for (const Polygon& p : footprints) shapes.push_back(&p);
  EXPECT_EQ(OverlapGroups(shapes, {false, true, false, false, false, true}),
            (std::vector<std::vector<std::size_t>>{{0, 1, 2}}));
}

}  // namespace
