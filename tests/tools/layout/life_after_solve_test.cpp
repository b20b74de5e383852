// The life analysis after a real solve: the screwed example meshed by gmsh and solved by ccx,
// whose modal data tqs solve keeps, then tqs life under NAVMAT in z for an hour, and the report's
// life section.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "support/test_files.h"
#include "tools/layout/solver_programs.h"
#include "tools/tqs/tqs_runner.h"

using tqs_test::RunTqs;

TEST(LifeAfterSolve, TheScrewedExampleGetsARankedLifeTableAndAReport) {
  if (!tqs_test::kSolverProgramsRun) GTEST_SKIP() << tqs_test::kNoSolverPrograms;
  tqs_test::TempDir temp;
  tqs_test::CopyExample("screwed", temp.path() / "screwed");
  const std::string dir = (temp.path() / "screwed" / "analysis").string();
  const auto solved = RunTqs({"solve", dir, "--quiet"});
  ASSERT_EQ(solved.status, 0) << solved.err;
  ASSERT_TRUE(
      tqs_test::FileExists(temp.path() / "screwed" / "analysis" / "modal_participation.txt"));

  const auto table =
      RunTqs({"life", dir, "--profile", "navmat", "--axis", "z", "--duration", "1h", "--quiet"});
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_TRUE(table.out.starts_with("Life under navmat (6.05818 grms), z for 1 h: ")) << table.out;
  const auto json = RunTqs(
      {"life", dir, "--profile", "navmat", "--axis", "z", "--duration", "1h", "--json", "--quiet"});
  ASSERT_EQ(json.status, 0) << json.err;
  const auto life = nlohmann::json::parse(json.out);
  ASSERT_EQ(life["parts"].size(), 10u);
  const double lowest = life["modes"].front()["frequency_hz"].get<double>();
  const double highest = life["modes"].back()["frequency_hz"].get<double>();
  double previous = INFINITY;
  for (const auto& part : life["parts"]) {
    const double damage = part["damage"].get<double>();
    EXPECT_LE(damage, previous) << part["refdes"];  // ranked
    previous = damage;
    EXPECT_GT(part["z3sigma_mm"].get<double>(), 0.0) << part["refdes"];
    // ν₀⁺ = √(m₂/m₀) is an RMS frequency of the response, so it lies among the modes that make it
    // (the profile's band reaching below the first adds a little below it).
    const double nu = part["axes"][0]["up_crossing_hz"].get<double>();
    EXPECT_GT(nu, 0.8 * lowest) << part["refdes"];
    EXPECT_LT(nu, highest) << part["refdes"];
  }

  const std::string page = temp.file("report.html");
  const auto report = RunTqs({"report", dir, "-o", page});
  ASSERT_EQ(report.status, 0) << report.err;
  const std::string html = tqs_test::ReadFile(page);
  EXPECT_NE(html.find("<h2>Life under random vibration</h2>"), std::string::npos);
  EXPECT_NE(html.find("class=\"psd-chart response-psd\""), std::string::npos);
}
