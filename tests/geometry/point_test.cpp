// Points, vertices, vectors: tolerance, identity, vector algebra, board faces and text forms.
#include "geometry/point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "geometry/geometry_fixtures.h"
#include "text/text_scanner.h"

using tqs_test::ExpectCoords;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// A difference of 0.00009 passes on every axis, and 0.0001 in z alone fails. NaN fails every
// comparison, so a point with a NaN coordinate is not even the same as itself.
TEST(Tolerance, IsSameComparesEveryCoordinateWithinEpsilon) {
  const TQS_Point p(1, 2, 3);
  const TQS_Point near(1.00009, 1.99991, 3.00005);
  const TQS_Point offInZ(1, 2, 3.0001);
  EXPECT_TRUE(p.IsSame(&near));
  EXPECT_FALSE(p.IsSame(&offInZ));
  const TQS_Point nan(kNaN, 2, 3);
  EXPECT_FALSE(nan.IsSame(&nan));
}

// Equal vertices must hash alike, or the set would not find them; here both follow the id and
// ignore the coordinates.
TEST(Vertex, IdentityIsTheNodeIdAlone) {
  TQS_Vertex a(7, 1, 2, 3);
  TQS_Vertex sameId(7, 9, 9, 9);
  TQS_Vertex samePlace(8, 1, 2, 3);
  EXPECT_NE(a.isEqual(&sameId), 0);
  EXPECT_EQ(a.hash(), sameId.hash());
  EXPECT_EQ(a.hash(), 7u);
  EXPECT_EQ(a.isEqual(&samePlace), 0);

  ZNS_Set set;
  EXPECT_EQ(set.insert(&a), &a);
  // Inserting an equal vertex returns the one already held and adds nothing, so callers must go on
  // with the returned pointer, not the one they passed in.
  EXPECT_EQ(set.insert(&sameId), &a);
  EXPECT_EQ(set.insert(&samePlace), &samePlace);
  EXPECT_EQ(set.entries(), 2u);
}

// The vertex and the key both carry the id 3, so matching ids are not enough: the kind of object
// has to match too, whichever side is asked.
TEST(Vertex, IsNeverEqualToAnObjectOfAnotherKind) {
  const TQS_Vertex v(3, 0, 0, 0);
  const TQS_VertexID key(3);
  const TQS_Point p;
  EXPECT_EQ(v.isEqual(&key), 0);
  EXPECT_EQ(v.isEqual(&p), 0);
  EXPECT_EQ(key.isEqual(&v), 0);
}

// The probe is a separate object with the same id, so the lookup works by value and not by
// address.
TEST(VertexID, KeysADictionaryByNodeId) {
  TQS_VertexID key(42);
  TQS_VertexID probe(42);
  TQS_VertexID other(43);
  TQS_Point value;
  ZNS_Dictionary dict;
  dict.insertKeyAndValue(&key, &value);
  EXPECT_EQ(dict.findValue(&probe), &value);
  EXPECT_EQ(dict.findValue(&other), nullptr);
  EXPECT_EQ(key.GetValue(), 42.0);
}

TEST(VertexComp, DestructionLeavesItsComponentsAlive) {
  TQS_Point member;
  {
    // The inner scope destroys vc while member, a local variable, is still alive. Deleting
    // components along with the set would call delete on an object that did not come from new.
    TQS_VertexComp vc(5);
    vc.Components().insert(&member);
    EXPECT_EQ(vc.hash(), 5u);
    EXPECT_NE(vc.isEqual(&vc), 0);
  }
  EXPECT_EQ(member.GetX(), 0);  // still a live object: the set did not delete it
}

TEST(Vector, ThreeValueSetClearsTheIdButVertexCopyKeepsIt) {
  TQS_Vector v;
  // The qualified call to the vertex's four-value Set gives the vector an id, so that the clearing
  // below can be seen.
  v.TQS_Vertex::Set(5, 1, 1, 1);
  ASSERT_EQ(v.GetID(), 5);
  TQS_Point& asPoint = v;
  asPoint.Set(1, 2, 3);  // through the virtual slot
  EXPECT_EQ(v.GetID(), 0);

  const TQS_Vertex node(17, 4, 5, 6);
  v.Set(&node);
  EXPECT_EQ(v.GetID(), 17);
  ExpectCoords(v, 4, 5, 6);

  const TQS_Vector fromVertex(node);
  EXPECT_EQ(fromVertex.GetID(), 17);
  EXPECT_EQ(TQS_Vector(1, 2, 3).GetID(), 0);
}

// The result is target minus source: (4,6,8) - (1,2,3) = (3,4,5), written over the source itself.
// The second call therefore starts from the new p and gives (3,4,5) - (4,6,8) = (-1,-2,-3).
TEST(Vector, GetVectorToMayWriteIntoItsOwnSource) {
  TQS_Vertex p(9, 1, 2, 3);
  const TQS_Point q(4, 6, 8);
  p.GetVectorTo(&q, &p);
  ExpectCoords(p, 3, 4, 5);
  EXPECT_EQ(p.GetID(), 9);  // a vertex's three-value Set keeps the id

  TQS_Vector out;
  out.TQS_Vertex::Set(3, 0, 0, 0);
  q.GetVectorTo(&p, &out);
  ExpectCoords(out, -1, -2, -3);
  EXPECT_EQ(out.GetID(), 0);
}

