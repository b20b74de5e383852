// The analysis parameters: defaults, the parameters file's reading rules and its full rewrite.
#include "tqsolver/analysis_config.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/logger.h"
#include "support/test_files.h"
#include "tqsolver/host.h"
#include "tqsolver/parameters.h"
#include "tqsolver/solver_config.h"

namespace {

// Expected file after reading a single setting: Solver_STHT2 is 0.9 instead of 0.97, and the other
// parameters appear with their defaults. The text begins with an empty line, which is part of the
// comparison.
constexpr const char* kRewrittenWithSTHT2 = R"(
#Solver DMA Parameters
Solver_CBAL=1


#Solver SMA Parameters
Solver_MOL=4
Solver_CHL=1

Solver_STHL1=2
Solver_STHL2=3
Solver_STHL3=3

Solver_STHT1=0.99
Solver_STHT2=0.9
Solver_STHT3=0.95


#For information only: (can not be changed here)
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

// A temporary analysis directory whose parameters file is `parameters.txt` (or none).
class ParametersFile : public ::testing::Test {
 protected:
  // Replaces the settings of the whole process, so it has to run before the TQS_Config it is meant
  // for is constructed. With false, parametersFile keeps its default and only the directory is
  // set.
  void Use(bool withParametersFile) {
    TQS_ProcessSettings s;
    s.analysisDir = dir.str();
    if (withParametersFile) s.parametersFile = path;
    TQS_SetProcessSettings(s);
  }
  void SetUp() override {
    // The process's logger may still write to an earlier test's directory; this test's own
    // opens with the first entry.
    ZNLogger::Destroy();
    // This only names the path and creates no file; a test that wants one writes it before
    // constructing its config.
    Use(true);
    TQS_SetDiagnosticHandler([this](const TQS_Diagnostic& d) { diagnostics.push_back(d); });
  }
  // The handler captures this fixture, so it is replaced by an empty one before `diagnostics` is
  // destroyed.
  void TearDown() override { TQS_SetDiagnosticHandler({}); }

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(e.path().filename().string());
    }
    // directory_iterator gives entries in no specified order, so the names are sorted to compare
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must be declared before `path`, whose initializer calls dir.file(); members are initialized in
  // the order of declaration.
  tqs_test::TempDir dir;
  std::string path = dir.file("parameters.txt");
  std::vector<TQS_Diagnostic> diagnostics;
};

}  // namespace

