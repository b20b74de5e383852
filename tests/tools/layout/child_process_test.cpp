// Child processes on every platform: the program found on PATH, its arguments, environment, log
// and exit status passed through, and a child stopped at its deadline.
#include "layout/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using tqs::layout::ChildEnd;
using tqs::layout::ChildRun;
using tqs::layout::RunChild;

// Both tests launch this program; the first also takes the PATH folder and the name to look up
// from it.
const fs::path kStandIn = TQS_STAND_IN_TOOL;

void SetEnvironment(const char* name, const std::string& value) {
#if defined(_WIN32)
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

TEST(ChildProcess, FindsTheProgramOnPathAndPassesItsArgumentsEnvironmentAndStatus) {
  // Copied into a string because changing PATH can invalidate the pointer getenv returned.
  const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
#if defined(_WIN32)
  const char separator = ';';
#else
  const char separator = ':';
#endif
  // The lookup has to go past an entry without the program to reach the second one.
  SetEnvironment("PATH", "nowhere" + std::string(1, separator) + kStandIn.parent_path().string());
  // stem() drops an extension, so on Windows a file such as tool.exe is looked up as "tool".
  const auto found = tqs::layout::FindProgram(kStandIn.stem().string());
  // PATH is restored before the ASSERT, which returns from the test on failure and would leave
  // later tests with the altered value.
  SetEnvironment("PATH", saved);
  ASSERT_TRUE(found);
  EXPECT_TRUE(fs::equivalent(*found, kStandIn));
  EXPECT_FALSE(tqs::layout::FindProgram("tqs-no-such-program"));

  tqs_test::TempDir dir;
  // The arguments after the variable's name are hard to quote on a command line: a space, inner
  // quotes, a trailing backslash, an empty string and doubled backslashes.
  const ChildEnd end = RunChild(
      {kStandIn,
       {"report", "TQS_CHILD_SETTING", "two words", "a \"quoted\" \\", "", "back\\\\slashes\\"},
       dir.path(),
       dir.path() / "child.log",
       {{"TQS_CHILD_SETTING", "set for the child"}},
       std::nullopt});
  EXPECT_EQ(end.how, ChildEnd::How::Exited) << end.error;
  EXPECT_EQ(end.status, 7);
  std::string log = tqs_test::ReadFile(dir.path() / "child.log");
  // Windows text output may end lines with "\r\n"; dropping '\r' lets one expected text serve
  // every platform.
  std::erase(log, '\r');
  EXPECT_EQ(log,
            "TQS_CHILD_SETTING=set for the child\n"
            "[two words]\n"
            "[a \"quoted\" \\]\n"
            "[]\n"
            "[back\\\\slashes\\]\n");
}

TEST(ChildProcess, AChildStillRunningAtItsDeadlineIsStopped) {
  tqs_test::TempDir dir;
  // The deadline is a point in time, not a length: 200 ms from now, far short of the 60 the child
  // is told to sleep.
  const ChildEnd end =
      RunChild({kStandIn,
                {"sleep", "60"},
                dir.path(),
                dir.path() / "child.log",
                {},
                std::chrono::steady_clock::now() + std::chrono::milliseconds(200)});
  EXPECT_EQ(end.how, ChildEnd::How::TimedOut) << end.error;
  // Nothing holds the log any more (on Windows a live child would).
  EXPECT_TRUE(fs::remove(dir.path() / "child.log"));
}

}  // namespace
