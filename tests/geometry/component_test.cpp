// The component model: reading a bounding-box line, the COB and COE boxes, identity.
#include "geometry/component.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "geometry/geometry_fixtures.h"
#include "text/text_scanner.h"

using tqs_test::ExpectCoords;

namespace {

// Field order: reference designator, two part numbers, the ITHS value, side word, height, then
// four corners. The corners form a 10 by 5 rectangle at the origin, from which the box and COE
// numbers in the tests below follow.
constexpr const char* kExampleLine = "U7 FN-1 VN-1 0 Bottom 1.2 (0,0,0) (10,0,0) (10,5,0) (0,5,0)";

// The scanner lives only within this call, so a temporary string may be passed as the line. Pass
// `complete` when the test needs to know whether every field was read.
void ReadInto(TQS_Component& c, std::string_view line, bool* complete = nullptr) {
  tqs::TextScanner in(line);
  const bool ok = c.Read(in);
  if (complete != nullptr) *complete = ok;
}

void ExpectBox(const TQS_BBox& box, double minX, double maxX, double minY, double maxY) {
  EXPECT_DOUBLE_EQ(box.minX, minX);
  EXPECT_DOUBLE_EQ(box.maxX, maxX);
  EXPECT_DOUBLE_EQ(box.minY, minY);
  EXPECT_DOUBLE_EQ(box.maxY, maxY);
}

}  // namespace

TEST(ComponentRead, ExampleLineGivesItsFieldsAndCOB) {
  TQS_Component c;
  bool complete = false;
  ReadInto(c, kExampleLine, &complete);
  EXPECT_TRUE(complete);
  EXPECT_STREQ(c.GetRefdes(), "U7");
  EXPECT_STREQ(c.GetFPartNum(), "FN-1");
  EXPECT_STREQ(c.GetVPartNum(), "VN-1");
  EXPECT_EQ(c.GetITHS(), 0);
  EXPECT_EQ(c.GetSide(), 2);
  EXPECT_DOUBLE_EQ(c.GetCompHeight(), 1.2);
  ExpectBox(c.GetCOB_BB(), 0, 10, 0, 5);
  EXPECT_DOUBLE_EQ(c.Get_a(), 10);
  EXPECT_DOUBLE_EQ(c.Get_b(), 5);
  ExpectCoords(c.GetBBMid(), 5, 2.5, 0);
  // Until CalculateCOE runs, the COE corners are the COB corners and its box is empty.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(c.GetCOE(i).IsSame(&c.GetCOB(i)));
  ExpectBox(c.GetCOE_BB(), 0, 0, 0, 0);
}

// The comparison is case-sensitive and covers the whole word; everything else counts as side 1,
// even the digit 2.
TEST(ComponentRead, SideIsBottomOnlyForTheExactWord) {
  const std::pair<const char*, int> cases[] = {{"Bottom", 2}, {"bottom", 1},  {"BOTTOM", 1},
                                               {"Top", 1},    {"Bottoms", 1}, {"2", 1}};
  for (const auto& [word, side] : cases) {
    SCOPED_TRACE(word);
    TQS_Component c;
    ReadInto(c, std::string("R1 F V 1 ") + word + " 2 (0,0,0) (1,0,0) (1,1,0) (0,1,0)");
    EXPECT_EQ(c.GetSide(), side);
  }
}

// `complete` starts out true so that a Read which wrongly succeeds cannot go unnoticed. Fields
// read before the line ends are kept, and the rest stay as constructed: empty strings, side 1,
// height 0 and a box of zeros.
TEST(ComponentRead, ShortLineKeepsTheInitialValuesOfMissingFields) {
  TQS_Component c;
  bool complete = true;
  ReadInto(c, "C3 FN", &complete);
  EXPECT_FALSE(complete);
  EXPECT_STREQ(c.GetRefdes(), "C3");
  EXPECT_STREQ(c.GetFPartNum(), "FN");
  EXPECT_STREQ(c.GetVPartNum(), "");
  EXPECT_EQ(c.GetSide(), 1);
  EXPECT_EQ(c.GetCompHeight(), 0);
  ExpectBox(c.GetCOB_BB(), 0, 0, 0, 0);

  // A number that does not parse stops the reading there, as a stream's failure would.
  TQS_Component d;
  // "tall" fails as the height, after the side was stored. The corners behind it are well formed
  // but are not read, so corner 1 keeps x 0 instead of 1.
  ReadInto(d, "C4 F V 1 Bottom tall (0,0,0) (1,0,0) (1,1,0) (0,1,0)", &complete);
  EXPECT_FALSE(complete);
  EXPECT_EQ(d.GetSide(), 2);
  EXPECT_EQ(d.GetCompHeight(), 0);
  EXPECT_EQ(d.GetCOB(1).GetX(), 0);
}

