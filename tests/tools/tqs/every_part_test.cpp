// tqs run --all and tqs show --all: every part of the bounding-box file with its status.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "support/status_board.h"
#include "support/test_files.h"
#include "tools/tqs/tqs_runner.h"

using tqs_test::RunTqs;
using tqs_test::TempDir;

namespace {

using tqs_test::WriteStatusBoard;

// U1 and U2 grade as in the tiny example's README; U3, graded there, has its grading off here;
// C4 and R6 are shorter than the height limit 1.0 and Q5 has no node under it.
constexpr const char* kStressEveryPart = R"(2 failed parts: 1 high, 1 medium

Refdes  Severity  Mode  Frequency (Hz)  Mode severity
U1      high         1           152.3  high
                     2           287.9  high
                     3           410.6  high
U2      medium       1           152.3  medium
                     2           287.9  medium

Every part, stress analysis: 6 parts, 2 failed, 0 passed, 4 not examined

Refdes  Status        Severity  Reason
U1      failed        high
U2      failed        medium
U3      not examined            grading off in the simplified bounding-box file
C4      not examined            below the height limit Solver_CHL
Q5      not examined            no mesh node to judge it by
R6      not examined            below the height limit Solver_CHL
)";

// Only a run knows its figures. U1 holds the peak of every mode (share 1, 1 % over the first
// band); U2's shares are 0.98, 0.98 and 0.4: mode 1 decides, 0.01 below 0.99, which is relatively
// nearer than 0.97.
constexpr const char* kStressFigures =
    R"(Deciding figures, stress analysis: each part's largest share of a mode's peak against the bands 0.99, 0.97, 0.95; 2 parts within 10 % of a band

Refdes  Mode  Figure  Band  Nearest limit  Distance  Close to a band
U1         1  1.0000  1              0.99    +1.0 %  mode 1, +1.0 %
U2         1  0.9800  2              0.99    -1.0 %  mode 1, -1.0 %
)";

}  // namespace

TEST(EveryPart, RunAndShowListEveryPartWithItsStatus) {
  TempDir dir;
  WriteStatusBoard(dir);
  auto r = RunTqs({"run", dir.str(), "--quiet", "--all"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, std::string(kStressEveryPart) + "\n" + kStressFigures);

  // Without calculating, show finds the same statuses in what the run wrote.
  r = RunTqs({"show", dir.str(), "--all"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kStressEveryPart);
}

TEST(EveryPart, TransitionRunNamesPartsWithoutTheirPlanes) {
  TempDir dir;
  WriteStatusBoard(dir);
  const auto r = RunTqs({"run", dir.str(), "--quiet", "--all", "--analysis", "transition"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string statuses =
      r.out.substr(r.out.find("Every part"), r.out.find("\nDeciding") - r.out.find("Every part"));
  // The board vertices need not lie under their part: C4 and Q5 take two nodes of other parts
  // each and find no third, R6 finds none.
  EXPECT_EQ(statuses,
            R"(Every part, transition analysis: 6 parts, 2 failed, 1 passed, 3 not examined

Refdes  Status        Severity  Reason
U1      failed        high
U2      failed        low
U3      passed        none
C4      not examined            fewer than three board or body vertices
Q5      not examined            fewer than three board or body vertices
R6      not examined            no mesh node to judge it by
)");
  // The tiny example's tilts: U1 over the limit in every mode, U2 in modes 1 and 3.
  const std::string figures = r.out.substr(r.out.find("Deciding"));
  EXPECT_EQ(figures.substr(0, figures.find('\n')),
            "Deciding figures, transition analysis: each part's largest tilt against the limit 1 "
            "deg; 0 parts within 10 % of a band");
}

TEST(EveryPart, JsonKeepsTheFailedPartsAndAddsEveryPart) {
  TempDir dir;
  WriteStatusBoard(dir);
  const auto plain = RunTqs({"run", dir.str(), "--quiet", "--json"});
  const auto every = RunTqs({"run", dir.str(), "--quiet", "--json", "--all"});
  ASSERT_EQ(every.status, 0) << every.err;
  const auto a = nlohmann::json::parse(plain.out);
  const auto b = nlohmann::json::parse(every.out);
  EXPECT_FALSE(a.contains("parts"));
  EXPECT_EQ(b["failed"], a["failed"]);
  EXPECT_EQ(b["frequencies"], a["frequencies"]);
  EXPECT_EQ(b["analysis"], "stress");
  ASSERT_EQ(b["parts"].size(), 6u);
  EXPECT_EQ(b["parts"][2].dump(),
            R"({"reason":"grading_off","refdes":"U3","severity":0,"status":"not_examined"})");

  EXPECT_FALSE(a.contains("figures"));
  const auto& figures = b["figures"];
  EXPECT_EQ(figures["measure"], "share_of_peak");
  EXPECT_EQ(figures["limits"].dump(), "[0.99,0.97,0.95]");
  ASSERT_EQ(figures["parts"].size(), 2u);
  const auto& u2 = figures["parts"][1];
  EXPECT_EQ(u2["refdes"], "U2");
  EXPECT_EQ(u2["close_to_band"], true);
  EXPECT_EQ(u2["deciding"]["sfid"], 1);
  EXPECT_EQ(u2["deciding"]["band"], 2);
  EXPECT_EQ(u2["deciding"]["limit"], 0.99);
  EXPECT_NEAR(u2["deciding"]["figure"].get<double>(), 0.98, 1e-12);
  EXPECT_NEAR(u2["deciding"]["distance"].get<double>(), -0.01 / 0.99, 1e-12);
  ASSERT_EQ(u2["modes"].size(), 3u);
  EXPECT_EQ(u2["modes"][2]["band"], 0);

  const auto shown = RunTqs({"show", dir.str(), "--json", "--all"});
  const auto s = nlohmann::json::parse(shown.out);
  EXPECT_EQ(s["parts"], b["parts"]);
  // After the fact the figures are not known.
  EXPECT_TRUE(s["figures"].is_null());
}

TEST(EveryPart, ShowSaysWhyTheStatusesAreUnknown) {
  TempDir dir;
  WriteStatusBoard(dir);
  ASSERT_EQ(RunTqs({"run", dir.str(), "--quiet"}).status, 0);
  std::filesystem::remove(dir.file("summary.log"));
  const auto r = RunTqs({"show", dir.str(), "--all"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(r.out.find("Every part")),
            "Every part: unknown (" + dir.file("summary.log") +
                ": no complete run is recorded; the parts' statuses are unknown)\n");
}

TEST(EveryPart, AllGoesWithTheTableOrJsonOnly) {
  TempDir dir;
  WriteStatusBoard(dir);
  const auto r = RunTqs({"run", dir.str(), "--all", "--csv"});
  EXPECT_EQ(r.status, 64);
  EXPECT_EQ(r.out, "");
}
