// Finding the corners of a footprint on the board's straight edges.
#include "layout/edge_contacts.h"

#include <cmath>

namespace tqs::layout {

namespace {

// Finds, for each footprint corner, the straight side of a contour it touches and its position
// there as a fraction from 0 to 1. Both public functions share one tolerance test, which rejects
// arc sides. Corner indices wrap, so the last side ends at corner 0.
Point2 Corner(const Contour& shape, std::size_t i) {
  return shape.corners[i % shape.corners.size()];
}

bool OnSide(const Contour& shape, std::size_t side, Point2 q) {
  return !shape.through[side] &&
         SegmentDistance(q, Corner(shape, side), Corner(shape, side + 1)) < kOnEdge;
}

}  // namespace

std::vector<std::optional<EdgeContact>> EdgeContacts(const Contour& shape,
                                                     const Polygon& footprint) {
  std::vector<std::optional<EdgeContact>> contacts;
  for (const Point2& q : footprint) {
    std::optional<EdgeContact> contact;
    // The first matching side wins where two sides meet.
    for (std::size_t s = 0; s < shape.Sides() && !contact; ++s) {
      if (!OnSide(shape, s, q)) continue;
      const Point2 a = Corner(shape, s), b = Corner(shape, s + 1);
      const double length2 = (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
      // Projection onto the side: from (0,0) to (10,0), a point at (4,0) gives 40/100 = 0.4.
      double along = ((q.x - a.x) * (b.x - a.x) + (q.y - a.y) * (b.y - a.y)) / length2;
      if (std::hypot(q.x - a.x, q.y - a.y) < kOnEdge) along = 0.0;
      if (std::hypot(q.x - b.x, q.y - b.y) < kOnEdge) along = 1.0;
      contact = EdgeContact{s, along};
    }
    // Pushed even when empty, keeping contacts index for index with the footprint.
    contacts.push_back(contact);
  }
  return contacts;
}

bool AlongSide(const Contour& shape, std::size_t side, Point2 a, Point2 b) {
  return OnSide(shape, side, a) && OnSide(shape, side, b);
}

}  // namespace tqs::layout