// The characters beyond the 49th must be consumed as well as dropped. If they stayed in the input,
// the last 11 letters of the 60-character designator would be read as the next field and shift all
// that follow.
TEST(ComponentRead, OverlongWordsAreCutTo49CharactersAndTheLineReadsOn) {
  const std::string refdes60(60, 'R');
  // The letter changes exactly at the cut, so keeping one character too many would leave a q at
  // the end.
  const std::string part70 = std::string(49, 'P') + std::string(21, 'q');
  TQS_Component c;
  bool complete = false;
  ReadInto(c, refdes60 + " " + part70 + " V9 1 Bottom 3.5 (0,0,0) (2,0,0) (2,1,0) (0,1,0)",
           &complete);
  EXPECT_TRUE(complete);
  EXPECT_EQ(std::string(c.GetRefdes()), std::string(49, 'R'));
  EXPECT_EQ(std::string(c.GetFPartNum()), std::string(49, 'P'));
  EXPECT_STREQ(c.GetVPartNum(), "V9");
  EXPECT_EQ(c.GetITHS(), 1);
  EXPECT_EQ(c.GetSide(), 2);
  EXPECT_DOUBLE_EQ(c.GetCompHeight(), 3.5);
  ExpectBox(c.GetCOB_BB(), 0, 2, 0, 1);

  // A word of exactly 49 characters is the longest that is stored whole.
  const std::string exactly49(49, 'x');
  TQS_Component d;
  ReadInto(d, exactly49 + " F V");
  EXPECT_EQ(std::string(d.GetRefdes()), exactly49);
}

// Component lines can be read from a stream or by the scanner, and both must store the same
// fields, also when the reading stops early. The lines cover bare and oddly separated coordinates,
// an overlong word, a fractional and a non-numeric fourth field, and an empty line.
TEST(ComponentRead, StreamAndScannerReadTheSameFields) {
  const std::string lines[] = {
      kExampleLine,
      "Q1 A B -1 Top 0.25 1 2 3 (4;5;6) 7 8 9 (10 ,11, 12)",
      std::string(55, 'L') + " F V 0.5 Bottom 2",
      "J2 F V x Bottom 2",
      "",
  };
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    TQS_Component viaStream;
    std::istringstream in(line);
    in >> &viaStream;
    TQS_Component viaScanner;
    ReadInto(viaScanner, line);
    EXPECT_STREQ(viaScanner.GetRefdes(), viaStream.GetRefdes());
    EXPECT_STREQ(viaScanner.GetFPartNum(), viaStream.GetFPartNum());
    EXPECT_STREQ(viaScanner.GetVPartNum(), viaStream.GetVPartNum());
    EXPECT_EQ(viaScanner.GetITHS(), viaStream.GetITHS());
    EXPECT_EQ(viaScanner.GetSide(), viaStream.GetSide());
    EXPECT_EQ(viaScanner.GetCompHeight(), viaStream.GetCompHeight());
    // Compared exactly, not within a tolerance, since both readers must turn the same text into
    // the same double.
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(viaScanner.GetCOB(i).GetX(), viaStream.GetCOB(i).GetX());
      EXPECT_EQ(viaScanner.GetCOB(i).GetY(), viaStream.GetCOB(i).GetY());
      EXPECT_EQ(viaScanner.GetCOB(i).GetZ(), viaStream.GetCOB(i).GetZ());
    }
  }
}

// With sides of 10 and 5, a COM of 110 gives A = 11 and B = 6. Each corner then moves outward by
// half of these, 5.5 in x and 3 in y, so x runs from 0 - 5.5 to 10 + 5.5 and y from 0 - 3 to 5 +
// 3.
TEST(ComponentCOE, GrowsTheOutlineByTheCOMShare) {
  TQS_Component c;
  ReadInto(c, kExampleLine);
  c.CalculateCOE(110);
  EXPECT_DOUBLE_EQ(c.Get_A(), 11);
  EXPECT_DOUBLE_EQ(c.Get_B(), 6);
  const double corners[4][2] = {{-5.5, -3}, {15.5, -3}, {15.5, 8}, {-5.5, 8}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectCoords(c.GetCOE(i), corners[i][0], corners[i][1], 0);
  }
  ExpectBox(c.GetCOE_BB(), -5.5, 15.5, -3, 8);
}

