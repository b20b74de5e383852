// The failed-parts file: read at construction, queried without a run, rewritten by a run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/solver_fixture.h"
#include "support/test_files.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/solver.h"

namespace {

// Severity is held as a plain number, so the expected values look like the fields of an "SF:"
// line, in the same order.
struct Mode {
  int sfid;
  double frequency;
  int severity;
  bool operator==(const Mode&) const = default;
};

struct Part {
  std::string refdes;
  int severity;
  std::vector<Mode> modes;
  bool operator==(const Part&) const = default;
};

// Turns the records into plain values in list order, so they can be compared whole and outlast the
// records. The casts rely on the outer list holding parts and the inner one per-mode records.
std::vector<Part> Describe(const ZNS_List& parts) {
  std::vector<Part> out;
  for (ZNS_Obj* o : parts) {
    auto* part = static_cast<TQS_FailedPart*>(o);
    char refdes[52];
    part->GetRefdes(refdes);
    Part p{refdes, part->GetSevirity(), {}};
    ZNS_List details;
    part->GetDetails(details);
    for (ZNS_Obj* d : details) {
      auto* sf = static_cast<TQS_FailedPartSF*>(d);
      p.modes.push_back({sf->GetSFID(), sf->GetSFrequency(), sf->GetSevirity()});
    }
    out.push_back(std::move(p));
  }
  return out;
}

class FailedPartsFile : public tqs_test::SolverFixture {
 protected:
  // Constructs a solver over the analysis directory holding `content` as its failed-parts file
  // and returns what it read.
  std::vector<Part> ReadBack(const std::string& content) {
    // The file has to exist before the next line, because the solver reads it while it is being
    // constructed.
    path = dir.write("FailedParts.txt", content);
    TQS_Solver2 solver(1.6, settings.get());
    ZNS_List parts;
    solver.GetParts(parts);
    Own(parts);
    return Describe(parts);
  }

  // Set by ReadBack, so a test has to call that before it asks for the diagnostics of this path.
  std::string path;
};

}  // namespace

