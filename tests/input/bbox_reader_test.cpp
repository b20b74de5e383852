// The bounding-box file and the simplified bounding-box file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "geometry/component.h"
#include "input/input_fixture.h"
#include "input/pre_read.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/frequency.h"
#include "tqsolver/solver_config.h"

namespace {

// Each test writes its text into the analysis directory, lets a new TQS_PreRead load it and
// compares the parts in components. That collection lives as long as the test, so a simplified
// file can be read after the bounding-box file and change the flags of the parts already there.
class BBoxReader : public tqs_test::InputFixture {
 protected:
  // The collection holds pointers and does not free the parts unless clearAndDestroy is called.
  ~BBoxReader() override { components.clearAndDestroy(); }

  ETQS_RetVal ReadBBox(const std::string& content) {
    dir.write("bbox.txt", content);
    TQS_PreRead reader(&freq, &config);
    return reader.ReadBBoxData(components);
  }
  ETQS_RetVal ReadSimplified(const std::string& content) {
    dir.write("bbox_simplified.txt", content);
    TQS_PreRead reader(&freq, &config);
    return reader.ReadSimplifiedBBoxData(components);
  }
  // The cast is unchecked; it relies on the reader having put in nothing but TQS_Component
  // objects, and i must be below entries().
  TQS_Component& Part(unsigned i) { return *static_cast<TQS_Component*>(components[i]); }
  std::vector<std::string> Refdes() {
    std::vector<std::string> out;
    for (unsigned i = 0; i < components.entries(); ++i) out.emplace_back(Part(i).GetRefdes());
    return out;
  }
  std::vector<double> Flags() {
    std::vector<double> out;
    for (unsigned i = 0; i < components.entries(); ++i) out.push_back(Part(i).GetITHS());
    return out;
  }

