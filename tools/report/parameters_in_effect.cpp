// The parameters in effect: the parameter table's defaults, with the values of the parameters file
// read by the library's pure reader.
#include "report/parameters_in_effect.h"

#include <cstddef>
#include <filesystem>
#include <optional>

#include "boardmap/collected_diagnostics.h"
#include "tqsolver/parameters.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

namespace {

// A value as the run writes it: a whole number in decimal, a real with six significant digits.
std::string ValueText(const TQS_Parameter& p, double value) {
  return p.type == TQS_WholeParameter ? std::to_string(static_cast<int>(value)) : NumberText(value);
}

}  // namespace

std::vector<ParameterRow> ReadParametersInEffect(const std::string& parametersFile,
                                                 MapOutcome& outcome) {
  std::array<double, TQS_kParameters.size()> values{};
  std::array<long, TQS_kParameters.size()> lines{};
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = TQS_kParameters[i].defaultValue;

  std::error_code ec;
  bool fromFile = false;
  if (!parametersFile.empty() && std::filesystem::is_regular_file(parametersFile, ec)) {
    const CollectedDiagnostics collecting(outcome);
    if (const auto settings = TQS_ReadParametersFile(parametersFile)) {
      fromFile = true;
      // In line order: the last line of a key wins, as in a run.
      for (const TQS_ParameterSetting& s : *settings) {
        values[s.parameter] = s.value;
        lines[s.parameter] = s.line;
      }
    } else {
      outcome.messages.push_back({MapMessage::Kind::Warning, parametersFile, 0,
                                  "cannot read the parameters file; the defaults are shown"});
    }
  }

  std::vector<ParameterRow> rows;
  for (std::size_t i = 0; i < TQS_kParameters.size(); ++i) {
    const TQS_Parameter& p = TQS_kParameters[i];
    const std::string value = ValueText(p, values[i]);
    // Consecutive parameters of one label share its row.
    if (i > 0 && TQS_kParameters[i - 1].label == p.label) {
      rows.back().value += ", " + value;
      continue;
    }
    ParameterRow row;
    row.name = std::string(p.label);
    row.key = std::string(p.key);
    row.value = value;
    row.analysis = std::string(p.analysis);
    row.unit = std::string(p.unit);
    row.line = lines[i];
    if (p.key.empty()) {
      row.source = "built in (no key sets it)";
    } else {
      row.source = fromFile ? parametersFile : "default (no parameters file)";
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace tqs::cli
