// The parameters file: the lines that set parameters, read by prefix match of their keys against
// the parameter table, and the table's keyed parameters written back in its layout.
#include "config/parameters_file.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "text/line_reader.h"
#include "text/strings.h"
#include "text/text_scanner.h"

namespace tqs {

namespace {

// The key of a parameters line and its value text, or nothing when the line sets nothing.
struct Setting {
  std::string key;
  std::string value;
};

std::optional<Setting> SplitSetting(std::string_view line) {
  TextScanner words(line);
  auto first = words.Word();
  if (!first) return std::nullopt;
  std::string word(*first);
  char* context = nullptr;
  const char* key = ZN_strtok(word.data(), "=", &context);
  if (key == nullptr) return std::nullopt;
  Setting s{key, {}};
  if (const char* value = ZN_strtok(nullptr, "=", &context)) {
    s.value = value;
  } else if (auto second = words.Word()) {
    // "Solver_MOL 3" and "Solver_MOL= 3": the value is the next word of the line.
    s.value = std::string(*second);
  }
  return s;
}

// The row whose key the file's key begins with, the first in the table's order.
std::optional<std::size_t> ParameterOf(std::string_view key) {
  for (std::size_t i = 0; i < TQS_kParameters.size(); ++i) {
    const std::string_view name = TQS_kParameters[i].key;
    if (!name.empty() && key.substr(0, name.size()) == name) return i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::vector<TQS_ParameterSetting>> ReadParametersFile(const std::string& path) {
  LineReader reader;
  if (!reader.Open(path)) {
    if (!reader.Missing()) {
      ReportError(path, 0,
                  "cannot open the parameters file: " + reader.Failure() +
                      "; a run stops, as its parameters are not known");
    }
    return std::nullopt;
  }
  std::vector<TQS_ParameterSetting> settings;
  std::string_view line;
  while (reader.Next(line) == LineReader::Status::Line) {
    if (line.empty() || IsComment(line)) continue;
    auto setting = SplitSetting(line);
    if (!setting) continue;
    // The settings block's own keys match nothing: they are information, not parameters.
    const auto parameter = ParameterOf(setting->key);
    if (!parameter) continue;
    TextScanner value(setting->value);
    std::optional<double> number;
    if (TQS_kParameters[*parameter].type == TQS_WholeParameter) {
      if (auto v = value.Int()) number = *v;
    } else {
      number = value.Double();
    }
    if (!number) {
      ReportWarning(path, reader.LineNumber(),
                    setting->key + ": value '" + setting->value + "' is not a number; ignored");
      continue;
    }
    settings.push_back({*parameter, *number, reader.LineNumber()});
  }
  if (reader.Failed()) {
    ReportError(path, reader.LineNumber(),
                "cannot read the parameters file to its end: " + reader.Failure() +
                    "; a run stops, as its parameters are not known");
    return std::nullopt;
  }
  return settings;
}

void WriteParameterLines(std::ostream& out, const std::function<double(std::size_t)>& value) {
  for (std::size_t i = 0; i < TQS_kParameters.size(); ++i) {
    const TQS_Parameter& p = TQS_kParameters[i];
    if (p.key.empty()) continue;
    for (int n = 0; n < p.emptyLinesBefore; ++n) out << std::endl;
    if (!p.headingBefore.empty()) out << p.headingBefore << std::endl;
    out << p.key << '=';
    if (p.type == TQS_WholeParameter) {
      out << static_cast<int>(value(i));
    } else {
      out << value(i);
    }
    out << std::endl;
  }
  for (int n = 0; n < TQS_kParametersFileEmptyLinesAfter; ++n) out << std::endl;
}

}  // namespace tqs

std::optional<std::vector<TQS_ParameterSetting>> TQS_ReadParametersFile(const std::string& path) {
  return tqs::ReadParametersFile(path);
}

std::string TQS_DirectoryParametersFile(const std::string& dir) {
  const std::string standard = tqs::JoinPath(dir, tqs::files::kParameters);
  std::error_code ec;
  return std::filesystem::is_regular_file(standard, ec) ? standard : std::string();
}
