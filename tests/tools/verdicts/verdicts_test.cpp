// Reading verdict records, ranking them, and the table, CSV and JSON forms of the verdicts.
#include "verdicts/verdicts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tqsolver/collections.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/frequency.h"

using tqs::cli::ModeVerdict;
using tqs::cli::PartVerdict;

namespace {

std::vector<PartVerdict> SampleParts() {
  return {
      {"C1", 1, {}},
      {"U7", 3, {{2, 87.5, 3}, {5, 412.0, 2}}},
      {"R12", 2, {{1, 40.25, 2}}},
  };
}

std::vector<std::string> Names(const std::vector<PartVerdict>& parts) {
  std::vector<std::string> names;
  for (const PartVerdict& p : parts) names.push_back(p.refdes);
  return names;
}

}  // namespace

TEST(VerdictRanking, SeverityThenModeCountThenLowestFrequencyThenDesignator) {
  const double nan = std::nan("");
  std::vector<PartVerdict> parts = {
      {"A", 2, {{1, 100.0, 2}, {3, 300.0, 1}}},
      {"F", 1, {}},
      {"B", 3, {{4, 500.0, 3}}},
      {"G", 1, {{2, nan, 1}}},
      {"E", 2, {{2, 200.0, 2}, {1, 100.0, 1}}},
      {"C", 2, {{1, 50.0, 2}, {4, 400.0, 2}}},
      {"D", 2, {{7, 900.0, 1}, {8, 950.0, 1}, {9, 990.0, 2}}},
  };
  EXPECT_EQ(Names(tqs::cli::Ranked(parts)),
            (std::vector<std::string>{"B", "D", "C", "A", "E", "G", "F"}));
}

TEST(VerdictRanking, PartsEqualInEveryKeyKeepTheirOrder) {
  std::vector<PartVerdict> parts = {{"U1", 2, {{1, 10.0, 2}}}, {"U1", 2, {{1, 10.0, 1}}}};
  const auto ranked = tqs::cli::Ranked(parts);
  EXPECT_EQ(ranked[0].modes[0].severity, 2);
  EXPECT_EQ(ranked[1].modes[0].severity, 1);
}

TEST(VerdictRecords, CopiesDesignatorsSeveritiesAndModesInListOrder) {
  ZNS_List records;
  auto* u7 = new TQS_FailedPart("U7", ETQS_Failure);
  u7->AddSFDetails(5, ETQS_HS_Failure);
  u7->AddSFDetails(2, ETQS_Failure);
  double frequencies[TQS_MaxModes] = {};
  frequencies[2] = 87.5;
  frequencies[5] = 412.0;
  u7->SetFrequencies(frequencies);
  records.insert(u7);
  records.insert(new TQS_FailedPart("C1", ETQS_LS_Failure));

  const auto parts = tqs::cli::ReadParts(records);
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0].refdes, "U7");
  EXPECT_EQ(parts[0].severity, 3);
  ASSERT_EQ(parts[0].modes.size(), 2u);
  EXPECT_EQ(parts[0].modes[0].sfid, 5);
  EXPECT_EQ(parts[0].modes[0].frequency, 412.0);
  EXPECT_EQ(parts[0].modes[0].severity, 2);
  EXPECT_EQ(parts[0].modes[1].sfid, 2);
  EXPECT_EQ(parts[1].refdes, "C1");
  EXPECT_TRUE(parts[1].modes.empty());
  records.clearAndDestroy();
}

TEST(VerdictRecords, CopiesTheWholeFrequencyTable) {
  TQS_Frequency table;
  table.set_NumSF(3);
  table.set_SF(3, 212.5);
  table.set_Factor(3, 0.5);
  table.set_ScaleFactor(3, 2.5);
  table.set_NOF(3, 41.5, 1207);
  const auto copy = tqs::cli::ReadFrequencies(table);
  EXPECT_EQ(copy.numSF, 3);
  EXPECT_EQ(copy.sf[3], 212.5);
  EXPECT_EQ(copy.factor[3], 0.5);
  EXPECT_EQ(copy.scaleFactor[3], 2.5);
  EXPECT_EQ(copy.nof[3], 41.5);
  EXPECT_EQ(copy.nofid[3], 1207);
  EXPECT_EQ(copy.sf[2], 0.0);
}

TEST(VerdictTable, RanksPartsAndListsEachFailingMode) {
  std::ostringstream out;
  tqs::cli::WriteTable(out, tqs::cli::Ranked(SampleParts()));
  EXPECT_EQ(out.str(), R"(3 failed parts: 1 high, 1 medium, 1 low

Refdes  Severity  Mode  Frequency (Hz)  Mode severity
U7      high         2            87.5  high
                     5             412  medium
R12     medium       1           40.25  medium
C1      low
)");
}