TEST_F(ParametersFile, WithoutAFileEveryParameterHasItsDefaultAndNothingIsWritten) {
  Use(false);
  TQSSolverConfig settings;
  TQS_Config config(1.6, &settings);
  config.Write();
  // The board thickness is kept negated: 1.6 comes back as -1.6.
  EXPECT_EQ(config.get_BoardHieght(), -1.6);
  EXPECT_EQ(config.get_CIB(), 0.5);
  EXPECT_EQ(config.get_FRR(), ETQS_FRR_Default);
  EXPECT_EQ(config.get_NOM(), 10);
  EXPECT_EQ(config.get_MSM(), ETQS_MSM_Default);
  EXPECT_EQ(config.get_MSL(), 3);
  EXPECT_EQ(config.get_COM(), 110);
  EXPECT_EQ(config.get_COM_multiplierx(), 2.0);
  EXPECT_EQ(config.get_CBAL(), 1.0);
  EXPECT_EQ(config.get_MOW(), 0.5);
  EXPECT_EQ(config.get_THL(), 4);
  const double* ths = config.get_THS();
  EXPECT_EQ(std::vector<double>(ths, ths + 4), (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
  EXPECT_EQ(config.get_MOL(), 4.0);
  EXPECT_EQ(config.get_CHL(), 1.0);
  EXPECT_EQ(config.get_STHL(0), 2);
  EXPECT_EQ(config.get_STHL(1), 3);
  EXPECT_EQ(config.get_STHL(2), 3);
  EXPECT_EQ(config.get_STHT(0), 0.99);
  EXPECT_EQ(config.get_STHT(1), 0.97);
  EXPECT_EQ(config.get_STHT(2), 0.95);
  // The log is the only file present, so neither the constructor nor Write() made a parameters
  // file.
  EXPECT_EQ(Files(), std::vector<std::string>{"solver.log"});
}

// Unlike the test above, a path is configured here, but nothing exists at it. Even an explicit
// Write() must not create the file.
TEST_F(ParametersFile, AMissingFileIsNeitherReadNorCreated) {
  TQSSolverConfig settings;
  TQS_Config config(1.0, &settings);
  config.Write();
  EXPECT_FALSE(tqs_test::FileExists(path));
  EXPECT_EQ(config.get_MOL(), 4.0);
}

// Write() is not called: constructing the config both reads the file and replaces it with the full
// text.
TEST_F(ParametersFile, OneSettingIsReadAndTheFileRewrittenInFullAtOnce) {
  tqs_test::WriteFile(path, "Solver_STHT2=0.9\n");
  TQSSolverConfig settings;
  TQS_Config config(1.0, &settings);
  EXPECT_EQ(config.get_STHT(1), 0.9);
  EXPECT_EQ(config.get_STHT(0), 0.99);
  EXPECT_EQ(config.get_MOL(), 4.0);
  EXPECT_EQ(tqs_test::ReadFile(path), kRewrittenWithSTHT2);
  // Replaced whole: no temporary file is left beside it.
  EXPECT_EQ(Files(), (std::vector<std::string>{"parameters.txt", "solver.log"}));
}

// None of the nine values equals its default, so a key lost in writing or reading would show. The
// second construction rewrites the file as well, and the unchanged text shows that the written
// form is stable.
TEST_F(ParametersFile, ARewrittenFileReadsBackToTheSameValues) {
  tqs_test::WriteFile(path,
                      "Solver_CBAL=2.5\nSolver_MOL=6\nSolver_CHL=0.25\nSolver_STHL1=5\n"
                      "Solver_STHL2=6\nSolver_STHL3=7\nSolver_STHT1=0.5\nSolver_STHT2=0.4\n"
                      "Solver_STHT3=0.3\n");
  TQSSolverConfig settings;
  TQS_Config first(1.0, &settings);
  const std::string written = tqs_test::ReadFile(path);
  TQS_Config second(1.0, &settings);
  EXPECT_EQ(tqs_test::ReadFile(path), written);
  EXPECT_EQ(second.get_CBAL(), 2.5);
  EXPECT_EQ(second.get_MOL(), 6.0);
  EXPECT_EQ(second.get_CHL(), 0.25);
  EXPECT_EQ(second.get_STHL(0), 5);
  EXPECT_EQ(second.get_STHL(1), 6);
  EXPECT_EQ(second.get_STHL(2), 7);
  EXPECT_EQ(second.get_STHT(0), 0.5);
  EXPECT_EQ(second.get_STHT(1), 0.4);
  EXPECT_EQ(second.get_STHT(2), 0.3);
}

TEST_F(ParametersFile, ReadsKeysAndValuesByTheWordAndPrefixRules) {
  struct Case {
    const char* line;
    double mol;
  };
  // The default is 4, so a row expecting 4.0 from another number was not applied. One "=" or a
  // blank separates key and value, but " = " yields no value. Keys are case-sensitive and match
  // when the line's word begins with the parameter's name, so Solver_MOLX sets MOL while the
  // shorter Solver_MO does not. A second "=" ends the value, and of two lines for one key the
  // later wins.
  const Case cases[] = {
      {"Solver_MOL=3", 3.0},
      {"Solver_MOL 3", 3.0},
      {"Solver_MOL= 3", 3.0},
      {"Solver_MOL = 3", 4.0},
      {"#Solver_MOL=9", 4.0},
      {" Solver_MOL=9", 9.0},
      {"\tSolver_MOL=9", 9.0},
      {"Solver_MOLX=5", 5.0},
      {"Solver_MO=5", 4.0},
      {"Solver_MOL=3=7", 3.0},
      {"Solver_MOL=4x", 4.0},
      {"Solver_MOL=x4", 4.0},
      {"===", 4.0},
      {"Solver_MOL", 4.0},
      {"solver_mol=3", 4.0},
      {"Solver_MOL=3\r", 3.0},
      {"Solver_MOL=2\nSolver_MOL=7", 7.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Written afresh for each case, since constructing a config can rewrite the file.
    tqs_test::WriteFile(path, std::string(c.line) + "\n");
    TQSSolverConfig settings;
    TQS_Config config(1.0, &settings);
    EXPECT_EQ(config.get_MOL(), c.mol);
  }
}

TEST_F(ParametersFile, ConvertsIntegerLimitsByTheirNumericBeginning) {
  // 2.9 is cut to 2, a negative limit is accepted, and 99999999999 does not fit a 32-bit int, so
  // STHL3 keeps its default of 3.
  tqs_test::WriteFile(path, "Solver_STHL1=2.9\nSolver_STHL2=-4\nSolver_STHL3=99999999999\n");
  TQSSolverConfig settings;
  TQS_Config config(1.0, &settings);
  EXPECT_EQ(config.get_STHL(0), 2);
  EXPECT_EQ(config.get_STHL(1), -4);
  EXPECT_EQ(config.get_STHL(2), 3);
}

TEST_F(ParametersFile, ReportsAValueThatIsNoNumberWithFileAndLine) {
  tqs_test::WriteFile(path, "# comment\n\nSolver_CHL=abc\n");
  TQSSolverConfig settings;
  TQS_Config config(1.0, &settings);
  EXPECT_EQ(config.get_CHL(), 1.0);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].level, TQS_Diagnostic::Warning);
  EXPECT_EQ(diagnostics[0].file, path);
  EXPECT_EQ(diagnostics[0].line, 3);
  EXPECT_EQ(diagnostics[0].message, "Solver_CHL: value 'abc' is not a number; ignored");
}

TEST_F(ParametersFile, TheSettingsBlockItWritesChangesNothingWhenReadBack) {
  tqs_test::WriteFile(path, "Solver_CBAL=3\n");
  TQSSolverConfig settings;
  // The first config writes its file under a solver value that differs from the default. If the
  // settings block were read back, `other` would change from ETQ_Stress to ETQ_Transition.
  settings.set_SolverValue(ETQ_Transition);
  { TQS_Config first(1.0, &settings); }
  TQSSolverConfig other;
  TQS_Config second(1.0, &other);
  EXPECT_EQ(second.get_CBAL(), 3.0);
  EXPECT_EQ(other.get_SolverValue(), ETQ_Stress);
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(ParametersFile, ALineBeyond511CharactersEndsTheReading) {
  // The middle line has 512 characters, one more than the limit. MOL, set before it, is kept; CHL
  // after it is never reached and stays at 1.
  tqs_test::WriteFile(path, "Solver_MOL=6\n" + std::string(512, 'x') + "\nSolver_CHL=3\n");
  TQSSolverConfig settings;
  TQS_Config config(1.0, &settings);
  EXPECT_EQ(config.get_MOL(), 6.0);
  EXPECT_EQ(config.get_CHL(), 1.0);
}

TEST_F(ParametersFile, CopiesCarryTheFileAndTheSettings) {
  tqs_test::WriteFile(path, "Solver_STHT2=0.9\n");
  TQSSolverConfig settings;
  settings.set_SolverValue(ETQ_Transition);
  TQS_Config original(2.0, &settings);
  TQS_Config copy(original);
  // With the file gone, what is read back below can only have come from the copy's Write().
  std::filesystem::remove(path);
  copy.Write();
  // 24 is the length of the expected beginning, counting both line breaks.
  EXPECT_EQ(tqs_test::ReadFile(path).substr(0, 24), "\n#Solver DMA Parameters\n");
  EXPECT_EQ(copy.get_STHT(1), 0.9);
  EXPECT_EQ(copy.get_BoardHieght(), -2.0);
  EXPECT_EQ(copy.get_TMA(), ETQS_TMA_Transition);

  // The target starts without a parameters file, with another board and other settings, so 0.9,
  // -2.0 and the transition analysis can only arrive through the assignment.
  Use(false);
  TQSSolverConfig otherSettings;
  TQS_Config assigned(5.0, &otherSettings);
  TQS_Config& result = (assigned = original);
  EXPECT_EQ(&result, &assigned);
  EXPECT_EQ(assigned.get_STHT(1), 0.9);
  EXPECT_EQ(assigned.get_BoardHieght(), -2.0);
  EXPECT_EQ(assigned.get_TMA(), ETQS_TMA_Transition);
}

TEST(AnalysisChoice, OnlySolverValueOneChoosesTheTransitionAnalysis) {
  tqs_test::TempDir dir;
  TQS_ProcessSettings s;
  s.analysisDir = dir.str();
  TQS_SetProcessSettings(s);
  // The config refers to this record and does not keep a value of its own, so the record is
  // declared first and outlives it.
  TQSSolverConfig settings;
  TQS_Config config(1.0, &settings);
  // Values other than 1 and 2, including 0 and a negative one, fall back to the stress analysis.
  const std::pair<int, ETQS_TMA> cases[] = {
      {1, ETQS_TMA_Transition}, {2, ETQS_TMA_Stress},  {3, ETQS_TMA_Stress},
      {0, ETQS_TMA_Stress},     {-1, ETQS_TMA_Stress},
  };
  for (const auto& [value, tma] : cases) {
    // Asked afresh at each call: a change of the record shows at once.
    settings.set_SolverValue(static_cast<_tq_solver_value>(value));
    EXPECT_EQ(config.get_TMA(), tma) << value;
  }
}

TEST(AnalysisParameters, SetCBALChangesOnlyCBAL) {
  tqs_test::TempDir dir;
  TQS_ProcessSettings s;
  s.analysisDir = dir.str();
  TQS_SetProcessSettings(s);
  TQSSolverConfig settings;
  TQS_Config config(1.0, &settings);
  config.set_CBAL(2.5);
  EXPECT_EQ(config.get_CBAL(), 2.5);
  EXPECT_EQ(config.get_MOL(), 4.0);
}

// Calls the reader directly, without a TQS_Config. Of the six lines three give settings: the
// comment and SolverValue are passed over silently, and the CHL line yields only a diagnostic.
TEST_F(ParametersFile, PureReaderGivesEveryLineThatSetsAParameterAndLeavesTheFileAlone) {
  const std::string text =
      "# comment\nSolver_MOL=3\nSolver_CHL=abc\nSolver_STHL1 2.9\nSolver_MOLX=5\nSolverValue 2\n";
  tqs_test::WriteFile(path, text);
  const auto settings = TQS_ReadParametersFile(path);
  ASSERT_TRUE(settings.has_value());
  ASSERT_EQ(settings->size(), 3u);
  // In line order, whole parameters cut to whole numbers; a later line of a key wins when applied.
  const std::vector<std::tuple<std::string_view, double, long>> expected = {
      {"Solver_MOL", 3.0, 2}, {"Solver_STHL1", 2.0, 4}, {"Solver_MOL", 5.0, 5}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& [key, value, line] = expected[i];
    // `parameter` is an index into TQS_kParameters, so the entry from the Solver_MOLX line carries
    // the key Solver_MOL.
    EXPECT_EQ(TQS_kParameters[(*settings)[i].parameter].key, key) << i;
    EXPECT_EQ((*settings)[i].value, value) << i;
    EXPECT_EQ((*settings)[i].line, line) << i;
  }
  // Reading alone does not rewrite the file, unlike constructing a TQS_Config on it.
  EXPECT_EQ(tqs_test::ReadFile(path), text);
  EXPECT_EQ(tqs_test::DiagnosticLines(diagnostics, path),
            (std::vector<std::string>{"3: Solver_CHL: value 'abc' is not a number; ignored"}));
  // A missing file gives an empty optional, which a caller can tell from a file that sets nothing.
  EXPECT_FALSE(TQS_ReadParametersFile(dir.file("none.txt")).has_value());
}
