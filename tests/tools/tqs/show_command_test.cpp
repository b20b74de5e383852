// tqs show: the verdicts of a hand-written failed-parts file, read without calculating.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/test_files.h"
#include "tools/tqs/tqs_runner.h"

using tqs_test::RunTqs;
using tqs_test::TempDir;

namespace {

// Both kinds of part line, a per-mode line before any part (dropped) and blank lines.
constexpr const char* kFailedParts = R"(SF: 9 1 1
Part: R12 2
SF: 1 40.25 2


Part: U7 3
SF: 2 87.5 3
SF: 5 412 2


C1 1

)";

}  // namespace

// The file lists R12, U7, C1, but the table goes by severity, so U7 (3) comes first, then R12 (2)
// and C1 (1).
TEST(ShowCommand, PrintsTheRankedTable) {
  TempDir dir;
  dir.write("FailedParts.txt", kFailedParts);
  const auto r = RunTqs({"show", dir.str()});
  EXPECT_EQ(r.status, 0) << r.err;
  // The header counts parts, not modes: U7 has two modes and still counts once under high. Its
  // second mode leaves the Refdes and Severity cells blank. C1 has no modes, so its row ends after
  // the severity.
  EXPECT_EQ(r.out, R"(3 failed parts: 1 high, 1 medium, 1 low

Refdes  Severity  Mode  Frequency (Hz)  Mode severity
U7      high         2            87.5  high
                     5             412  medium
R12     medium       1           40.25  medium
C1      low
)");
  // The whole of stderr is compared, so the dropped line must give exactly one warning, with its
  // line number 1. A dropped line does not change the exit status, which stays 0.
  EXPECT_EQ(r.err, "tqs: warning: " + dir.file("FailedParts.txt") +
                       ":1: \"SF:\" line without a part line before it; dropped\n");
}

TEST(ShowCommand, PrintsCsvInRankOrder) {
  TempDir dir;
  dir.write("FailedParts.txt", kFailedParts);
  const auto r = RunTqs({"show", dir.str(), "--csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Each mode gets its own row, and the part's columns repeat. Rank counts parts rather than rows:
  // U7 fills two rows with rank 1, and R12 then gets 2, not 3. C1 has no mode but keeps a row with
  // its last three fields empty.
  EXPECT_EQ(r.out, R"(rank,refdes,severity,sfid,frequency,mode_severity
1,U7,3,2,87.5,3
1,U7,3,5,412,2
2,R12,2,1,40.25,2
3,C1,1,,,
)");
}

TEST(ShowCommand, PrintsJsonInFileOrder) {
  TempDir dir;
  dir.write("FailedParts.txt", kFailedParts);
  const auto r = RunTqs({"show", dir.str(), "--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["rc"], 0);
  // This has to be fatal, because indexing a const json array past its end is undefined.
  ASSERT_EQ(doc["failed"].size(), 3u);
  EXPECT_EQ(doc["failed"][0]["refdes"], "R12");
  EXPECT_EQ(doc["failed"][1]["refdes"], "U7");
  EXPECT_EQ(doc["failed"][1]["modes"][0]["frequency"], 87.5);
  EXPECT_EQ(doc["failed"][2]["refdes"], "C1");
  // Nothing is calculated here, so NumSF is 0, yet the SF array still has its full 150 entries.
  EXPECT_EQ(doc["frequencies"]["NumSF"], 0);
  EXPECT_EQ(doc["frequencies"]["SF"].size(), 150u);
}

TEST(ShowCommand, ReadsAFailedPartsFileOfAnyNameAndLeavesTheDirectoryAlone) {
  TempDir dir;
  TempDir elsewhere;
  const std::string file = elsewhere.write("run-3 verdicts.txt", "Part: Q1 1\nSF: 4 1e+07 1\n\n\n");
  const auto r = RunTqs({"show", dir.str(), "--failed-parts", file, "--csv"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "rank,refdes,severity,sfid,frequency,mode_severity\n1,Q1,1,4,1e+07,1\n");
  // The named file must be read where it lies: no copy and no result file may appear in the
  // analysis directory.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(elsewhere.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// An empty file is a valid result with status 0, unlike a missing one, which the next test expects
// to end with 66.
TEST(ShowCommand, AnEmptyFileMeansNoFailedParts) {
  TempDir dir;
  dir.write("FailedParts.txt", "");
  const auto r = RunTqs({"show", dir.str()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "No failed parts.\n");
}

TEST(ShowCommand, NamesAMissingFailedPartsFile) {
  TempDir dir;
  auto r = RunTqs({"show", dir.str()});
  EXPECT_EQ(r.status, 66);
  EXPECT_EQ(r.err, "tqs: error: " + dir.file("FailedParts.txt") +
                       ": no failed-parts file (run 'tqs run' on the directory first)\n");
  EXPECT_TRUE(r.out.empty());

  r = RunTqs({"show", dir.str(), "--failed-parts", dir.file("gone.txt")});
  EXPECT_EQ(r.status, 66);
  EXPECT_NE(r.err.find(dir.file("gone.txt")), std::string::npos);
}
