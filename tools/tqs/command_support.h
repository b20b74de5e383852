// What the subcommands of tqs share: exit statuses beyond the solver's codes, error lines,
// option checks and the output flags.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "tqs/exit_codes.h"
#include "tqsolver/run_lock.h"
#include "verdicts/verdicts.h"

namespace CLI {
class App;
class Validator;
}  // namespace CLI

namespace tqs::cli {

// "tqs: error: <message>".
void PrintError(std::ostream& err, std::string_view message);
// "tqs: warning: <message>".
void PrintWarning(std::ostream& err, std::string_view message);

// `check` without its description, which would otherwise be added to the type shown in --help.
CLI::Validator Quiet(const CLI::Validator& check);

// The option value is a whole number (ParseWholeInt).
CLI::Validator WholeNumber();
// The option value is a finite number greater than 0 (ParseWholeDouble).
CLI::Validator PositiveNumber();

// Takes the lock of the analysis directory into `lock` for the whole command. When another run
// holds it: with `noWait` says so and returns kBusy, otherwise says that it waits, and waits.
// A directory that cannot be locked is reported and the command goes on. Returns 0 to go on.
int LockAnalysisDirectory(const std::string& dir, bool noWait, TQS_RunLock& lock,
                          std::ostream& err);

// The note that an import or a solve moved the outputs of the earlier analysis's runs (`names`)
// into `dir`/`folder`; nothing when there were none.
void NoteSupersededOutputs(std::ostream& err, const std::string& dir, const std::string& folder,
                           const std::vector<std::string>& names);

// --json and --csv, which exclude each other, and --all, which goes with the table or JSON.
struct OutputFlags {
  bool json = false;
  bool csv = false;
  bool all = false;
  OutputFormat format() const;
};
void AddOutputFlags(CLI::App& command, OutputFlags& flags);

// The positional DIR of a command: a directory that must exist, described by `description`.
void AddDirArgument(CLI::App& command, std::string& dir, const std::string& description);

// --no-wait: fail with kBusy instead of waiting for DIR's lock (LockAnalysisDirectory).
void AddNoWaitFlag(CLI::App& command, bool& noWait);

}  // namespace tqs::cli
