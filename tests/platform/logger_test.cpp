// The process log: one entry per line, appended to across Destroy and Init.
#include "platform/logger.h"

#include <gtest/gtest.h>

#include "support/test_files.h"
#include "tqsolver/host.h"

namespace {

// Puts the log under the test's own directory: only analysisDir is set, so the entries land in
// solver.log there. Tests call it before Init, so that the logger they start writes to that file.
void LogInto(const tqs_test::TempDir& dir) {
  TQS_ProcessSettings s;
  s.analysisDir = dir.str();
  TQS_SetProcessSettings(s);
}

}  // namespace

TEST(Logger, WritesOneEntryPerLine) {
  tqs_test::TempDir dir;
  LogInto(dir);
  ZNLogger* log = ZNLogger::Init(nullptr);
  // A second Init with no Destroy between returns the same object, so log stays usable.
  EXPECT_EQ(ZNLogger::Init(nullptr), log);
  log->Log("TQSolver2 :: befor Verify", EZN_Log_Level1);
  log->Log(42, EZN_Log_Level1);
  // As a double this sum is 0.30000000000000004; six significant digits make it 0.3, and
  // 12345678.0 becomes 1.23457e+07.
  log->Log(0.1 + 0.2, EZN_Log_Level1);
  log->Log(12345678.0, EZN_Log_Level1);
  log->Log(static_cast<const char*>(nullptr), EZN_Log_Level1);
  // Written at once: the file holds every entry before the logger goes.
  EXPECT_EQ(tqs_test::ReadFile(dir.file("solver.log")),
            "TQSolver2 :: befor Verify\n42\n0.3\n1.23457e+07\n\n");
  ZNLogger::Destroy();
}

TEST(Logger, AppendsAcrossDestroyAndInit) {
  tqs_test::TempDir dir;
  dir.write("solver.log", "earlier run\n");
  LogInto(dir);
  ZNLogger::Init(nullptr)->Log("first", EZN_Log_Level1);
  ZNLogger::Destroy();
  // With no logger left, a second Destroy does nothing, and Init still works afterwards.
  ZNLogger::Destroy();
  ZNLogger::Init(nullptr)->Log("second", EZN_Log_Level1);
  ZNLogger::Destroy();
  EXPECT_EQ(tqs_test::ReadFile(dir.file("solver.log")), "earlier run\nfirst\nsecond\n");
}

TEST(Logger, WritesToTheLogFileOfTheProcessSettings) {
  tqs_test::TempDir dir;
  TQS_ProcessSettings s;
  s.analysisDir = dir.str();
  s.logFile = dir.file("elsewhere.log");
  TQS_SetProcessSettings(s);
  ZNLogger::Init(nullptr)->Log("entry", EZN_Log_Level1);
  ZNLogger::Destroy();
  EXPECT_EQ(tqs_test::ReadFile(dir.file("elsewhere.log")), "entry\n");
  // A named log file replaces the default one; nothing is written to both.
  EXPECT_FALSE(tqs_test::FileExists(dir.file("solver.log")));
}
