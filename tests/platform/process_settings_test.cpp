// The process settings and the path provider that answers from them.
#include "platform/process_settings.h"

#include <gtest/gtest.h>

#ifdef __linux__
#include <sched.h>
#endif

#include <string>

#include "text/files.h"

// Only the summary log is named, so its path comes back unchanged, while the other output files
// are joined to analysisDir.
TEST(ProcessSettings, DerivesEveryUnnamedFileFromTheAnalysisDirectory) {
  TQS_ProcessSettings s;
  s.analysisDir = "/data/run";
  s.summaryLog = "/logs/summary.txt";
  TQS_SetProcessSettings(s);
  ZNConfig paths(nullptr);
  EXPECT_STREQ(paths.GetFEADirPath(), "/data/run");
  EXPECT_EQ(std::string(paths.GetBoundaryBoxFile(false)), tqs::JoinPath("/data/run", "bbox.txt"));
  EXPECT_EQ(std::string(paths.GetBoundaryBoxFile(true)),
            tqs::JoinPath("/data/run", "bbox_simplified.txt"));
  EXPECT_STREQ(paths.GetSummaryLogFile(), "/logs/summary.txt");
  EXPECT_EQ(std::string(paths.GetFailedPartsFilePath()),
            tqs::JoinPath("/data/run", "FailedParts.txt"));
  EXPECT_EQ(std::string(paths.GetLogFilePath()), tqs::JoinPath("/data/run", "solver.log"));
  // The parameters file has no derived name: unset, its path is an empty string, not null.
  EXPECT_STREQ(paths.GetParametersFilePath(), "");
  EXPECT_EQ(paths.GetSolverEpsilon(), 0.0001);
}

TEST(ProcessSettings, AnEmptyAnalysisDirectoryMeansTheCurrentOne) {
  TQS_ProcessSettings s;
  s.analysisDir.clear();
  TQS_SetProcessSettings(s);
  // The replacement by "." shows in the stored settings themselves, not only in the paths built
  // from them.
  EXPECT_EQ(TQS_GetProcessSettings().analysisDir, ".");
  ZNConfig paths(nullptr);
  EXPECT_EQ(std::string(paths.GetSummaryLogFile()), tqs::JoinPath(".", "summary.log"));
}

TEST(ProcessSettings, AProviderKeepsTheSettingsOfItsConstruction) {
  TQS_ProcessSettings s;
  s.analysisDir = "/first";
  s.solverEpsilon = 0.001;
  TQS_SetProcessSettings(s);
  // The provider is built between the two settings calls. It has to keep "/first" and 0.001, so a
  // long-lived provider does not follow later changes; a new one is needed to see them.
  ZNConfig paths(nullptr);
  s.analysisDir = "/second";
  s.solverEpsilon = 0.5;
  TQS_SetProcessSettings(s);
  EXPECT_STREQ(paths.GetFEADirPath(), "/first");
  EXPECT_EQ(paths.GetSolverEpsilon(), 0.001);
  EXPECT_STREQ(ZNConfig(nullptr).GetFEADirPath(), "/second");
}

TEST(ProcessSettings, ReaderThreadsResolveTheMachineAndStayBounded) {
  // The settings are shared by the whole process, so they are put back at the end for the tests
  // that follow.
  const TQS_ProcessSettings saved = TQS_GetProcessSettings();
  struct Case {
    unsigned setting;
    unsigned low, high;
  };
  // Settings 1 and 5 are taken as they are and 1000 is cut to 16. With 0 the count depends on the
  // machine, so only the range 1 to 16 can be checked.
  for (const Case c : {Case{1, 1, 1}, Case{5, 5, 5}, Case{1000, 16, 16}, Case{0, 1, 16}}) {
    SCOPED_TRACE(c.setting);
    TQS_ProcessSettings settings;
    settings.threads = c.setting;
    TQS_SetProcessSettings(settings);
    const unsigned threads = ZNConfig(nullptr).GetReaderThreads();
    EXPECT_GE(threads, c.low);
    EXPECT_LE(threads, c.high);
  }
  TQS_SetProcessSettings(saved);
}

#ifdef __linux__
// A process confined to fewer processors (taskset, a container, a batch scheduler) starts no more
// reader threads than it may run.
TEST(ProcessSettings, DefaultReaderThreadsFollowTheAffinityMask) {
  cpu_set_t saved;
  ASSERT_EQ(sched_getaffinity(0, sizeof saved, &saved), 0);
  // Looks for a processor the thread may already use, since a mask with no permitted processor
  // would be refused. The search ends because the mask of a running thread is not empty.
  int first = 0;
  while (!CPU_ISSET(first, &saved)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const TQS_ProcessSettings settings = TQS_GetProcessSettings();
  TQS_ProcessSettings automatic = settings;
  automatic.threads = 0;
  TQS_SetProcessSettings(automatic);
  // The count is read while the mask is narrowed to one processor; settings and mask are restored
  // before it is checked.
  const unsigned threads = ZNConfig(nullptr).GetReaderThreads();
  TQS_SetProcessSettings(settings);
  sched_setaffinity(0, sizeof saved, &saved);
  EXPECT_EQ(threads, 1u);
}
#endif
