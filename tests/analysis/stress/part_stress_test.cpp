// The stress analysis's record of one part: peaks, normalisation, classes, weighted sums, grades.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "analysis/stress/stress_fixtures.h"
#include "support/failed_part_details.h"
#include "tqsolver/failed_part.h"

using tqs_test::GivePeak;
using tqs_test::MakePart;

namespace {

constexpr const char* kTopPart = "U7 FP-1 VP-1 1 Top 2 (0,0,0) (10,0,0) (10,5,0) (0,5,0)";
constexpr double kDefaultThresholds[3] = {0.99, 0.97, 0.95};

// A part whose weighted sums are exactly (s1, s2, s3): every mode weighs 1 (MOL 0) and carries
// one class, s1 modes of the first, then s2 of the second, then s3 of the third.
// The flag is given as the text of the bounding-box line, since only that can hold a fraction.
std::unique_ptr<tqs_test::StressedPart> PartWithSums(int s1, int s2, int s3,
                                                     std::string_view iths) {
  auto part =
      MakePart("U7 FP-1 VP-1 " + std::string(iths) + " Top 2 (0,0,0) (10,0,0) (10,5,0) (0,5,0)");
  TQS_Frequency table;
  int sfid = 1;
  for (int i = 0; i < s1; ++i) GivePeak(*part, table, sfid++, 100, 100);
  for (int i = 0; i < s2; ++i) GivePeak(*part, table, sfid++, 98, 100);
  for (int i = 0; i < s3; ++i) GivePeak(*part, table, sfid++, 96, 100);
  part->SetSTHSFlags(kDefaultThresholds[0], kDefaultThresholds[1], kDefaultThresholds[2]);
  part->SumSTHS(0.0);
  return part;
}

}  // namespace

TEST(PartStress, AddStressKeepsThePeakAndItsNode) {
  auto part = MakePart(kTopPart);
  part->AddStress(2, 11, 5.0);
  part->AddStress(2, 12, 7.5);
  part->AddStress(2, 13, 7.5);  // not higher: the first node keeps the peak
  part->AddStress(2, 14, 6.0);
  part->AddStress(4, 21, 0.0);
  part->AddStress(4, 22, -3.0);

  EXPECT_EQ(part->GetSFStress(2).MaxAST, 7.5);
  EXPECT_EQ(part->GetSFStress(2).NodeID, 12);
  // Zero and negative stresses never make a record, but the mode still counts as reached.
  EXPECT_EQ(part->GetSFStress(4).MaxAST, 0.0);
  EXPECT_EQ(part->GetSFStress(4).NodeID, 0);
  EXPECT_EQ(part->GetLastSFID(), 4);
}

TEST(PartStress, AddStressIgnoresModeNumbersOutsideTheArray) {
  auto part = MakePart(kTopPart);
  part->AddStress(149, 7, 2.0);
  for (int sfid : {150, 151, 1000, -1}) part->AddStress(sfid, 8, 99.0);

  EXPECT_EQ(part->GetLastSFID(), 149);
  EXPECT_EQ(part->GetSFStress(149).MaxAST, 2.0);
  EXPECT_EQ(part->GetSFStress(0).MaxAST, 0.0);
  // The later steps walk up to the last mode and must stay inside the array too.
  TQS_Frequency table;
  table.set_NOF(149, 4.0, 7);
  part->Normalize(&table);
  part->SetSTHSFlags(0.99, 0.97, 0.95);
  part->SumSTHS(4);
  EXPECT_EQ(part->GetSFStress(149).NormMaxAST, 0.5);
}