TEST(ComponentCOE, RecomputesOnlyWhenTheGrowthChanges) {
  TQS_Component c;
  ReadInto(c, kExampleLine);
  c.CalculateCOE(110);
  // A repeated call with the same value must leave the box alone; growing it again from the COE
  // would push the left edge from -5.5 to -11.
  c.CalculateCOE(110);
  ExpectBox(c.GetCOE_BB(), -5.5, 15.5, -3, 8);
  // A changed COM grows from the COB again, not from the previous COE.
  c.CalculateCOE(120);
  EXPECT_DOUBLE_EQ(c.Get_A(), 12);
  EXPECT_DOUBLE_EQ(c.Get_B(), 7);
  ExpectBox(c.GetCOE_BB(), -6, 16, -3.5, 8.5);
}

// The COE box stays at zero size, and such a box holds no point, so the part's own centre is
// inside its COB but not inside its COE.
TEST(ComponentCOE, ZeroGrowthOnAFreshComponentLeavesTheCOEBoxEmpty) {
  TQS_Component c;
  ReadInto(c, kExampleLine);
  c.CalculateCOE(0);
  ExpectBox(c.GetCOE_BB(), 0, 0, 0, 0);
  const TQS_Point centre(5, 2.5, 0);
  EXPECT_TRUE(c.IsInCOB(&centre));
  EXPECT_FALSE(c.IsInCOE(&centre));
}

TEST(ComponentCOE, CornersOffTheBoxEdgesKeepTheirCoordinates) {
  // A slanted outline: only the corners on the box's edges (within epsilon) move outward.
  TQS_Component c;
  // Here the box is 0 to 10 by 0 to 5 and the shifts are 5 and 2.5. 9.99995 is within epsilon of
  // the right edge and moves to 14.99995, while 0.00015 is too far from the left edge and stays.
  // The y values 1 and 4 lie on no edge, and z is kept.
  ReadInto(c, "U1 F V 0 Top 1 (0,0,2) (10,1,2) (9.99995,5,2) (0.00015,4,2)");
  c.CalculateCOE(100);
  EXPECT_DOUBLE_EQ(c.Get_A(), 10);
  EXPECT_DOUBLE_EQ(c.Get_B(), 5);
  const double expected[4][2] = {{-5, -2.5}, {15, 1}, {14.99995, 7.5}, {0.00015, 4}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectCoords(c.GetCOE(i), expected[i][0], expected[i][1], 2);
  }
}

// Both tests are strict: x = 10 is outside the COB while 9.9999 is inside, and x = 15.5 is outside
// the COE. The z of -100 shows that height plays no part.
TEST(ComponentBoxes, EdgesAreOutsideAndTheCOEReachesBeyondTheCOB) {
  TQS_Component c;
  ReadInto(c, kExampleLine);
  c.CalculateCOE(110);
  struct Case {
    double x, y;
    bool inCOB, inCOE;
  };
  const Case cases[] = {
      {5, 2.5, true, true},      {10, 2.5, false, true},       {0, 2.5, false, true},
      {5, 5, false, true},       {9.9999, 4.9999, true, true}, {-5, 7, false, true},
      {15.5, 2.5, false, false}, {5, -3, false, false},        {20, 2.5, false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(::testing::Message() << k.x << ", " << k.y);
    const TQS_Point p(k.x, k.y, -100);
    EXPECT_EQ(c.IsInCOB(&p), k.inCOB);
    EXPECT_EQ(c.IsInCOE(&p), k.inCOE);
  }
}

// a and b differ in every field but the designator and are equal; a and other share the remaining
// fields and are not. An object of another class compares unequal.
TEST(ComponentIdentity, EqualByReferenceDesignatorAlone) {
  TQS_Component a;
  TQS_Component b;
  TQS_Component other;
  ReadInto(a, "U7 FN-1 VN-1 0 Top 1");
  ReadInto(b, "U7 FN-2 VN-2 1 Bottom 2");
  ReadInto(other, "U8 FN-1 VN-1 0 Top 1");
  EXPECT_NE(a.isEqual(&b), 0);
  EXPECT_EQ(a.isEqual(&other), 0);
  const TQS_Point notAComponent;
  EXPECT_EQ(a.isEqual(&notAComponent), 0);
}