  // Declared before config, which is initialised with its address and is destroyed before it.
  TQSSolverConfig settings;
  TQS_Config config{1.6, &settings};
  TQS_Frequency freq;
  ZNS_Ordered components;
};

TEST_F(BBoxReader, ReadsOnePartPerLineInFileOrderWithItsCOE) {
  ASSERT_EQ(ReadBBox(R"(# refdes fpn vpn iths side height corners

U7 FN-1 VN-1 0 Bottom 1.2 (0,0,0) (10,0,0) (10,5,0) (0,5,0)
C3 FN-2 VN-2 1 Top 0.8 0 0 0 2 0 0 2 1 0 0 1 0
)"),
            ETQS_No_Error);
  // The comment and the blank line make no parts, and corners are accepted with or without
  // parentheses and commas.
  ASSERT_EQ(Refdes(), (std::vector<std::string>{"U7", "C3"}));
  const TQS_Component& u7 = Part(0);
  EXPECT_STREQ(u7.GetFPartNum(), "FN-1");
  EXPECT_STREQ(u7.GetVPartNum(), "VN-1");
  EXPECT_EQ(u7.GetITHS(), 0);
  EXPECT_EQ(u7.GetSide(), 2);
  EXPECT_EQ(u7.GetCompHeight(), 1.2);
  // The default COM of 110 grows the 10 by 5 outline.
  const TQS_BBox& coe = u7.GetCOE_BB();
  // The outline grows by 5.5 on each side in x and by 3 on each side in y, so the margins are not
  // in proportion to the 10 by 5 size.
  EXPECT_DOUBLE_EQ(coe.minX, -5.5);
  EXPECT_DOUBLE_EQ(coe.maxX, 15.5);
  EXPECT_DOUBLE_EQ(coe.minY, -3);
  EXPECT_DOUBLE_EQ(coe.maxY, 8);
  EXPECT_EQ(Part(1).GetSide(), 1);
  EXPECT_EQ(Part(1).GetITHS(), 1);
  EXPECT_GT(Part(1).GetCOE_BB().maxX, Part(1).GetCOB_BB().maxX);
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(BBoxReader, AppendsToTheCollectionAndKeepsRepeatedDesignators) {
  ASSERT_EQ(ReadBBox("U1 F V 1 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"), ETQS_No_Error);
  ASSERT_EQ(ReadBBox("U1 F V 1 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"
                     "U1 F V 0 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"),
            ETQS_No_Error);
  // The second read adds its two parts behind the first one instead of replacing it, and the same
  // designator may occur any number of times.
  EXPECT_EQ(Refdes(), (std::vector<std::string>{"U1", "U1", "U1"}));
}

TEST_F(BBoxReader, ShortLineStillMakesAPartAndIsReported) {
  ASSERT_EQ(ReadBBox("U1 F V 1 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"
                     "U2 F V 1 Bottom 3 (0,0,0) (4,0,0)\n"),
            ETQS_No_Error);
  // What stood before the break is kept: U2 has its side and height, and two corners were read, so
  // the report names corner 3.
  ASSERT_EQ(Refdes(), (std::vector<std::string>{"U1", "U2"}));
  EXPECT_EQ(Part(1).GetSide(), 2);
  EXPECT_EQ(Part(1).GetCompHeight(), 3);
  EXPECT_EQ(DiagnosticsFor(dir.file("bbox.txt")),
            std::vector<std::string>{"2: the part line ends before its corner point 3; the "
                                     "missing fields keep their initial values"});
}

TEST_F(BBoxReader, UnreadableFieldIsNamedWithWhatItHolds) {
  // The first three lines hold a value that cannot be used, the fourth simply ends early; the
  // reports word the two cases differently. All four still make a part.
  ASSERT_EQ(ReadBBox("U1 F V 1 Top nan (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"
                     "U2 F V x Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"
                     "U3 F V 1 Top 2 (0,0,0) (4,inf,0) (4,4,0) (0,4,0)\n"
                     "U4 F V 1 Top\n"),
            ETQS_No_Error);
  ASSERT_EQ(Refdes(), (std::vector<std::string>{"U1", "U2", "U3", "U4"}));
  EXPECT_EQ(Part(0).GetCompHeight(), 0);
  const std::string noOutline =
      "; it and the fields after it keep their initial values (0), so the part has no outline "
      "and no mesh node lies under it";
  EXPECT_EQ(DiagnosticsFor(dir.file("bbox.txt")),
            (std::vector<std::string>{
                "1: the height 'nan' is not a finite number" + noOutline,
                "2: the ITHS number 'x' is not a finite number" + noOutline,
                "3: corner point 2 does not read as a point of three finite numbers; it and the "
                "corners after it keep their initial values (0, 0, 0), so the part's outline is "
                "not its own",
                "4: the part line ends before its height; the missing fields keep their initial "
                "values"}));
}

TEST_F(BBoxReader, SlipsThatChangeVerdictsSilentlyAreReported) {
  const std::string corners = " (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n";
  // Six lines give five reports: the last one is sound and must stay silent. The escape \x01 ends
  // at the blank because a blank is no hex digit; a digit or a letter from a to f right after it
  // would become part of the escape.
  ASSERT_EQ(ReadBBox("U1 F V 1 bottom 2" + corners + "U2 F V 1 BOT 2" + corners +
                     "U3 F V 1 Top -2" + corners + "U1 F V 1 Bottom 2" + corners +
                     "U\x01 F V 1 Bottom 2" + corners + "U4 F V 1 Bottom 2" + corners),
            ETQS_No_Error);
  ASSERT_EQ(components.entries(), 6u);
  EXPECT_EQ(Part(0).GetSide(), 1);
  EXPECT_EQ(Part(3).GetSide(), 2);
  EXPECT_EQ(DiagnosticsFor(dir.file("bbox.txt")),
            (std::vector<std::string>{
                "1: the side word 'bottom' is not 'Bottom', the one word read as the bottom side; "
                "the part is taken as a top-side part",
                "2: the side word 'BOT' is not 'Bottom', the one word read as the bottom side; the "
                "part is taken as a top-side part",
                "3: the height -2 is negative; the stress analysis examines only parts at least "
                "CHL tall, so it leaves this part out",
                "4: the designator 'U1' was given before, on line 1; both lines make a part, "
                "judged and reported on its own under the same name",
                "5: the designator 'U\x01' holds control characters; the verdicts show them "
                "escaped, and a host asking for the part must give them exactly"}));
}

TEST_F(BBoxReader, OverlongWordsAreCutToTheirFieldAndReported) {
  const std::string refdes(60, 'R');
  // Exactly 49 characters still fit, so the part number is kept whole and causes no report, unlike
  // the designator of 60.
  const std::string partNumber(49, 'F');
  ASSERT_EQ(ReadBBox(refdes + " " + partNumber + " V 1 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"),
            ETQS_No_Error);
  ASSERT_EQ(Refdes(), (std::vector<std::string>{std::string(49, 'R')}));
  EXPECT_STREQ(Part(0).GetFPartNum(), partNumber.c_str());
  // The height is still right, so the cut-off rest of the designator was not taken for the next
  // field.
  EXPECT_EQ(Part(0).GetCompHeight(), 2);
  EXPECT_EQ(DiagnosticsFor(dir.file("bbox.txt")),
            std::vector<std::string>{"1: the reference designator '" + refdes +
                                     "' is longer than 49 characters; only its first 49 are kept"});
}

TEST_F(BBoxReader, TooLongLineEndsTheBoundingBoxFile) {
  // Two characters plus 510 make 512, one more than allowed. Being a comment does not exempt the
  // line: U2 after it is lost, yet the read returns no error.
  ASSERT_EQ(ReadBBox("U1 F V 1 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n# " + std::string(510, 'x') +
                     "\nU2 F V 1 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"),
            ETQS_No_Error);
  EXPECT_EQ(Refdes(), std::vector<std::string>{"U1"});
  EXPECT_EQ(DiagnosticsFor(dir.file("bbox.txt")),
            std::vector<std::string>{
                "2: line longer than 511 characters; the rest of the file is not read"});
}

TEST_F(BBoxReader, MissingFilesAreBoundingBoxErrors) {
  TQS_PreRead reader(&freq, &config);
  EXPECT_EQ(reader.ReadBBoxData(components), ETQS_BBox_Error);
  EXPECT_EQ(reader.ReadSimplifiedBBoxData(components), ETQS_BBox_Error);
  EXPECT_EQ(components.entries(), 0u);
}

TEST_F(BBoxReader, SimplifiedFlagReachesEveryPartOfItsDesignator) {
  ASSERT_EQ(ReadBBox("U7 F V 5 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"
                     "U8 F V 5 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"
                     "U7 F V 5 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"
                     "u7 F V 5 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"),
            ETQS_No_Error);
  // The flag is the tenth word, and words after it are ignored. The match is exact and
  // case-sensitive: both U7 parts change to 1, while U8 and u7 keep the 5 from the bounding-box
  // file, a value the flag never produces.
  ASSERT_EQ(ReadSimplified("U7 a b c d e f g h 1 trailing words\n"), ETQS_No_Error);
  EXPECT_EQ(Flags(), (std::vector<double>{1, 5, 1, 5}));
}

TEST_F(BBoxReader, SimplifiedFlagWordGivesOneZeroOrUngraded) {
  struct Case {
    const char* line;
    double flag;
  };
  // The word is matched as text, not as a number: '01' is not '1' and gives -1, as do any other
  // word and a missing one.
  for (const Case& c : {Case{"U7 a b c d e f g h 1", 1}, Case{"U7 a b c d e f g h 0", 0},
                        Case{"U7 a b c d e f g h 2", -1}, Case{"U7 a b c d e f g h 01", -1},
                        Case{"U7 a b c d e f g h", -1}, Case{"U7", -1}}) {
    SCOPED_TRACE(c.line);
    // Reading appends, so the part of the previous case has to be removed for the comparison with
    // a single flag to hold.
    components.clearAndDestroy();
    ASSERT_EQ(ReadBBox("U7 F V 5 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"), ETQS_No_Error);
    ASSERT_EQ(ReadSimplified(std::string(c.line) + "\n"), ETQS_No_Error);
    EXPECT_EQ(Flags(), std::vector<double>{c.flag});
  }
}

TEST_F(BBoxReader, SimplifiedSkipsCommentsAndBoardLines) {
  ASSERT_EQ(ReadBBox("board_outline F V 5 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"
                     "boardX F V 5 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"
                     "U1 F V 5 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"
                     "U2 F V 5 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"),
            ETQS_No_Error);
  // Any designator beginning with board is passed over here, so boardX keeps its 5 although a part
  // of that name exists. U9 matches no part and is ignored without a report.
  ASSERT_EQ(ReadSimplified(R"(# U1 a b c d e f g h 1
board_outline a b c d e f g h 1
boardX a b c d e f g h 0

U2 a b c d e f g h 0
U9 a b c d e f g h 1
)"),
            ETQS_No_Error);
  EXPECT_EQ(Flags(), (std::vector<double>{5, 5, 5, 0}));
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(BBoxReader, SimplifiedLineWithoutDesignatorIsReported) {
  ASSERT_EQ(ReadBBox("U1 F V 5 Top 2 (0,0,0) (4,0,0) (4,4,0) (0,4,0)\n"), ETQS_No_Error);
  // A line of blanks is reported, unlike the empty line in the test above. Reading goes on after
  // it, and the later flag for U1 wins: first 1, then 0.
  ASSERT_EQ(ReadSimplified("U1 a b c d e f g h 1\n   \nU1 a b c d e f g h 0\n"), ETQS_No_Error);
  EXPECT_EQ(Flags(), std::vector<double>{0});
  EXPECT_EQ(DiagnosticsFor(dir.file("bbox_simplified.txt")),
            std::vector<std::string>{"2: the line holds no reference designator; line skipped"});
}

}  // namespace
