// The analysis directory's names and their recognisers, which the importer clears a directory by.
#include "text/analysis_files.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace {

using namespace tqs::files;

// Pins down which file names the recognisers accept. The first test passes names made by the
// per-mode builders back to the mode recogniser, so the two cannot drift apart, and then tries
// near misses. The second sends one table of names through four group predicates.
TEST(AnalysisFiles, ModeFileNamesAreRecognisedForEveryModeNumber) {
  // The numbers cover one, two and three digits, with 9 and 10 on either side of the two-digit
  // padding that turns 7 into ".d07".
  for (int mode : {1, 9, 10, 149}) {
    EXPECT_TRUE(TQS_IsModeFileName(StressFileName(mode))) << mode;
    EXPECT_TRUE(TQS_IsModeFileName(DisplacementMarkerFileName(mode))) << mode;
    EXPECT_TRUE(TQS_IsModeFileName(DisplacementFileName(mode))) << mode;
  }
  EXPECT_EQ(DisplacementFileName(7), ".d07");
  EXPECT_EQ(DisplacementFileName(12), ".d12");
  for (std::string_view name : {"result-.qstr", "result-1a.qstr", "result-1.qstr.bak", ".d", ".dat",
                                "result-2.txt", "board.d01x"}) {
    EXPECT_FALSE(TQS_IsModeFileName(name)) << name;
  }
}

TEST(AnalysisFiles, GroupsTellImportResultsRunOutputsAndTemporariesFromTheUsersFiles) {
  struct Case {
    std::string_view name;
    bool importResult, runOutput, temporary, runFile;
  };
  // Import results and run outputs are run files as well, while inputs such as bbox.txt are run
  // files alone. A temporary belongs to its own group and is no run file, even when it is named
  // after one. "Summary.log" fits no group because the match respects case.
  const std::vector<Case> cases = {
      {"results.qslv", true, false, false, true},
      {"model.qmod", true, false, false, true},
      {"modal_participation.txt", true, false, false, true},
      {"result-3.qdis", true, false, false, true},
      {"FailedParts.txt", false, true, false, true},
      {"summary.log", false, true, false, true},
      {"solver.log", false, true, false, true},
      {"ZN_Trans_U1.log", false, true, false, true},
      {"ZN_SMA_PartData.log", false, true, false, true},
      {"ZN_DMA_PartData.log", false, true, false, true},
      {"mesh_convergence.json", false, true, false, true},
      {"life_results.txt", false, true, false, true},
      {"node_parts.txt", true, false, false, true},
      {"summary.log.tqs-ab12cd34ef56.partial", false, false, true, false},
      {"bbox.txt", false, false, false, true},
      {"bbox_simplified.txt", false, false, false, true},
      {"parameters.txt", false, false, false, true},
      {"TQ_PartData.log", false, false, false, true},
      {"transition_trace.log", false, false, false, true},
      {"board_map.svg", false, false, false, false},
      {"notes.txt", false, false, false, false},
      {"Summary.log", false, false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsImportResultName(c.name), c.importResult) << c.name;
    EXPECT_EQ(IsRunOutputName(c.name), c.runOutput) << c.name;
    EXPECT_EQ(IsTemporaryName(c.name), c.temporary) << c.name;
    EXPECT_EQ(IsRunFileName(c.name), c.runFile) << c.name;
  }
}

}  // namespace
