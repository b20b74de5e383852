// tqs static: the static stress check on a part data file, and the failed-parts file it wrote.
#include <gtest/gtest.h>

#include "support/test_files.h"
#include "tools/tqs/tqs_runner.h"

using tqs_test::RunTqs;
using tqs_test::TempDir;

// A part's record takes two lines, and the unit after the stress is optional. The yield value 7 is
// not set here, so the grades rest on the command's own value.
TEST(StaticCommand, GradesByYieldRatioAndPrintsWhatItWrote) {
  TempDir dir;
  // Ratios 7/8 (high), 7/7 = 1 (medium, the limit is strict), 7/5.6 = 1.25 (passes), 7/1.
  dir.write("TQ_PartData.log",
            "Part data of U1 max stress = 8.0 MPa\nnext line\n"
            "Part data of U2 max stress = 7.0\nnext line\n"
            "Part data of U3 max stress = 5.6\nnext line\n"
            "Part data of U4 max stress = 1\nnext line\n");
  const auto r = RunTqs({"static", dir.str()});
  EXPECT_EQ(r.status, 0) << r.err;
  // Only U1 and U2 leave an entry; parts that pass are not written. The last number of the SP line
  // repeats the part's grade, and 8.0 is printed as 8. The same text must reach both stdout and
  // the file.
  const char* expected = "Part: U1 3\nSP: 1 8 3\n\n\nPart: U2 2\nSP: 1 7 2\n\n\n";
  EXPECT_EQ(r.out, expected);
  EXPECT_EQ(tqs_test::ReadFile(dir.file("FailedParts.txt")), expected);
}

TEST(StaticCommand, SaysSoWhenNoPartFails) {
  TempDir dir;
  dir.write("TQ_PartData.log", "Part data of U4 max stress = 1\nnext line\n");
  // The trailing slash checks that the input is found however the directory is spelled.
  const auto r = RunTqs({"static", dir.str() + "/"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "No failed parts.\n");
  // The message goes to stdout only. The file stays empty, which is the form that show reads as no
  // failed parts.
  EXPECT_EQ(tqs_test::ReadFile(dir.file("FailedParts.txt")), "");
}

TEST(StaticCommand, ARecordItCannotReadIsNamedWithTheUngradedOnesAndExits65) {
  TempDir dir;
  dir.write("TQ_PartData.log",
            "Part data of U1 max stress = 8.0 MPa\nnext line\n"
            "a b c U2 d e f oops\nnext line\n"
            "Part data of U3 max stress = 9\nnext line\n");
  const auto r = RunTqs({"static", dir.str()});
  EXPECT_EQ(r.status, 65);
  // The file stays what the check writes: the parts before the record, graded.
  EXPECT_EQ(r.out, "Part: U1 3\nSP: 1 8 3\n\n\n");
  EXPECT_EQ(tqs_test::ReadFile(dir.file("FailedParts.txt")), r.out);
  EXPECT_NE(r.err.find("TQ_PartData.log:3: the record of U2 cannot be read: its stress 'oops' is "
                       "not a number; the static check stops here and leaves 2 records ungraded: "
                       "U2, U3\n"),
            std::string::npos)
      << r.err;
}

TEST(StaticCommand, AMissingInputIsNamedAndAnEarlierResultKept) {
  TempDir dir;
  dir.write("FailedParts.txt", "Part: U1 3\n");
  const auto r = RunTqs({"static", dir.str()});
  EXPECT_EQ(r.status, 66);
  EXPECT_EQ(r.err, "tqs: error: " + dir.file("TQ_PartData.log") +
                       ": the static part data file is missing\n");
  // The old result must survive, so the output file may not be emptied before the input is known
  // to exist.
  EXPECT_EQ(tqs_test::ReadFile(dir.file("FailedParts.txt")), "Part: U1 3\n");
}