TEST(PartStress, NormalizeDividesEveryRecordByItsModePeak) {
  auto part = MakePart(kTopPart);
  TQS_Frequency table;
  part->AddStress(1, 5, 50);
  part->AddStress(3, 6, 30);
  table.set_NOF(1, 200, 9);
  table.set_NOF(3, 30, 6);
  part->Normalize(&table);
  // Normalising again after a later mode changes nothing for the modes read earlier.
  part->Normalize(&table);

  EXPECT_EQ(part->GetSFStress(1).NormMaxAST, 0.25);
  EXPECT_EQ(part->GetSFStress(2).NormMaxAST, 0.0);
  EXPECT_EQ(part->GetSFStress(3).NormMaxAST, 1.0);
}

TEST(PartStress, ThresholdsSetOneFlagPerModeAtOrAboveTheirValue) {
  struct Case {
    double stress;  // of a mode whose peak is 100
    double f1, f2, f3;
  };
  const Case cases[] = {
      {100, 1, 0, 0},  {99, 1, 0, 0}, {98.9, 0, 1, 0}, {97, 0, 1, 0},
      {96.9, 0, 0, 1}, {95, 0, 0, 1}, {94.9, 0, 0, 0}, {10, 0, 0, 0},
  };
  auto part = MakePart(kTopPart);
  TQS_Frequency table;
  int sfid = 1;
  for (const Case& c : cases) GivePeak(*part, table, sfid++, c.stress, 100);
  part->SetSTHSFlags(0.99, 0.97, 0.95);

  sfid = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stress);
    const TQS_SFStress& r = part->GetSFStress(sfid++);
    EXPECT_EQ(r.STHS1cu, c.f1);
    EXPECT_EQ(r.STHS2cu, c.f2);
    EXPECT_EQ(r.STHS3cu, c.f3);
  }
}

TEST(PartStress, FlagsAreOnlyEverSet) {
  auto part = MakePart(kTopPart);
  TQS_Frequency table;
  GivePeak(*part, table, 1, 98, 100);
  part->SetSTHSFlags(0.99, 0.97, 0.95);
  part->SetSTHSFlags(0.9, 0.8, 0.7);

  EXPECT_EQ(part->GetSFStress(1).STHS1cu, 1.0);
  EXPECT_EQ(part->GetSFStress(1).STHS2cu, 1.0);
  EXPECT_EQ(part->GetSFStress(1).STHS3cu, 0.0);
}

TEST(PartStress, ModesUpToTheOrderLimitWeighTwice) {
  struct Case {
    double mol;
    double expectedS1;  // of a part with first-class modes 4 and 5
  };
  const Case cases[] = {{4.0, 2 + 1}, {4.5, 2 + 1}, {3.99, 1 + 1}, {5.0, 2 + 2}, {0.0, 1 + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mol);
    auto part = MakePart(kTopPart);
    TQS_Frequency table;
    GivePeak(*part, table, 4, 100, 100);
    GivePeak(*part, table, 5, 100, 100);
    part->SetSTHSFlags(0.99, 0.97, 0.95);
    part->SumSTHS(c.mol);
    EXPECT_EQ(part->GetSTHS1(), c.expectedS1);
    EXPECT_EQ(part->GetSTHS2(), 0.0);
    EXPECT_EQ(part->GetSTHS3(), 0.0);
  }
}

TEST(PartStress, SumsCountEachClassSeparatelyAndSkipModesWithoutRecord) {
  auto part = MakePart(kTopPart);
  TQS_Frequency table;
  GivePeak(*part, table, 1, 98, 100);  // weight 2, second class
  GivePeak(*part, table, 6, 96, 100);  // weight 1, third class
  part->AddStress(7, 3, -1);           // no record: adds nothing
  part->SetSTHSFlags(0.99, 0.97, 0.95);
  part->SumSTHS(4);

  EXPECT_EQ(part->GetSTHS1(), 0.0);
  EXPECT_EQ(part->GetSTHS2(), 2.0);
  EXPECT_EQ(part->GetSTHS3(), 1.0);
}

