// Helpers shared by the subcommands of tqs.
#include "tqs/command_support.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <filesystem>
#include <ostream>

#include "text/text_scanner.h"

namespace tqs::cli {

// Writes the uniform message lines of tqs and supplies the pieces its subcommands are built from:
// checks for option values, the registration of common arguments, and the lock a command holds
// while it works. The registration functions bind options to variables of the caller, which the
// parser fills later, so those variables must still exist when the command line is parsed.
void PrintError(std::ostream& err, std::string_view message) {
  err << "tqs: error: " << message << '\n';
}

void PrintWarning(std::ostream& err, std::string_view message) {
  err << "tqs: warning: " << message << '\n';
}

int LockAnalysisDirectory(const std::string& dir, bool noWait, TQS_RunLock& lock,
                          std::ostream& err) {
  // The first attempt does not wait, so that the user can be told why the command stands still
  // before the second one blocks.
  TQS_RunLock::Result result = lock.Acquire(dir, false);
  if (result == TQS_RunLock::Busy) {
    if (noWait) {
      PrintError(err, dir + ": another run is using this analysis directory (--no-wait)");
      return kBusy;
    }
    err << "tqs: " << dir
        << ": another run is using this analysis directory; waiting for it to end\n";
    result = lock.Acquire(dir, true);
  }
  // Reached after either attempt. The failure is only a warning, and the 0 returned below lets the
  // command go on without the lock.
  if (result == TQS_RunLock::Failed) {
    PrintWarning(err, dir + ": the analysis directory cannot be locked (" + lock.Failure() +
                          "); a run started on it meanwhile could mix its outputs with this one's");
  }
  return 0;
}

void NoteSupersededOutputs(std::ostream& err, const std::string& dir, const std::string& folder,
                           const std::vector<std::string>& names) {
  if (names.empty()) return;
  std::string list;
  for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
  err << "tqs: note: the outputs of the runs on the earlier analysis (" << list
      << ") describe results that are now replaced; they are kept in "
      << (std::filesystem::path(dir) / folder).string() << '\n';
}

CLI::Validator Quiet(const CLI::Validator& check) {
  // The description is cleared on a copy, since `check` may be one of CLI11's shared validators,
  // such as CLI::ExistingDirectory.
  CLI::Validator copy = check;
  copy.description("");
  return copy;
}

CLI::Validator WholeNumber() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        // CLI11 takes an empty string as acceptance and anything else as the error to show.
        if (ParseWholeInt(value)) return {};
        return "'" + value + "' is not a whole number";
      },
      "");
}

CLI::Validator PositiveNumber() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        const auto number = ParseWholeDouble(value);
        if (!number) return "'" + value + "' is not a number";
        // NaN needs the finite test: it compares false with 0, so `<= 0.0` alone would let it
        // through.
        if (!std::isfinite(*number) || *number <= 0.0) {
          return "'" + value + "' must be a number greater than 0";
        }
        return {};
      },
      "");
}

OutputFormat OutputFlags::format() const {
  // The parser refuses --json together with --csv, so the order of these tests matters only for
  // flags set in code.
  if (json) return OutputFormat::Json;
  if (csv) return OutputFormat::Csv;
  return OutputFormat::Table;
}

void AddDirArgument(CLI::App& command, std::string& dir, const std::string& description) {
  command.add_option("DIR", dir, description)
      ->required()
      ->check(Quiet(CLI::ExistingDirectory))
      ->type_name("");
}

void AddOutputFlags(CLI::App& command, OutputFlags& flags) {
  auto* json = command.add_flag("--json", flags.json, "Print one JSON object instead of the table");
  auto* csv = command.add_flag("--csv", flags.csv, "Print the ranked verdicts as CSV");
  json->excludes(csv);
  command
      .add_flag("--all", flags.all,
                "Also list every part of the bounding-box file: failed, passed, or not examined "
                "and why (table or JSON)")
      ->excludes(csv);
}

void AddNoWaitFlag(CLI::App& command, bool& noWait) {
  command.add_flag("--no-wait", noWait,
                   "Fail at once (status " + std::to_string(kBusy) +
                       ") when another run is using DIR, instead of waiting");
}

}  // namespace tqs::cli
