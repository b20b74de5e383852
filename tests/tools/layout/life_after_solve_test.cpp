// The life analysis after a real solve: the screwed example meshed by gmsh with C3D20R elements
// (ccx's participation factors of incompatible-mode elements are wrong, so tqs solve keeps none
// for them) and solved by ccx, then tqs life under NAVMAT in z for an hour, and the report's life
// section.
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
  const std::string board = (temp.path() / "screwed" / "board.toml").string();
  std::string toml = tqs_test::ReadFile(board);
  const std::string element = "element = \"C3D8I\"";
  ASSERT_NE(toml.find(element), std::string::npos);
  toml.replace(toml.find(element), element.size(), "element = \"C3D20R\"");
  tqs_test::WriteFile(board, toml);
  const auto model = RunTqs({"model", dir, "--board", board});
  ASSERT_EQ(model.status, 0) << model.err;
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