// R4 has severity 2 although its only mode has 1: the part's severity is taken from its own line
// and not worked out from its modes.
TEST_F(FailedPartsFile, ReadsEveryBlockInOrder) {
  EXPECT_EQ(ReadBack("Part: U7 3\nSF: 2 87.5 3\nSF: 5 412 2\n\n\nPart: C1 1\n\n\n"
                     "Part: R4 2\nSF: 1 1.23457e+07 1\n\n\n"),
            (std::vector<Part>{{"U7", 3, {{2, 87.5, 3}, {5, 412.0, 2}}},
                               {"C1", 1, {}},
                               {"R4", 2, {{1, 1.23457e+07, 1}}}}));
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(FailedPartsFile, ReadsLinesLeniently) {
  // Runs of blanks and tabs, blank-only lines, CRLF endings, a part line without its leading
  // word, and a last line without an end of line.
  EXPECT_EQ(ReadBack("  Part:   U7\t3  \r\n   \r\n\tSF: 2   87.5 3\r\nU9 2\nSF: 4 10 1"),
            (std::vector<Part>{{"U7", 3, {{2, 87.5, 3}}}, {"U9", 2, {{4, 10.0, 1}}}}));
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(FailedPartsFile, ReportsEachLineItCouldNotReadWhole) {
  const std::vector<Part> parts = ReadBack(
      "SF: 1 5 3\n"     // 1: no part yet
      "Part: U1\n"      // 2: no severity
      "SF: 2 x 3\n"     // 3: frequency unreadable
      "SF: 3 7.5\n"     // 4: no severity
      "SF: 4 8 high\n"  // 5: severity no number
      "Part:\n"         // 6: no designator
      "SF: 5 9 1\n"     // 7: belongs to the dropped part
      "U2 3x\n"         // 8: numeric beginning: read as 3 without complaint
      "SF:\n");         // 9: nothing at all
  EXPECT_EQ(parts, (std::vector<Part>{{"U1", 0, {{2, 0.0, 0}, {3, 7.5, 0}, {4, 8.0, 0}}},
                                      {"U2", 3, {{0, 0.0, 0}}}}));
  EXPECT_EQ(DiagnosticsFor(path),
            (std::vector<std::string>{
                "1: \"SF:\" line without a part line before it; dropped",
                "2: missing or unreadable severity; read as 0",
                "3: missing or unreadable frequency; read as 0",
                "4: missing or unreadable severity; read as 0",
                "5: severity 'high' is not a number; read as 0",
                "6: \"Part:\" line without a reference designator; the part and its \"SF:\" lines "
                "are dropped",
                "7: \"SF:\" line without a part line before it; dropped",
                "9: missing or unreadable mode number; read as 0",
            }));
}

TEST_F(FailedPartsFile, AFileOfOnlyPerModeLinesGivesNoParts) {
  EXPECT_TRUE(ReadBack("SF: 1 5 3\nSF: 2 6 2\n").empty());
  // Each dropped line is reported separately, so two lines give two messages.
  EXPECT_EQ(DiagnosticsFor(path).size(), 2u);
}

// Only the stored name is cut, from 70 characters to 49. The whole word is still consumed, so the
// severity after it reads as 2.
TEST_F(FailedPartsFile, ALongDesignatorIsShortenedToItsBound) {
  const std::string name(70, 'Q');
  EXPECT_EQ(ReadBack("Part: " + name + " 2\n"), (std::vector<Part>{{std::string(49, 'Q'), 2, {}}}));
  EXPECT_EQ(
      DiagnosticsFor(path),
      std::vector<std::string>{"1: reference designator longer than 49 characters; shortened"});
}

// The line of 600 characters stops the reading altogether instead of being skipped, so U2 is lost
// although its own line is well formed.
TEST_F(FailedPartsFile, ALineTooLongEndsTheReadingKeepingWhatCameBefore) {
  EXPECT_EQ(ReadBack("Part: U1 3\n" + std::string(600, 'x') + "\nPart: U2 2\n"),
            (std::vector<Part>{{"U1", 3, {}}}));
}

// The analysis directory holds no such file here. Construction still succeeds, the list stays
// empty and a query answers ETQS_No_Failure.
TEST_F(FailedPartsFile, NoFileMeansNoParts) {
  TQS_Solver2 solver(1.6, settings.get());
  ZNS_List parts;
  solver.GetParts(parts);
  EXPECT_EQ(parts.entries(), 0u);
  EXPECT_EQ(solver.GetFailedStatus("U1"), ETQS_No_Failure);
}

// The setting names a file that holds X1, yet U1 from FailedParts.txt is what comes back: the
// setting does not move the place the solver reads from.
TEST_F(FailedPartsFile, IsReadFromTheAnalysisDirectoryWhereverItIsWritten) {
  process.failedPartsFile = dir.file("elsewhere.txt");
  Apply();
  dir.write("elsewhere.txt", "Part: X1 3\n");
  EXPECT_EQ(ReadBack("Part: U1 2\n"), (std::vector<Part>{{"U1", 2, {}}}));
}

TEST_F(FailedPartsFile, QueriesAnswerFromTheFirstMatchingRecord) {
  // U7 appears twice, with severity 3 and then 1. The search stops at the first, so the later
  // record is not reached by name.
  dir.write("FailedParts.txt", "Part: U1 2\nPart: U7 3\nSF: 2 87.5 3\n\n\nPart: U7 1\n");
  TQS_Solver2 solver(1.6, settings.get());
  ZNS_List parts;
  solver.GetParts(parts);
  Own(parts);
  ASSERT_EQ(parts.entries(), 3u);
  auto it = parts.begin();
  ++it;
  TQS_FailedPart* expected = static_cast<TQS_FailedPart*>(*it);

  TQS_FailedPart* found = nullptr;
  EXPECT_EQ(solver.GetFailedStatus("U7", found), ETQS_Failure);
  // The same address means that the query hands out the record GetParts listed, not a copy.
  EXPECT_EQ(found, expected);
  EXPECT_EQ(solver.GetFailedStatus("U7"), ETQS_Failure);
  EXPECT_EQ(solver.GetFailedStatus("U1"), ETQS_HS_Failure);

  // No match: no failure, and the caller's pointer is left as it was.
  TQS_FailedPart* untouched = nullptr;
  // Names are compared whole: "U70" begins with "U7" but does not match it.
  EXPECT_EQ(solver.GetFailedStatus("U70", untouched), ETQS_No_Failure);
  EXPECT_EQ(untouched, nullptr);
  // A caller that reuses its pointer must go by the returned status, because after a miss it still
  // points at the earlier part.
  EXPECT_EQ(solver.GetFailedStatus("U70", found), ETQS_No_Failure);
  EXPECT_EQ(found, expected);
  EXPECT_EQ(solver.GetFailedStatus(nullptr), ETQS_No_Failure);
}

TEST_F(FailedPartsFile, ReadingAgainAppendsTheFileOnceMore) {
  dir.write("FailedParts.txt", "Part: U1 2\nSF: 3 40 2\n");
  TQS_Solver2 solver(1.6, settings.get());
  // The constructor has already read the file once. This call neither clears the list nor merges
  // equal parts, so U1 and its mode are there twice.
  solver.SearchReadFile();
  ZNS_List parts;
  solver.GetParts(parts);
  Own(parts);
  EXPECT_EQ(Describe(parts),
            (std::vector<Part>{{"U1", 2, {{3, 40.0, 2}}}, {"U1", 2, {{3, 40.0, 2}}}}));
}

TEST_F(FailedPartsFile, RecordsOutliveTheSolver) {
  dir.write("FailedParts.txt", "Part: U7 3\nSF: 2 87.5 3\n");
  ZNS_List parts;
  {
    TQS_Solver2 solver(1.6, settings.get());
    solver.GetParts(parts);
  }
  Own(parts);
  EXPECT_EQ(Describe(parts), (std::vector<Part>{{"U7", 3, {{2, 87.5, 3}}}}));
}
