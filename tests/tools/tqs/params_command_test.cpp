// tqs params: the parameters in effect for a directory and where each comes from.
#include <gtest/gtest.h>

#include <string>

#include "support/test_files.h"
#include "tools/tqs/tqs_runner.h"

using tqs_test::RunTqs;
using tqs_test::TempDir;

namespace {

constexpr const char* kBuiltIn = R"(
Built in, no key sets them:

Mode order weight                             0.5  transition
Grading thresholds of the weighted count  2, 3, 4  transition
Outline growth into the outer box (%)         110  both
Board margin of the node tests                0.5  stress
)";

}  // namespace

TEST(ParamsCommand, NamesTheLineOfEveryParameterTheFileSets) {
  TempDir dir;
  const std::string text = "Solver_MOL=3\n#Solver_CHL=2\nSolver_STHL1 2.9\nSolver_STHT3=0.9\n";
  const std::string file = dir.write("parameters.txt", text);
  const auto r = RunTqs({"params", dir.str()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Analysis parameters for " + dir.str() + ", parameters file " + file +
                       ":\n\n"
                       "Key           Value  Unit                      Analysis    From\n"
                       "Solver_CBAL       1  degrees                   transition  default\n"
                       "Solver_MOL        3  mode number               both        " +
                       file +
                       ":1\n"
                       "Solver_CHL        1  model length unit         stress      default\n"
                       "Solver_STHL1      2  weighted modes            stress      " +
                       file +
                       ":3\n"
                       "Solver_STHL2      3  weighted modes            stress      default\n"
                       "Solver_STHL3      3  weighted modes            stress      default\n"
                       "Solver_STHT1   0.99  share of the mode's peak  stress      default\n"
                       "Solver_STHT2   0.97  share of the mode's peak  stress      default\n"
                       "Solver_STHT3    0.9  share of the mode's peak  stress      " +
                       file + ":4\n" + kBuiltIn);
  EXPECT_EQ(r.err, "");
  // Only read: a run, not this, rewrites the file.
  EXPECT_EQ(tqs_test::ReadFile(file), text);
}

TEST(ParamsCommand, WithoutAFileEveryParameterHasItsDefault) {
  TempDir dir;
  const auto r = RunTqs({"params", dir.str()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, r.out.find('\n')),
            "Analysis parameters for " + dir.str() + ", no parameters file:");
  EXPECT_EQ(r.out.find(".txt:"), std::string::npos);
  EXPECT_FALSE(tqs_test::FileExists(dir.file("parameters.txt")));
}

#if defined(__linux__)
// A parameters file that is there but cannot be read stops a run, so the defaults printed are not
// what a run would use: the command says why and does not end as a success. Reading the process's
// own memory file from its start fails with an I/O error.
TEST(ParamsCommand, AFileThatCannotBeReadIsAnInputErrorNotTheDefaults) {
  TempDir dir;
  const auto r = RunTqs({"params", dir.str(), "--params", "/proc/self/mem"});
  EXPECT_EQ(r.status, 66);
  EXPECT_EQ(r.err,
            "tqs: error: /proc/self/mem: cannot read the parameters file to its end: Input/output "
            "error; a run stops, as its parameters are not known\n"
            "tqs: warning: /proc/self/mem: cannot read the parameters file; the defaults are "
            "shown\n");
}
#endif
