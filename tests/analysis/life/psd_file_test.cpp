// Profile files: a good one read whole, and every fault named with its line, nothing returned.
#include "analysis/life/psd_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_files.h"
#include "tqsolver/host.h"

using tqs_test::TempDir;

namespace {

// What one call to ReadPsdFile left behind: the profile, empty when the file was refused, and the
// diagnostics raised during that same call, so a test can hold the result against its messages.
struct Read {
  std::optional<tqs::life::Psd> psd;
  std::vector<std::string> errors;
};

Read ReadWithDiagnostics(const std::string& path) {
  Read read;
  std::vector<TQS_Diagnostic> found;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) { found.push_back(d); });
  read.psd = tqs::life::ReadPsdFile(path);
  // The handler writes to the local `found` by reference, so it has to be cleared before
  // returning; a later diagnostic would otherwise reach a destroyed vector.
  TQS_SetDiagnosticHandler({});
  read.errors = tqs_test::DiagnosticLines(found, path);
  return read;
}

}  // namespace

TEST(PsdFile, ReadsBreakpointsAfterTheHeaderPassingCommentsAndBlankLines) {
  TempDir dir;
  // Mixes both line endings, a comment before the header, a blank line and a space after a comma.
  // Points()[1] below is the 80 Hz line, which follows the blank one and has the space.
  const std::string path = dir.write(
      "p.csv", "# from the test plan\nfrequency_hz,g2_per_hz\r\n20,0.01\n\n80, 0.04\n2000,0.04\n");
  const Read read = ReadWithDiagnostics(path);
  ASSERT_TRUE(read.psd);
  EXPECT_TRUE(read.errors.empty());
  ASSERT_EQ(read.psd->Points().size(), 3u);
  EXPECT_DOUBLE_EQ(read.psd->Points()[1].frequencyHz, 80);
  EXPECT_DOUBLE_EQ(read.psd->Points()[1].g2PerHz, 0.04);
}

TEST(PsdFile, EveryFaultIsAnErrorNamingTheLine) {
  struct Case {
    const char* content;
    const char* error;
  } cases[] = {
      {"frequency,psd\n20,0.04\n2000,0.04\n", "1: the header must be \"frequency_hz,g2_per_hz\""},
      {"", "0: the file holds no header"},
      {"frequency_hz,g2_per_hz\n20,0.04\n", "2: a profile needs at least two breakpoints"},
      {"frequency_hz,g2_per_hz\n20,0.04\n200,0.04\n100,0.01\n",
       "4: the frequency 100 Hz does not increase from the one before it (200 Hz)"},
      {"frequency_hz,g2_per_hz\n20,0.04\n200,0\n", "3: the level 0 g²/Hz is not above zero"},
      {"frequency_hz,g2_per_hz\n20,0.04\n200,-1e-3\n", "3: the level -0.001 g²/Hz"},
      {"frequency_hz,g2_per_hz\n20,0.04\n200;0.04\n", "3: the line must be two numbers"},
      {"frequency_hz,g2_per_hz\n20,0.04x\n", "2: the line must be two numbers"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const Read read = ReadWithDiagnostics(dir.write("p.csv", c.content));
    EXPECT_FALSE(read.psd) << c.content;
    // Fatal on failure, because the checks below index errors[0].
    ASSERT_EQ(read.errors.size(), 1u) << c.content;
    EXPECT_TRUE(read.errors[0].starts_with(c.error)) << read.errors[0];
    EXPECT_NE(read.errors[0].find("no life is computed"), std::string::npos);
  }
}

TEST(PsdFile, AMissingFileIsAnError) {
  TempDir dir;
  const Read read = ReadWithDiagnostics(dir.file("none.csv"));
  EXPECT_FALSE(read.psd);
  ASSERT_EQ(read.errors.size(), 1u);
  EXPECT_TRUE(read.errors[0].starts_with("0: the profile file cannot be opened"));
}
