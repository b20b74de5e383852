// The stress part data log: one block per part, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "analysis/stress/stress_fixtures.h"
#include "text/text_buffer.h"

using tqs_test::GivePeak;
using tqs_test::MakePart;

TEST(SMAPartDataLog, BlockShowsThePartItsSumsAndOneRowPerRecordedMode) {
  auto part = MakePart("U7 FN-1 VN-1 0 Bottom 1.2 (0,0,0) (10,0,0) (10,5,0) (0,5,0)");
  // Replaces the 0 from the part line, so the strict rule grades this part; the relaxed rule would
  // give 2 for the same sums.
  part->SetITHS(1);
  TQS_Frequency table;
  GivePeak(*part, table, 3, 41.5, 41.5);
  GivePeak(*part, table, 5, 1234567.5, 1250000);
  part->AddStress(3, 1207, 41.5);  // an equal stress does not move the peak off mode 3's node
  part->AddStress(4, 9, -2);       // no record, no row
  // These three steps build on one another: flags from the normalised peaks, sums from the flags,
  // grade from the sums. Mode 3 is at 41.5/41.5 = 1, first class, and weighs 2 as it is within the
  // order limit 4; mode 5 is at 1234567.5/1250000 = 0.987654, second class, weight 1. The sums are
  // 2, 1, 0, and the first reaches its limit of 2, hence grade 3.
  part->SetSTHSFlags(0.99, 0.97, 0.95);
  part->SumSTHS(4);
  part->SetStressFailure(2, 3, 3);

  tqs::TextBuffer out;
  part->WriteSMAPartData(out);
  EXPECT_EQ(out.Text(), R"(================================================
FPartNum: FN-1   VPartNum: VN-1     Refdes: U7
CompHeight: 1.2  Side: 2
==== COB/COE data:  ====
mCOB_BB:  min(0, 0)  max(10, 5)
mCOB points:
   (0, 0, 0)
   (10, 0, 0)
   (10, 5, 0)
   (0, 5, 0)
==== Failure status: ====
mFP: 3
==== SMA Data: ====
STHS1|c: 2  STHS2|c: 1  STHS3|c: 0
mITHS: 1

SFID:  NodeID  MaxAST       NormMaxAST
-----  ------  -----------  -----------
   3:    1003         41.5            1    STHS[1,2,3]cu: 1 0 0
   5:    1005  1.23457e+06     0.987654    STHS[1,2,3]cu: 0 1 0


)");
}

TEST(SMAPartDataLog, PartWithoutStressHasTheTableHeadOnly) {
  auto part = MakePart(
      "C12 FP-12 VP-12 -1 Top 1.25 (1.5,2.25,0) (3.125,2.25,0) (3.125,4,0) "
      "(1.5,4,0)");
  // With no stress added and the flag at -1, neither grading rule applies and the grade stays 0.
  part->SetStressFailure(2, 3, 3);

  tqs::TextBuffer out;
  part->WriteSMAPartData(out);
  EXPECT_EQ(out.Text(), R"(================================================
FPartNum: FP-12   VPartNum: VP-12     Refdes: C12
CompHeight: 1.25  Side: 1
==== COB/COE data:  ====
mCOB_BB:  min(1.5, 2.25)  max(3.125, 4)
mCOB points:
   (1.5, 2.25, 0)
   (3.125, 2.25, 0)
   (3.125, 4, 0)
   (1.5, 4, 0)
==== Failure status: ====
mFP: 0
==== SMA Data: ====
STHS1|c: 0  STHS2|c: 0  STHS3|c: 0
mITHS: -1

SFID:  NodeID  MaxAST       NormMaxAST
-----  ------  -----------  -----------


)");
}

TEST(SMAPartDataLog, UngradedPartShowsItsSumsAsComputed) {
  auto part = MakePart("R3 FP-3 VP-3 -1 Top 2 (0,0,0) (1,0,0) (1,1,0) (0,1,0)");
  TQS_Frequency table;
  GivePeak(*part, table, 12, 7, 7);
  // At 97/100 the mode sits exactly on the second threshold, which counts as reached, and weighs
  // 2; mode 12 is first class but beyond the limit 4, so it weighs 1. The strict rule would grade
  // these sums 2, yet the flag -1 leaves mFP at 0.
  GivePeak(*part, table, 2, 97, 100);
  part->SetSTHSFlags(0.99, 0.97, 0.95);
  part->SumSTHS(4);
  part->SetStressFailure(2, 3, 3);

  tqs::TextBuffer out;
  part->WriteSMAPartData(out);
  const std::string text = out.Text();
  EXPECT_NE(text.find("mFP: 0\n"), std::string::npos);
  EXPECT_NE(text.find("STHS1|c: 1  STHS2|c: 2  STHS3|c: 0\nmITHS: -1\n"), std::string::npos);
  // Rows come in ascending mode order, whatever order the modes arrived in.
  EXPECT_NE(text.find("   2:    1002           97         0.97    STHS[1,2,3]cu: 0 1 0\n"
                      "  12:    1012            7            1    STHS[1,2,3]cu: 1 0 0\n"),
            std::string::npos);
}