TEST(VerdictTable, SaysSoWhenNoPartFails) {
  std::ostringstream out;
  tqs::cli::WriteTable(out, {});
  EXPECT_EQ(out.str(), "No failed parts.\n");
}

TEST(VerdictTable, NamesSeveritiesOutsideTheScaleByNumber) {
  std::ostringstream out;
  tqs::cli::WriteTable(out, {{"LONGDESIGNATOR1", 7, {{12, 1.5e7, 0}}}});
  EXPECT_EQ(out.str(), R"(1 failed part: 1 7

Refdes           Severity  Mode  Frequency (Hz)  Mode severity
LONGDESIGNATOR1  7           12         1.5e+07  none
)");
}

TEST(VerdictCsv, OneRowPerPartAndModeInRankOrder) {
  std::ostringstream out;
  tqs::cli::WriteCsv(out, tqs::cli::Ranked(SampleParts()));
  EXPECT_EQ(out.str(), R"(rank,refdes,severity,sfid,frequency,mode_severity
1,U7,3,2,87.5,3
1,U7,3,5,412,2
2,R12,2,1,40.25,2
3,C1,1,,,
)");
}

TEST(VerdictCsv, QuotesDesignatorsThatNeedIt) {
  std::ostringstream out;
  tqs::cli::WriteCsv(out, {{"A,\"B", 2, {{1, 10.0, 2}}}, {"Q\"", 1, {}}});
  EXPECT_EQ(out.str(), R"(rank,refdes,severity,sfid,frequency,mode_severity
1,"A,""B",2,1,10,2
2,"Q""",1,,,
)");
}

TEST(VerdictTableAndCsv, EscapeControlCharactersInDesignators) {
  const std::vector<PartVerdict> parts{{"U\x1b[2J", 2, {{1, 10.0, 2}}}, {"R\x7f\t", 1, {}}};
  std::ostringstream table;
  tqs::cli::WriteTable(table, parts);
  EXPECT_EQ(table.str(), R"(2 failed parts: 1 medium, 1 low

Refdes     Severity  Mode  Frequency (Hz)  Mode severity
U\x1b[2J   medium       1              10  medium
R\x7f\x09  low
)");
  std::ostringstream csv;
  tqs::cli::WriteCsv(csv, parts);
  EXPECT_EQ(csv.str(), R"(rank,refdes,severity,sfid,frequency,mode_severity
1,U\x1b[2J,2,1,10,2
2,R\x7f\x09,1,,,
)");
}

TEST(VerdictJson, KeepsListOrderAndCarriesTheFrequencyTable) {
  tqs::cli::Verdicts verdicts;
  verdicts.rc = 0;
  verdicts.parts = SampleParts();
  verdicts.frequencies.numSF = 5;
  verdicts.frequencies.sf[2] = 87.5;
  verdicts.frequencies.nofid[5] = 1207;
  std::ostringstream out;
  tqs::cli::WriteJson(out, verdicts);

  const auto doc = nlohmann::json::parse(out.str());
  EXPECT_EQ(doc["rc"], 0);
  ASSERT_EQ(doc["failed"].size(), 3u);
  EXPECT_EQ(doc["failed"][0]["refdes"], "C1");
  EXPECT_EQ(doc["failed"][0]["modes"], nlohmann::json::array());
  EXPECT_EQ(doc["failed"][1]["refdes"], "U7");
  EXPECT_EQ(doc["failed"][1]["severity"], 3);
  EXPECT_EQ(doc["failed"][1]["modes"][1],
            (nlohmann::json{{"sfid", 5}, {"frequency", 412.0}, {"severity", 2}}));
  const auto& f = doc["frequencies"];
  EXPECT_EQ(f["NumSF"], 5);
  for (const char* key : {"SF", "Factor", "ScaleFactor", "NOF", "NOFID"}) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(f[key].is_array());
    EXPECT_EQ(f[key].size(), 150u);
  }
  EXPECT_EQ(f["SF"][2], 87.5);
  EXPECT_EQ(f["NOFID"][5], 1207);
  EXPECT_TRUE(f["NOFID"][5].is_number_integer());
}

TEST(VerdictJson, StaysValidForDesignatorsThatAreNotUtf8) {
  tqs::cli::Verdicts verdicts;
  verdicts.parts = {
      {"R\xB5"
       "1",
       2,
       {}}};
  std::ostringstream out;
  tqs::cli::WriteJson(out, verdicts);
  const auto doc = nlohmann::json::parse(out.str());
  EXPECT_EQ(doc["failed"][0]["refdes"],
            "R\xEF\xBF\xBD"
            "1");
}
