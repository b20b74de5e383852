// The mode frequency table: zero when new, per-mode values, copies and its bounds.
#include "tqsolver/frequency.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The buffer starts at -1.0, so an entry the getter failed to write would not pass for a zero. The
// getter is given no length, so the buffer must hold TQS_MaxModes values.
std::vector<double> Frequencies(const TQS_Frequency& table) {
  std::vector<double> out(TQS_MaxModes, -1.0);
  table.get_SFrequencies(out.data());
  return out;
}

std::vector<double> Factors(const TQS_Frequency& table) {
  std::vector<double> out(TQS_MaxModes, -1.0);
  table.get_SFNFactor(out.data());
  return out;
}

}  // namespace

TEST(FrequencyTable, StartsAllZero) {
  TQS_Frequency table;
  EXPECT_EQ(table.get_NumSF(), 0);
  EXPECT_EQ(Frequencies(table), std::vector<double>(TQS_MaxModes, 0.0));
  EXPECT_EQ(Factors(table), std::vector<double>(TQS_MaxModes, 0.0));
  for (int i = 0; i < TQS_MaxModes; ++i) {
    EXPECT_EQ(table.get_NOF(i), 0.0);
    EXPECT_EQ(table.get_NOFID(i), 0);
    EXPECT_EQ(table.get_ScaleFactor(i), 0.0);
  }
}

// Modes are stored at their own number with no shift: mode 1 goes to index 1 and index 0 stays
// zero. The count set by set_NumSF does not limit this, as mode 149 is kept with a count of 3.
TEST(FrequencyTable, StoresEachModeAtItsNumber) {
  TQS_Frequency table;
  table.set_NumSF(3);
  table.set_SF(1, 87.5);
  table.set_SF(149, 9000.0);
  table.set_Factor(2, 0.25);
  table.set_ScaleFactor(3, 1.5);
  table.set_NOF(3, 41.5, 1207);
  EXPECT_EQ(table.get_NumSF(), 3);
  std::vector<double> sf(TQS_MaxModes, 0.0);
  sf[1] = 87.5;
  sf[149] = 9000.0;
  EXPECT_EQ(Frequencies(table), sf);
  std::vector<double> factors(TQS_MaxModes, 0.0);
  factors[2] = 0.25;
  EXPECT_EQ(Factors(table), factors);
  EXPECT_EQ(table.get_ScaleFactor(3), 1.5);
  EXPECT_EQ(table.get_NOF(3), 41.5);
  EXPECT_EQ(table.get_NOFID(3), 1207);
  for (int i = 0; i < TQS_MaxModes; ++i) {
    if (i == 3) continue;
    EXPECT_EQ(table.get_NOF(i), 0.0) << i;
    EXPECT_EQ(table.get_NOFID(i), 0) << i;
  }
}

TEST(FrequencyTable, IgnoresModesOutsideItsCapacity) {
  TQS_Frequency table;
  // 150 is the first number past the end and -1 the first before the start. Setters drop such
  // modes and getters answer 0. The full comparison after the loop shows that none was moved to a
  // valid mode, such as 150 to 149.
  for (int i : {150, 151, 100000, -1, -150}) {
    table.set_SF(i, 1.0);
    table.set_Factor(i, 1.0);
    table.set_ScaleFactor(i, 1.0);
    table.set_NOF(i, 1.0, 7);
    EXPECT_EQ(table.get_ScaleFactor(i), 0.0) << i;
    EXPECT_EQ(table.get_NOF(i), 0.0) << i;
    EXPECT_EQ(table.get_NOFID(i), 0) << i;
  }
  EXPECT_EQ(Frequencies(table), std::vector<double>(TQS_MaxModes, 0.0));
  EXPECT_EQ(Factors(table), std::vector<double>(TQS_MaxModes, 0.0));
}

TEST(FrequencyTable, CopiesAreIndependent) {
  TQS_Frequency table;
  table.set_NumSF(2);
  table.set_SF(2, 412.0);
  table.set_NOF(2, 3.0, 5);
  TQS_Frequency copy(table);
  TQS_Frequency assigned;
  assigned = table;
  // The original is changed only after both copies exist, so a table shared between them would
  // show 1.0 instead of 412.0.
  table.set_SF(2, 1.0);
  table.set_NOF(2, 9.0, 9);
  table.set_NumSF(7);
  for (const TQS_Frequency* t : {&copy, &assigned}) {
    EXPECT_EQ(t->get_NumSF(), 2);
    EXPECT_EQ(Frequencies(*t)[2], 412.0);
    EXPECT_EQ(t->get_NOF(2), 3.0);
    EXPECT_EQ(t->get_NOFID(2), 5);
  }
}
