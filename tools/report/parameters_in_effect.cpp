// Reading the parameters in effect through TQS_Config over a private copy of the parameters file.
#include "report/parameters_in_effect.h"

#include <filesystem>
#include <optional>

#include "boardmap/collected_diagnostics.h"
#include "text/analysis_files.h"
#include "tqsolver/analysis_config.h"
#include "tqsolver/host.h"
#include "tqsolver/solver_config.h"
#include "verdicts/private_copy.h"
#include "verdicts/reading_settings.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// The board value only moves the board's lower face, which no parameter shown here depends on.
constexpr double kAnyBoardValue = 1.6;

struct Rows {
  std::vector<ParameterRow> rows;
  std::string fileSource;

  void Add(std::string name, std::string key, std::string value, std::string analysis) {
    std::string source = key.empty() ? "built in (no key sets it)" : fileSource;
    rows.push_back({std::move(name), std::move(key), std::move(value), std::move(analysis),
                    std::move(source)});
  }
};

}  // namespace

std::vector<ParameterRow> ReadParametersInEffect(const std::string& parametersFile,
                                                 MapOutcome& outcome) {
  namespace fs = std::filesystem;
  std::error_code ec;
  std::optional<PrivateCopy> copy;
  if (!parametersFile.empty() && fs::is_regular_file(parametersFile, ec)) {
    copy.emplace(parametersFile, files::kParameters);
    if (!copy->ok()) {
      outcome.messages.push_back({MapMessage::Kind::Warning, parametersFile, 0,
                                  "cannot read the parameters file; the defaults are shown"});
      copy.reset();
    }
  }

  Rows rows;
  rows.fileSource = copy ? parametersFile : "default (no parameters file)";
  {
    const RestoredSettings restore;
    TQS_ProcessSettings settings;
    settings.logFile = NullDevice();
    if (copy) {
      settings.analysisDir = copy->dir();
      settings.parametersFile = copy->file();
    }
    TQS_SetProcessSettings(settings);
    const CollectedDiagnostics collecting(outcome, copy ? copy->file() : std::string(),
                                          parametersFile);

    // The settings record must outlive the parameter set that points to it.
    TQSSolverConfig record;
    TQS_Config config(kAnyBoardValue, &record);
    rows.Add("Component to board angle limit (degrees)", "Solver_CBAL",
             NumberText(config.get_CBAL()), "transition");
    rows.Add("Mode order weight", "", NumberText(config.get_MOW()), "transition");
    const double* ths = config.get_THS();
    rows.Add("Grading thresholds of the weighted count", "",
             NumberText(ths[1]) + ", " + NumberText(ths[2]) + ", " + NumberText(ths[3]),
             "transition");
    rows.Add("Mode order limit", "Solver_MOL", NumberText(config.get_MOL()), "both");
    rows.Add("Outline growth into the outer box (%)", "", std::to_string(config.get_COM()), "both");
    rows.Add("Component height limit", "Solver_CHL", NumberText(config.get_CHL()), "stress");
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i + 1);
      rows.Add("Stress threat weight limit " + n, "Solver_STHL" + n,
               std::to_string(config.get_STHL(i)), "stress");
    }
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i + 1);
      rows.Add("Stress threat weight threshold " + n, "Solver_STHT" + n,
               NumberText(config.get_STHT(i)), "stress");
    }
    rows.Add("Board margin of the node tests", "", NumberText(config.get_CIB()), "stress");
  }
  return rows.rows;
}

}  // namespace tqs::cli
