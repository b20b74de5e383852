// The diagnostics channel: findings held back on a thread and handed on later, in order.
#include "text/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(DiagnosticCapture, HoldsBackAThreadsFindingsUntilTheyAreReplayedInOrder) {
  std::vector<std::string> reported;
  TQS_SetDiagnosticHandler([&](const TQS_Diagnostic& d) {
    reported.push_back(d.file + ":" + std::to_string(d.line) + " " + d.message);
  });
  std::vector<TQS_Diagnostic> held;
  std::thread worker([&] {
    tqs::DiagnosticCapture capture;
    tqs::ReportWarning("a.txt", 3, "first");
    {
      // An inner capture holds back from the outer one.
      tqs::DiagnosticCapture inner;
      tqs::ReportWarning("a.txt", 4, "inner");
      EXPECT_EQ(inner.Take().size(), 1u);
    }
    tqs::ReportError("b.txt", 0, "second");
    held = capture.Take();
  });
  worker.join();
  tqs::ReportWarning("c.txt", 1, "the caller's own");
  tqs::Replay(held);
  TQS_SetDiagnosticHandler({});
  EXPECT_EQ(reported, (std::vector<std::string>{"c.txt:1 the caller's own", "a.txt:3 first",
                                                "b.txt:0 second"}));
  ASSERT_EQ(held.size(), 2u);
  EXPECT_EQ(held[1].level, TQS_Diagnostic::Error);
}
