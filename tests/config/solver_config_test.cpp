// The host's settings record: defaults from the process settings, copying and its info block.
#include "tqsolver/solver_config.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "support/test_files.h"
#include "tqsolver/host.h"

namespace {

// The text begins right after the opening parenthesis and ends with an empty line, and both count,
// since the comparison is exact. The values are those of a new record under a process epsilon of
// 0.0001.
constexpr const char* kDefaultBlock = R"(#For information only: (can not be changed here)
#Start of znj parameters, can not be changed here.

#Solver Epsilon
SolverEpsilon 0.0001


#Solver Value
#ETQ_Transition  = 1
#ETQ_Stress      = 2
SolverValue 2


#Solver Sensitivity
#Solver Sensitivity Low  = 1
#Solver Sensitivity Mid  = 2
#Solver Sensitivity High = 3
Solver_Sensitivity 2

#End of znj parameters.

)";

// Changes settings shared by the whole process, so it must run before a record is constructed: the
// constructor takes its epsilon from them and logs into this directory. The settings outlast the
// test, so each test sets its own.
void UseDirectory(const tqs_test::TempDir& dir, double epsilon) {
  TQS_ProcessSettings s;
  s.analysisDir = dir.str();
  s.solverEpsilon = epsilon;
  TQS_SetProcessSettings(s);
}

}  // namespace

TEST(SolverSettings, TakesTheProcessEpsilonAndLogsItWithFiveDecimals) {
  tqs_test::TempDir dir;
  UseDirectory(dir, 0.001);
  TQSSolverConfig settings;
  EXPECT_EQ(settings.get_SolverEpsilon(), 0.001);
  EXPECT_EQ(settings.get_SolverValue(), ETQ_Stress);
  EXPECT_EQ(settings.get_Solver_Sens(), ETQ_Sensitivity_Mid);
  EXPECT_EQ(tqs_test::ReadFile(dir.file("solver.log")),
            "TQSSolverConfig :: TQSSolverConfig constructor, solver epsilon = 0.00100\n");
}

// In fixed notation 1e300 needs 301 digits before the point, far more than a buffer sized for
// ordinary values would hold.
TEST(SolverSettings, LogsAnEpsilonOfAnyLengthWhole) {
  tqs_test::TempDir dir;
  UseDirectory(dir, 1e300);
  TQSSolverConfig settings;
  const std::string log = tqs_test::ReadFile(dir.file("solver.log"));
  // The last four characters are already the first digits of the number, which is why the size
  // check below subtracts 4 before adding 301.
  const std::string prefix =
      "TQSSolverConfig :: TQSSolverConfig constructor, solver epsilon = 1000";
  ASSERT_EQ(log.compare(0, prefix.size(), prefix), 0) << log;
  // 301 digits before the point, five after it, and the end of line.
  EXPECT_EQ(log.size(), prefix.size() - 4 + 301 + 1 + 5 + 1);
  EXPECT_EQ(log.substr(log.size() - 7), ".00000\n");
}

// Both records are still alive when the file is read, so an entry has to reach the disk during
// construction, not when the record goes away.
TEST(SolverSettings, EachRecordDestroysTheLoggerAfterItsEntry) {
  tqs_test::TempDir dir;
  UseDirectory(dir, 0.0001);
  TQSSolverConfig first;
  TQSSolverConfig second;
  // The log is appended to by each fresh logger, never emptied.
  EXPECT_EQ(tqs_test::ReadFile(dir.file("solver.log")),
            "TQSSolverConfig :: TQSSolverConfig constructor, solver epsilon = 0.00010\n"
            "TQSSolverConfig :: TQSSolverConfig constructor, solver epsilon = 0.00010\n");
}

// All three values given to b differ from what a starts with, so a member left out of the copy
// would show. Keeping the result as a reference checks that the assignment returns its left side
// and not a copy.
TEST(SolverSettings, AssignmentCopiesAllThreeAndSelfAssignmentChangesNothing) {
  tqs_test::TempDir dir;
  UseDirectory(dir, 0.0001);
  TQSSolverConfig a;
  TQSSolverConfig b;
  b.set_SolverEpsilon(0.25);
  b.set_SolverValue(ETQ_Transition);
  b.set_Solver_Sens(ETQ_Sensitivity_High);
  TQSSolverConfig& result = (a = b);
  EXPECT_EQ(&result, &a);
  EXPECT_EQ(a.get_SolverEpsilon(), 0.25);
  EXPECT_EQ(a.get_SolverValue(), ETQ_Transition);
  EXPECT_EQ(a.get_Solver_Sens(), ETQ_Sensitivity_High);

  TQSSolverConfig& self = a;
  a = self;
  EXPECT_EQ(a.get_SolverEpsilon(), 0.25);
  EXPECT_EQ(a.get_SolverValue(), ETQ_Transition);
  EXPECT_EQ(a.get_Solver_Sens(), ETQ_Sensitivity_High);
}

TEST(SolverSettings, WritesTheTwentyOneLineBlockOfADefaultRecord) {
  tqs_test::TempDir dir;
  UseDirectory(dir, 0.0001);
  TQSSolverConfig settings;
  std::ostringstream out;
  settings.Write(out);
  EXPECT_EQ(out.str(), kDefaultBlock);
}

// The setters accept values that have no enumerator, and the writer prints them as signed numbers
// instead of rejecting or mapping them.
TEST(SolverSettings, WritesUncheckedValuesAsTheyAre) {
  tqs_test::TempDir dir;
  UseDirectory(dir, 0.0001);
  TQSSolverConfig settings;
  settings.set_SolverEpsilon(1e-7);
  settings.set_SolverValue(static_cast<_tq_solver_value>(7));
  settings.set_Solver_Sens(static_cast<_tq_sensitivity>(-1));
  std::ostringstream out;
  // WriteIntostrm gives just the three settings, without the opening "For information only" lines
  // and the closing line that Write puts around them.
  settings.WriteIntostrm(out);
  EXPECT_EQ(out.str(), R"(#Solver Epsilon
SolverEpsilon 1e-07


#Solver Value
#ETQ_Transition  = 1
#ETQ_Stress      = 2
SolverValue 7


#Solver Sensitivity
#Solver Sensitivity Low  = 1
#Solver Sensitivity Mid  = 2
#Solver Sensitivity High = 3
Solver_Sensitivity -1

)");
}
