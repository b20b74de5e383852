// The verdict records: designator bound, per-mode records, deep copies and their text form.
#include "tqsolver/failed_part.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// Comparison is exact, frequencies included, which works here because they are stored and copied,
// not computed.
struct Mode {
  int sfid;
  ETQS_PartFailure severity;
  double frequency;
  bool operator==(const Mode&) const = default;
};

// Copies the fields of each record in list order, so the result stays usable after the part is
// gone. The records still belong to the part and are not freed here. The cast relies on the list
// holding nothing but TQS_FailedPartSF objects.
std::vector<Mode> Modes(TQS_FailedPart& part) {
  ZNS_List list;
  part.GetDetails(list);
  std::vector<Mode> out;
  for (ZNS_Obj* o : list) {
    auto* sf = static_cast<TQS_FailedPartSF*>(o);
    out.push_back({sf->GetSFID(), sf->GetSevirity(), sf->GetSFrequency()});
  }
  return out;
}

std::string Refdes(const TQS_FailedPart& part) {
  // Large enough for the longest designator, 49 characters, and its terminating null.
  char out[52];
  part.GetRefdes(out);
  return out;
}

std::string Text(const TQS_FailedPart& part) {
  std::ostringstream s;
  s << part;
  return s.str();
}

}  // namespace

// A name of 80 characters loses its last 31, while one of exactly 49 is kept whole.
TEST(FailedPartRecord, KeepsAtMost49CharactersOfTheDesignator) {
  const std::string longName(80, 'R');
  TQS_FailedPart part(longName.c_str(), ETQS_Failure);
  EXPECT_EQ(Refdes(part), std::string(49, 'R'));
  EXPECT_EQ(part.GetSevirity(), ETQS_Failure);
  TQS_FailedPart exact(std::string(49, 'C').c_str(), ETQS_LS_Failure);
  EXPECT_EQ(Refdes(exact), std::string(49, 'C'));
}

TEST(FailedPartRecord, AppendsPerModeRecordsWithoutMerging) {
  TQS_FailedPart part("U7", ETQS_Failure);
  part.AddSFDetails(5, ETQS_HS_Failure);
  part.AddSFDetails(5, ETQS_HS_Failure);
  // AddSFDetails takes no frequency and leaves it at 0.0, so a record with one is built by hand.
  // AddSFPart takes it over; the test does not delete it.
  auto* sf = new TQS_FailedPartSF(2, ETQS_Failure);
  sf->SetSFrequency(87.5);
  part.AddSFPart(sf);
  EXPECT_EQ(Modes(part),
            (std::vector<Mode>{
                {5, ETQS_HS_Failure, 0.0}, {5, ETQS_HS_Failure, 0.0}, {2, ETQS_Failure, 87.5}}));
  // The overall severity is never derived from the per-mode records.
  EXPECT_EQ(part.GetSevirity(), ETQS_Failure);
}

TEST(FailedPartRecord, SetFrequenciesGivesEachRecordItsModesFrequency) {
  // The table is indexed by mode number, not by the position of the record in the part. The
  // records come in the order 5, 2, 149 and so get 412.0, 87.5 and 1e7; 149 is the last valid
  // index.
  std::vector<double> table(TQS_MaxModes, 0.0);
  table[2] = 87.5;
  table[5] = 412.0;
  table[149] = 1e7;
  TQS_FailedPart part("U7", ETQS_Failure);
  part.AddSFDetails(5, ETQS_HS_Failure);
  part.AddSFDetails(2, ETQS_Failure);
  part.AddSFDetails(149, ETQS_LS_Failure);
  // Modes outside the table (from a hand-edited file, say) have no frequency to read.
  part.AddSFDetails(150, ETQS_LS_Failure);
  part.AddSFDetails(-3, ETQS_LS_Failure);
  part.SetFrequencies(table.data());
  EXPECT_EQ(Modes(part), (std::vector<Mode>{{5, ETQS_HS_Failure, 412.0},
                                            {2, ETQS_Failure, 87.5},
                                            {149, ETQS_LS_Failure, 1e7},
                                            {150, ETQS_LS_Failure, 0.0},
                                            {-3, ETQS_LS_Failure, 0.0}}));

  // A part without records is accepted and gains none from the call.
  TQS_FailedPart empty("U8", ETQS_LS_Failure);
  empty.SetFrequencies(table.data());
  EXPECT_TRUE(Modes(empty).empty());
}

