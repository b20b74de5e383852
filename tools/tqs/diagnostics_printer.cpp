// Routing the library's diagnostics and progress reports to the terminal.
#include "tqs/diagnostics_printer.h"

#include <algorithm>
#include <ostream>

#include "tqs/exit_codes.h"
#include "verdicts/printable_text.h"

namespace tqs::cli {

// Turns the library's diagnostics into terminal lines and keeps count of them while a command
// runs. ScopedReporting installs handlers for the whole process and clears them at its end, so two
// of them must not overlap: the first to go would silence the other.
std::string FormatDiagnostic(const TQS_Diagnostic& diagnostic) {
  std::string text = diagnostic.level == TQS_Diagnostic::Error ? "tqs: error: " : "tqs: warning: ";
  // Messages quote what input files hold, control characters included.
  text += PrintableText(diagnostic.file);
  if (diagnostic.line != 0) text += ':' + std::to_string(diagnostic.line);
  text += ": ";
  text += PrintableText(diagnostic.message);
  return text;
}

ScopedReporting::ScopedReporting(ProgressDisplay& display, std::vector<TQS_Diagnostic>* kept) {
  // `display` and `kept` are used at each diagnostic, so both must outlive this object; `state` is
  // shared by pointer.
  TQS_SetDiagnosticHandler([&display, state = state_, kept](const TQS_Diagnostic& d) {
    if (d.level == TQS_Diagnostic::Error) ++state->errors;
    // The search keeps one entry per file, in the order of first report, however often a file is
    // reported.
    if (d.subject == TQS_Diagnostic::Output &&
        std::find(state->lostOutputs.begin(), state->lostOutputs.end(), d.file) ==
            state->lostOutputs.end()) {
      state->lostOutputs.push_back(d.file);
    }
    display.Message(FormatDiagnostic(d));
    if (kept != nullptr) kept->push_back(d);
  });
  TQS_SetProgressObserver([&display](const TQS_Progress& p) { display.Update(p); });
}

ScopedReporting::~ScopedReporting() {
  TQS_SetDiagnosticHandler({});
  TQS_SetProgressObserver({});
}

int ReportLostOutputs(const std::vector<std::string>& lost, std::ostream& err) {
  if (lost.empty()) return 0;
  // A full disk can cost every per-part log; the messages above name them all.
  constexpr std::size_t kNamed = 5;
  std::string names;
  for (std::size_t i = 0; i < lost.size() && i < kNamed; ++i) {
    names += (i == 0 ? "" : ", ") + PrintableText(lost[i]);
  }
  // With seven lost outputs, five are named and the line ends in "and 2 more".
  if (lost.size() > kNamed) names += " and " + std::to_string(lost.size() - kNamed) + " more";
  err << "tqs: error: " << (lost.size() == 1 ? "an output was" : "outputs were")
      << " not written completely: " << names << '\n';
  return kCannotCreate;
}

}  // namespace tqs::cli
