// The failed-parts file module: read from any path without a solver or process settings, written
// block by block, and the one part line the run and the static check share.
#include "records/failed_parts_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/failed_parts_file.h"
#include "tqsolver/host.h"

namespace {

// Each part as "designator severity", then " sfid@frequency:severity" per mode.
std::vector<std::string> Describe(const ZNS_List& parts) {
  std::vector<std::string> out;
  for (ZNS_Obj* o : parts) {
    auto* part = static_cast<TQS_FailedPart*>(o);
    char refdes[52];
    part->GetRefdes(refdes);
    std::ostringstream text;
    text << refdes << ' ' << part->GetSevirity();
    ZNS_List modes;
    part->GetDetails(modes);
    for (ZNS_Obj* m : modes) {
      auto* sf = static_cast<TQS_FailedPartSF*>(m);
      text << ' ' << sf->GetSFID() << '@' << sf->GetSFrequency() << ':' << sf->GetSevirity();
    }
    out.push_back(text.str());
  }
  return out;
}

TEST(FailedPartsFileModule, ReadsAFileOfAnyNameWithoutTouchingSettingsOrTheDirectory) {
  tqs_test::TempDir dir;
  const std::string path = dir.write("earlier-run.txt",
                                     "Part: U1 3\nSF: 2 87.5 3\nSF: 5 412 2\n\n\n"
                                     "Part: C4 oops\n\n");
  const TQS_ProcessSettings before = TQS_GetProcessSettings();
  std::vector<TQS_Diagnostic> seen;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { seen.push_back(d); });
  ZNS_List parts;
  EXPECT_TRUE(TQS_ReadFailedPartsFile(path, parts));
  TQS_SetDiagnosticHandler({});

  EXPECT_EQ(Describe(parts), (std::vector<std::string>{"U1 3 2@87.5:3 5@412:2", "C4 0"}));
  parts.clearAndDestroy();
  EXPECT_EQ(tqs_test::DiagnosticLines(seen, path),
            (std::vector<std::string>{"6: severity 'oops' is not a number; read as 0"}));
  EXPECT_EQ(TQS_GetProcessSettings().analysisDir, before.analysisDir);
  EXPECT_EQ(tqs_test::NamesIn(dir.path()), (std::vector<std::string>{"earlier-run.txt"}));
}

TEST(FailedPartsFileModule, AMissingFileAppendsNothing) {
  tqs_test::TempDir dir;
  std::vector<TQS_Diagnostic> seen;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { seen.push_back(d); });
  ZNS_List parts;
  EXPECT_FALSE(TQS_ReadFailedPartsFile(dir.file("FailedParts.txt"), parts));
  TQS_SetDiagnosticHandler({});
  EXPECT_EQ(parts.entries(), 0u);
  EXPECT_TRUE(seen.empty());
}

// A file that cannot be read (here a directory: the read fails with EISDIR, or on Windows the
// open) is not a run without failed parts.
TEST(FailedPartsFileModule, AFileThatCannotBeReadToItsEndIsAnErrorWithTheReason) {
  tqs_test::TempDir dir;
  std::filesystem::create_directory(dir.path() / "FailedParts.txt");
  std::vector<TQS_Diagnostic> seen;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { seen.push_back(d); });
  ZNS_List parts;
  EXPECT_FALSE(TQS_ReadFailedPartsFile(dir.file("FailedParts.txt"), parts));
  TQS_SetDiagnosticHandler({});
  EXPECT_EQ(parts.entries(), 0u);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].level, TQS_Diagnostic::Error);
  // POSIX systems open a directory and fail to read it; Windows fails to open it.
  EXPECT_TRUE(seen[0].message.starts_with("cannot read the failed-parts file to its end: ") ||
              seen[0].message.starts_with("cannot open the failed-parts file: "))
      << seen[0].message;
  EXPECT_NE(seen[0].message.find("; the verdicts it holds are not known"), std::string::npos);
}

TEST(FailedPartsFileModule, WritesEveryBlockThatReadsBackTheSame) {
  tqs_test::TempDir dir;
  ZNS_List parts;
  auto* part = new TQS_FailedPart("U7", ETQS_Failure);
  auto* sf = new TQS_FailedPartSF(2, ETQS_Failure);
  sf->SetSFrequency(87.5);
  part->AddSFPart(sf);
  parts.insert(part);
  parts.insert(new TQS_FailedPart("R2", ETQS_LS_Failure));
  const std::string path = dir.file("FailedParts.txt");
  ASSERT_TRUE(TQS_WriteFailedPartsFile(path, parts));
  EXPECT_EQ(tqs_test::ReadFile(path), "Part: U7 3\nSF: 2 87.5 3\n\n\nPart: R2 1\n\n\n");

  ZNS_List back;
  ASSERT_TRUE(TQS_ReadFailedPartsFile(path, back));
  EXPECT_EQ(Describe(back), Describe(parts));
  back.clearAndDestroy();
  parts.clearAndDestroy();
}

// The verdict lines a run keeps in its summary log section are read by the same rules, without a
// copy into a file of their own.
TEST(FailedPartsFileModule, ReadsBlocksHeldInTextByTheSameRules) {
  std::vector<TQS_Diagnostic> seen;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { seen.push_back(d); });
  ZNS_List parts;
  TQS_ReadFailedPartsText("Part: U1 3\r\nSF: 2 87.5 3\nSF: 5 x 2\nPart: C4 1", "summary.log",
                          parts);
  TQS_SetDiagnosticHandler({});
  EXPECT_EQ(Describe(parts), (std::vector<std::string>{"U1 3 2@87.5:3 5@0:0", "C4 1"}));
  parts.clearAndDestroy();
  EXPECT_EQ(tqs_test::DiagnosticLines(seen, "summary.log"),
            (std::vector<std::string>{"0: missing or unreadable frequency; read as 0"}));
}

TEST(FailedPartsFileModule, ThePartLineIsWrittenInOnePlace) {
  std::ostringstream out;
  tqs::WritePartLine(out, "U12", 2);
  EXPECT_EQ(out.str(), "Part: U12 2\n");
  EXPECT_TRUE(TQS_IsFailedPartsFileName("FailedParts.txt"));
  EXPECT_FALSE(TQS_IsFailedPartsFileName("failedparts.txt"));
}

}  // namespace