// The order is the reverse of the usual reading: x crossed with y gives -z here. Code that derives
// a normal from this has to allow for the opposite sign.
TEST(Vector, CrossIsTheSecondArgumentCrossedWithTheFirst) {
  const TQS_Point a(1, 0, 0);
  const TQS_Point b(0, 1, 0);
  TQS_Vector c;
  c.Cross(&a, &b);
  ExpectCoords(c, 0, 0, -1);

  const TQS_Point u(1, 2, 3);
  const TQS_Point w(-4, 5, 0.5);
  c.Cross(&u, &w);
  // w x u
  ExpectCoords(c, 5 * 3 - 0.5 * 2, 0.5 * 1 - (-4) * 3, -4 * 2 - 5 * 1);
}

TEST(Vector, DotNormalizeAndNegate) {
  TQS_Vector v(3, 0, 4);
  const TQS_Point p(2, 7, -1);
  EXPECT_DOUBLE_EQ(v.Dot(&p), 2.0);
  v.Normalize();
  ExpectCoords(v, 0.6, 0, 0.8);
  v.Negate();
  ExpectCoords(v, -0.6, 0, -0.8);
}

// The length is zero and each coordinate becomes 0 / 0. Nothing is reported, so a caller with a
// possibly zero vector has to check for NaN itself.
TEST(Vector, NormalizingAZeroVectorGivesNaN) {
  TQS_Vector v;
  v.Normalize();
  EXPECT_TRUE(std::isnan(v.GetX()));
  EXPECT_TRUE(std::isnan(v.GetY()));
  EXPECT_TRUE(std::isnan(v.GetZ()));
}

// The result is 2 for the lower face, 1 for the upper and 0 for neither, with bands reaching
// inward from each face. At height -0.75 and margin 0.5 the bands are -0.75 to -0.25 and -0.5 to
// 0, so -0.375 lies in both and gives 2. The face test allows epsilon but the core test does not:
// with no margin, -1.99995 is on the lower face and in the core at once.
TEST(BoardFaces, BandsWithMarginAnswerTheLowerFaceFirst) {
  struct Case {
    double h, m, z;
    int face;
    bool core;
  };
  const Case cases[] = {
      // Faces at -2 and 0, bands half a unit deep.
      {-2, 0.5, -2, 2, false},
      {-2, 0.5, -1.75, 2, false},
      {-2, 0.5, -1.5, 2, false},
      {-2, 0.5, -1, 0, true},
      {-2, 0.5, -0.5, 1, false},
      {-2, 0.5, -0.25, 1, false},
      {-2, 0.5, 0, 1, false},
      {-2, 0.5, 0.5, 0, false},
      {-2, 0.5, -2.5, 0, false},
      // No margin: the faces are hit only within epsilon.
      {-2, 0, -2.00009, 2, false},
      {-2, 0, -1.99995, 2, true},
      {-2, 0, -1.9998, 0, true},
      {-2, 0, -0.00005, 1, true},
      {-2, 0, 0, 1, false},
      {-2, 0, -2, 2, false},
      // Bands wider than half the board overlap: the lower face wins, the core is everywhere.
      {-0.75, 0.5, -0.375, 2, true},
      {-0.75, 0.5, -0.6, 2, true},
      {-0.75, 0.5, -0.1, 1, true},
      {-0.75, 0.5, 3, 0, true},
      // A positive height puts the lower face at 0 and the upper at h.
      {2, 0.5, 0.25, 2, false},
      {2, 0.5, 1, 0, true},
      {2, 0.5, 1.75, 1, false},
      {2, 0.5, 2, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "h=" << c.h << " m=" << c.m << " z=" << c.z);
    // The x and y are arbitrary, as the answer depends on z alone.
    const TQS_Point p(123, -45, c.z);
    EXPECT_EQ(p.GetBoardFace(c.h, c.m), c.face);
    EXPECT_EQ(p.IsInBoardCore(c.h, c.m), c.core);
  }
}