TEST(PartStress, GradesByTheStrictRuleWhenTheFlagIsOne) {
  struct Case {
    int s1, s2, s3;
    int grade;
  };
  // Default limits 2, 3, 3; the rows are tested in order, so the first that holds decides.
  const Case cases[] = {
      {2, 0, 0, 3}, {3, 3, 3, 3}, {1, 0, 0, 2}, {1, 5, 5, 2}, {0, 3, 0, 2},
      {0, 2, 0, 1}, {0, 2, 5, 1}, {0, 0, 3, 1}, {0, 1, 2, 0}, {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s1 << " " << c.s2 << " " << c.s3);
    auto part = PartWithSums(c.s1, c.s2, c.s3, "1");
    ASSERT_EQ(part->GetSTHS1(), c.s1);
    ASSERT_EQ(part->GetSTHS2(), c.s2);
    ASSERT_EQ(part->GetSTHS3(), c.s3);
    part->SetStressFailure(2, 3, 3);
    EXPECT_EQ(part->GetFP(), c.grade);
  }
}

TEST(PartStress, GradesByTheRelaxedRuleWhenTheFlagIsZero) {
  struct Case {
    int s1, s2, s3;
    int grade;
  };
  // One step milder than the strict rule, and the third class never counts.
  const Case cases[] = {
      {2, 0, 0, 2}, {1, 0, 0, 1}, {0, 2, 0, 1}, {0, 3, 0, 1}, {0, 1, 0, 0}, {0, 0, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.s1 << " " << c.s2 << " " << c.s3);
    auto part = PartWithSums(c.s1, c.s2, c.s3, "0");
    part->SetStressFailure(2, 3, 3);
    EXPECT_EQ(part->GetFP(), c.grade);
  }
}

TEST(PartStress, AnyOtherFlagLeavesTheGradeAsItWas) {
  for (const char* iths : {"-1", "2", "0.5"}) {
    SCOPED_TRACE(iths);
    auto part = PartWithSums(6, 6, 6, iths);
    part->SetStressFailure(2, 3, 3);
    EXPECT_EQ(part->GetFP(), 0);
  }
  // A part graded earlier keeps its grade when its flag no longer selects a rule.
  auto part = PartWithSums(2, 0, 0, "1");
  part->SetStressFailure(2, 3, 3);
  ASSERT_EQ(part->GetFP(), 3);
  part->SetITHS(-1);
  part->SetStressFailure(2, 3, 3);
  EXPECT_EQ(part->GetFP(), 3);
}

TEST(PartStress, OneFirstClassLowModeGradesByTheFlag) {
  struct Case {
    int iths;
    int grade;
  };
  const Case cases[] = {{1, 3}, {0, 2}, {-1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.iths);
    auto part = MakePart(kTopPart);
    part->SetITHS(c.iths);
    TQS_Frequency table;
    GivePeak(*part, table, 2, 100, 100);
    part->SetSTHSFlags(0.99, 0.97, 0.95);
    part->SumSTHS(4);
    part->SetStressFailure(2, 3, 3);
    EXPECT_EQ(part->GetSTHS1(), 2.0);
    EXPECT_EQ(part->GetFP(), c.grade);
  }
}

TEST(PartStress, FailureDetailsGiveEveryFlaggedModeItsHighestClass) {
  auto part = MakePart(kTopPart);
  TQS_Frequency table;
  GivePeak(*part, table, 0, 96, 100);    // index 0 is part of the walk too
  GivePeak(*part, table, 4, 98, 100);    // second class
  GivePeak(*part, table, 7, 100, 100);   // first class
  GivePeak(*part, table, 9, 50, 100);    // below every threshold
  part->AddStress(12, 5, -1);            // no record
  GivePeak(*part, table, 149, 95, 100);  // the last slot of the array
  part->SetSTHSFlags(0.99, 0.97, 0.95);

  TQS_FailedPart fp("U7", ETQS_Failure);
  part->AddFailureDetails(&fp);
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {4, 2}, {7, 3}, {149, 1}};
  EXPECT_EQ(tqs_test::Details(fp), expected);
}
