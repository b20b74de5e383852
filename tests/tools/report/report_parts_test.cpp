// Every part's status in the report: ranked failures, then the rest in file order.
#include "report/report_parts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tqs::cli::BoardPicture;
using tqs::cli::MapPart;
using tqs::cli::PartState;
using tqs::cli::ReportPart;

// Checks how RankedReportParts turns a BoardPicture into report rows, on pictures built in memory
// rather than read from an analysis directory. Part makes a map part from a designator, a severity
// and its mode verdicts, and a severity of 0 stands for a part without a failure. Each test sets
// the picture's flags and statuses before ranking it. Order then flattens the rows to
// "refdes:state" strings, so one comparison covers both sequence and state.
MapPart Part(std::string refdes, int severity, std::vector<tqs::cli::ModeVerdict> modes = {}) {
  MapPart p;
  p.refdes = std::move(refdes);
  p.severity = severity;
  p.modes = std::move(modes);
  return p;
}

std::vector<std::string> Order(const std::vector<ReportPart>& parts) {
  std::vector<std::string> out;
  for (const ReportPart& p : parts) out.push_back(p.refdes + ":" + tqs::cli::StateName(p.state));
  return out;
}

TEST(ReportParts, FailedPartsComeRankedThenTheOthersInFileOrder) {
  BoardPicture picture;
  picture.haveVerdicts = true;
  // U3 and U2 share severity 1, yet U3 (modes 1 and 2) must precede U2 (mode 2 only) although the
  // file lists U2 first. C9 stands before A1, so sorting the unfailed parts by name would show up.
  picture.parts = {Part("C9", 0), Part("U2", 1, {{2, 200, 1}}), Part("A1", 0),
                   Part("U1", 3, {{1, 100, 3}}), Part("U3", 1, {{1, 100, 1}, {2, 200, 1}})};
  picture.parts[0].status = ETQS_Part_Below_Height_Limit;
  // X9 has a verdict but no outline. It must still rank by its severity of 2, between U1 and U3,
  // and it gets side 0.
  picture.undrawn = {{"X9", 2, {{1, 100, 2}}}};

  const auto ranked = tqs::cli::RankedReportParts(picture);
  EXPECT_EQ(Order(ranked), (std::vector<std::string>{"U1:failed", "X9:failed", "U3:failed",
                                                     "U2:failed", "C9:not examined", "A1:passed"}));
  EXPECT_EQ(ranked[4].reason, "below the height limit Solver_CHL");
  EXPECT_EQ(ranked[1].side, 0);
  EXPECT_EQ(ranked[1].reason, "the bounding-box file does not hold this part");
  EXPECT_EQ(ranked[2].modes.size(), 2u);
}

// The same designator twice in the bounding-box file stays two rows, each with its own side.
TEST(ReportParts, RepeatedDesignatorsKeepTheirOwnRows) {
  BoardPicture picture;
  picture.haveVerdicts = true;
  picture.parts = {Part("U1", 2), Part("U1", 2)};
  picture.parts[1].side = tqs::cli::kBottomSide;
  const auto ranked = tqs::cli::RankedReportParts(picture);
  ASSERT_EQ(ranked.size(), 2u);
  EXPECT_EQ(ranked[0].side, tqs::cli::kTopSide);
  EXPECT_EQ(ranked[1].side, tqs::cli::kBottomSide);
}

// Without the run's statuses a part without a failure may have passed or not been examined.
TEST(ReportParts, UnknownStatusesLeaveThePartsNotFailed) {
  BoardPicture picture;
  picture.haveVerdicts = true;
  picture.statusesUnknown = "summary.log: no run summary log";
  picture.parts = {Part("U1", 0), Part("U2", 2)};
  // With statusesUnknown filled in, this status must not turn U1 into a part that was not
  // examined.
  picture.parts[0].status = ETQS_Part_Grading_Off;
  EXPECT_EQ(Order(tqs::cli::RankedReportParts(picture)),
            (std::vector<std::string>{"U2:failed", "U1:not failed"}));
}

TEST(ReportParts, WithoutAFailedPartsFileNoPartHasAVerdict) {
  // haveVerdicts keeps its default here, so severity 0 must not be read as a pass.
  BoardPicture picture;
  picture.parts = {Part("U1", 0), Part("U2", 0)};
  for (const ReportPart& p : tqs::cli::RankedReportParts(picture)) {
    EXPECT_EQ(p.state, PartState::NoVerdict);
    EXPECT_EQ(p.reason, "no failed-parts file");
  }
}

}  // namespace