TEST(FailedPartRecord, CopiesOwnTheirRecordsAndOutliveTheSource) {
  // The source is on the heap so that it can be deleted before the copies are read. Copies that
  // shared its records would then point at freed memory.
  auto* source = new TQS_FailedPart("U7", ETQS_Failure);
  source->AddSFDetails(2, ETQS_Failure);
  source->AddSFDetails(5, ETQS_HS_Failure);
  TQS_FailedPart copy(*source);
  TQS_FailedPart assigned("X1", ETQS_LS_Failure);
  assigned.AddSFDetails(9, ETQS_LS_Failure);
  assigned = *source;
  delete source;
  EXPECT_EQ(Refdes(copy), "U7");
  EXPECT_EQ(copy.GetSevirity(), ETQS_Failure);
  EXPECT_EQ(Modes(copy), (std::vector<Mode>{{2, ETQS_Failure, 0.0}, {5, ETQS_HS_Failure, 0.0}}));
  // Assignment appends the source's records after the ones already held.
  EXPECT_EQ(Refdes(assigned), "U7");
  EXPECT_EQ(assigned.GetSevirity(), ETQS_Failure);
  EXPECT_EQ(Modes(assigned),
            (std::vector<Mode>{
                {9, ETQS_LS_Failure, 0.0}, {2, ETQS_Failure, 0.0}, {5, ETQS_HS_Failure, 0.0}}));
}

// Designator and severity are replaced, but the record for mode 4 stays, since assignment does not
// clear the list. A target that is reused therefore carries its old records along.
TEST(FailedPartRecord, AssignmentFromAPartWithoutRecordsKeepsTheDestinations) {
  TQS_FailedPart source("C3", ETQS_LS_Failure);
  TQS_FailedPart target("U1", ETQS_Failure);
  target.AddSFDetails(4, ETQS_Failure);
  target = source;
  EXPECT_EQ(Refdes(target), "C3");
  EXPECT_EQ(target.GetSevirity(), ETQS_LS_Failure);
  EXPECT_EQ(Modes(target), (std::vector<Mode>{{4, ETQS_Failure, 0.0}}));
}

// Source and destination are the same list here. Only the two records present at the start may be
// copied, giving 4, 6, 4, 6; walking the list while it grows would never reach an end.
TEST(FailedPartRecord, SelfAssignmentAppendsOneCopyOfEachRecord) {
  TQS_FailedPart part("U1", ETQS_Failure);
  part.AddSFDetails(4, ETQS_Failure);
  part.AddSFDetails(6, ETQS_LS_Failure);
  TQS_FailedPart& self = part;
  part = self;
  EXPECT_EQ(Refdes(part), "U1");
  EXPECT_EQ(Modes(part), (std::vector<Mode>{{4, ETQS_Failure, 0.0},
                                            {6, ETQS_LS_Failure, 0.0},
                                            {4, ETQS_Failure, 0.0},
                                            {6, ETQS_LS_Failure, 0.0}}));
}

TEST(FailedPartRecord, PerModeRecordsCopyAllThreeFields) {
  TQS_FailedPartSF sf(3, ETQS_HS_Failure);
  EXPECT_EQ(sf.GetSFrequency(), 0.0);
  sf.SetSFrequency(12.5);
  TQS_FailedPartSF copy(sf);
  // Starts with another mode, severity and frequency than sf, so a field that assignment missed
  // would show.
  TQS_FailedPartSF assigned(1, ETQS_LS_Failure);
  assigned = sf;
  for (const TQS_FailedPartSF* s : {&copy, &assigned}) {
    EXPECT_EQ(s->GetSFID(), 3);
    EXPECT_EQ(s->GetSevirity(), ETQS_HS_Failure);
    EXPECT_EQ(s->GetSFrequency(), 12.5);
  }
}

// The first line carries the part's own severity, each further line a mode, its frequency and its
// severity, and a blank line closes the block. Severities are written as numbers: 3 for
// ETQS_Failure, 2 for ETQS_HS_Failure, 1 for ETQS_LS_Failure. Frequencies keep six significant
// digits, so 12345678.0 does not survive a round trip exactly.
TEST(FailedPartRecord, WritesTheBlockOfTheFailedPartsFile) {
  TQS_FailedPart part("U7", ETQS_Failure);
  auto* low = new TQS_FailedPartSF(2, ETQS_Failure);
  low->SetSFrequency(87.5);
  auto* high = new TQS_FailedPartSF(5, ETQS_HS_Failure);
  high->SetSFrequency(412.0);
  auto* huge = new TQS_FailedPartSF(6, ETQS_LS_Failure);
  huge->SetSFrequency(12345678.0);
  part.AddSFPart(low);
  part.AddSFPart(high);
  part.AddSFPart(huge);
  EXPECT_EQ(Text(part), R"(Part: U7 3
SF: 2 87.5 3
SF: 5 412 2
SF: 6 1.23457e+07 1

)");
  EXPECT_EQ(Text(TQS_FailedPart("C1", ETQS_No_Failure)), "Part: C1 0\n\n");
  std::ostringstream line;
  // The part holds this very record, so low is still valid. A record alone is written without a
  // line end; the part's block adds it.
  line << *low;
  EXPECT_EQ(line.str(), "SF: 2 87.5 3");
}