// Brackets are optional, and the separators need not be commas or match each other: "(4;5|6]"
// reads as 4, 5, 6.
TEST(PointText, ReadsBracketedAndBareForms) {
  struct Case {
    const char* text;
    double x, y, z;
  };
  const Case cases[] = {
      {"(1.5, 2, -3)", 1.5, 2, -3}, {"(1,2,3)", 1, 2, 3},           {"1 2 3", 1, 2, 3},
      {"  (4;5|6]", 4, 5, 6},       {"\t-1e2 .5 +7", -100, 0.5, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::istringstream in(c.text);
    TQS_Point p;
    in >> p;
    EXPECT_FALSE(in.fail());
    ExpectCoords(p, c.x, c.y, c.z);
  }
}

// The static type picks the point's reader, which stores the coordinates without touching the id.
// Going through the vector's own three-value Set would have cleared it to 0.
TEST(PointText, AVectorReadAsAPointKeepsItsId) {
  TQS_Vector v;
  v.TQS_Vertex::Set(11, 0, 0, 0);
  std::istringstream in("(1, 2, 3)");
  in >> static_cast<TQS_Point&>(v);
  EXPECT_EQ(v.GetID(), 11);
  ExpectCoords(v, 1, 2, 3);
}

// Default formatting keeps six significant digits, so 1.23456789 loses its tail: this form suits
// reports, not an exact round trip.
TEST(PointText, WritesPointsAndVerticesWithDefaultFormatting) {
  std::ostringstream out;
  out << TQS_Point(1.5, 2, -3) << '|' << TQS_Vertex(17, 1.23456789, 0.0001, 1e7) << '|'
      << TQS_Vector(0, -0.5, 100);
  EXPECT_EQ(out.str(), R"((1.5, 2, -3)|[17, (1.23457, 0.0001, 1e+07)]|[0, (0, -0.5, 100)])");
}

TEST(PointText, WrittenFormReadsBack) {
  const TQS_Vertex original(-4, 0.125, -2.5, 1e-3);
  std::ostringstream out;
  // The vertex's own output puts brackets around the id, so the id and the point are written
  // separately in the order the vertex reader expects. The values chosen fit in six digits and
  // come back unchanged.
  out << original.GetID() << ' ' << static_cast<const TQS_Point&>(original);
  std::istringstream in(out.str());
  TQS_Vertex back;
  in >> back;
  EXPECT_EQ(back.GetID(), -4);
  ExpectCoords(back, 0.125, -2.5, 1e-3);
}

// The fast path must agree with the stream form field for field, including where it stops.
TEST(PointText, ScannerReadersAgreeWithTheStreamForms) {
  const char* inputs[] = {
      "(1.5, 2, -3)",   "1 2 3",      "(1,2,3) tail", "  (4;5|6]", "(1 2 3)", "1 2",
      "(1,2",           "(1,2,3",     "abc",          "",          "   ",     "(,1,2)",
      "1e3 -2.5e-1 .5", "(+1,-0,4x)", "1.5.3 2 3",    "0x10 1 2",  "-",       "1e-300 2 3",
      "5e-324 1 2",     "17 (1,2,3)", "17 1 2 3",     "x 1 2 3",   "5",       "2.7 8 9 10",
      "+3 (1;2;3)",
  };
  for (const char* text : inputs) {
    SCOPED_TRACE(::testing::Message() << '"' << text << '"');
    {
      // Both targets start at -1, so a field that one reader leaves alone and the other overwrites
      // shows up as a difference.
      TQS_Point viaStream(-1, -1, -1);
      TQS_Point viaScanner(-1, -1, -1);
      std::istringstream in(text);
      in >> viaStream;
      tqs::TextScanner scanner(text);
      const bool ok = tqs::ReadPoint(scanner, viaScanner);
      EXPECT_EQ(ok, !in.fail());
      EXPECT_EQ(viaScanner.GetX(), viaStream.GetX());
      EXPECT_EQ(viaScanner.GetY(), viaStream.GetY());
      EXPECT_EQ(viaScanner.GetZ(), viaStream.GetZ());
    }
    {
      // The same text is read again with the first number as the id, so "1 2 3", a whole point
      // above, is a vertex that lacks its z.
      TQS_Vertex viaStream(-1, -1, -1, -1);
      TQS_Vertex viaScanner(-1, -1, -1, -1);
      std::istringstream in(text);
      in >> viaStream;
      tqs::TextScanner scanner(text);
      const bool ok = tqs::ReadVertex(scanner, viaScanner);
      EXPECT_EQ(ok, !in.fail());
      EXPECT_EQ(viaScanner.GetID(), viaStream.GetID());
      EXPECT_EQ(viaScanner.GetX(), viaStream.GetX());
      EXPECT_EQ(viaScanner.GetY(), viaStream.GetY());
      EXPECT_EQ(viaScanner.GetZ(), viaStream.GetZ());
    }
  }
}

// The text ends before the third number, so z keeps its earlier 9 while x and y are already
// replaced. A caller that needs all or nothing must read into a temporary.
TEST(PointText, AFailedFieldKeepsWhatWasReadBeforeIt) {
  tqs::TextScanner scanner("(1, 2");
  TQS_Point p(7, 8, 9);
  EXPECT_FALSE(tqs::ReadPoint(scanner, p));
  ExpectCoords(p, 1, 2, 9);

  // Reading stops at "abc" and does not skip ahead to the 1, so y and z keep the zeros of a new
  // vertex.
  tqs::TextScanner node("12 3.5 abc 1");
  TQS_Vertex v;
  EXPECT_FALSE(tqs::ReadVertex(node, v));
  EXPECT_EQ(v.GetID(), 12);
  ExpectCoords(v, 3.5, 0, 0);
}
