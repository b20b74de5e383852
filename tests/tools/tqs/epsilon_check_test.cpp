// The solver epsilon checked against the board thickness and the parts' shortest side.
#include "tqs/epsilon_check.h"

#include <gtest/gtest.h>

#include "support/test_files.h"
#include "tools/tqs/tqs_runner.h"

TEST(EpsilonCheck, WarnsWhenEpsilonIsNotSmallAgainstTheBoardOrTheParts) {
  tqs_test::TempDir dir;
  // C1 measures 0.5 by 2 and U1 10 by 10, so the shortest part side is 0.5.
  const std::string bbox = dir.write("bbox.txt",
                                     "C1 F V 1 Top 1 (0,0,0) (0.5,0,0) (0.5,2,0) (0,2,0)\n"
                                     "U1 F V 1 Top 2 (10,10,0) (20,10,0) (20,20,0) (10,20,0)\n");
  const std::string tail =
      "nodes off the board's faces count as on them and distinct corners as one, so the verdicts "
      "cannot be trusted";
  // The limit is a hundredth of the smaller length: 0.5 / 100 = 0.005 from C1, against 1.6 / 100 =
  // 0.016 from the board. 0.0049 therefore passes, while 0.005, equal to the limit, is already
  // reported.
  EXPECT_EQ(tqs::cli::EpsilonConcern(0.0001, 1.6, bbox), std::nullopt);
  EXPECT_EQ(tqs::cli::EpsilonConcern(0.0049, 1.6, bbox), std::nullopt);
  EXPECT_EQ(tqs::cli::EpsilonConcern(0.005, 1.6, bbox),
            "--epsilon 0.005 is not small against the board thickness 1.6 and the shortest part "
            "side 0.5 (keep it below 0.005): " +
                tail);
  // Without readable parts only the board counts.
  EXPECT_EQ(tqs::cli::EpsilonConcern(0.005, 1.6, dir.file("absent.txt")), std::nullopt);
  // With the parts file absent the limit is the board's 0.016, so the 0.005 reported above now
  // passes and the message leaves out the part side.
  EXPECT_EQ(tqs::cli::EpsilonConcern(1e308, 1.6, dir.file("absent.txt")),
            "--epsilon 1e+308 is not small against the board thickness 1.6 (keep it below "
            "0.016): " +
                tail);
}

TEST(EpsilonCheck, RunWarnsBeforeItsVerdicts) {
  tqs_test::TempDir dir;
  tqs_test::CopyExample("tiny", dir.path());
  // The epsilon is absurdly large, but the concern is a warning and not an error, so the run still
  // ends with status 0.
  const auto r = tqs_test::RunTqs({"run", dir.str(), "--quiet", "--epsilon", "1e308"});
  EXPECT_EQ(r.status, 0) << r.err;
  // Searching backwards from position 0 can match nowhere but at the start, so the warning has to
  // be the first thing on the error stream.
  EXPECT_EQ(r.err.rfind("tqs: warning: --epsilon 1e+308 is not small against the board thickness "
                        "1.6 and the shortest part side ",
                        0),
            0u)
      << r.err;
}
