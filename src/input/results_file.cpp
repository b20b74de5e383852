// The results file: its zones read into the mode table, and the text an importer writes.
#include "input/results_file.h"

#include <string_view>

#include "input/mode_table_check.h"
#include "text/diagnostics.h"
#include "text/line_reader.h"
#include "text/number_format.h"
#include "text/text_scanner.h"
#include "tqsolver/results_file.h"

namespace tqs {
namespace {

// A separator line's first word.
constexpr std::string_view kSeparator = "----------------------";

// True when the line's first three words are "Number of equations".
bool IsEquationsLine(TextScanner& in) {
  return in.Word() == "Number" && in.Word() == "of" && in.Word() == "equations";
}

// The line's first word when it is made of three hyphens or more and nothing else: a separator,
// or a line drawn as one.
std::optional<std::string_view> DashedWord(TextScanner in) {
  const auto word = in.Word();
  if (!word || word->size() < 3 || word->find_first_not_of('-') != std::string_view::npos) {
    return std::nullopt;
  }
  return word;
}

// What is wrong with a frequency line whose mode number or frequency did not read, from the
// scanners standing before each field: the word that is there, or that the line ends early.
std::string UnreadableFrequencyLine(TextScanner modeField, TextScanner frequencyField) {
  if (const auto word = modeField.Word(); word && !TextScanner(*word).Int()) {
    return "the mode number '" + std::string(*word) + "' is not an integer; line skipped";
  }
  if (const auto word = frequencyField.Word(); word && !TextScanner(*word).Double()) {
    return "the frequency '" + std::string(*word) + "' is not a finite number; line skipped";
  }
  return "a frequency line needs a word, a mode number, a word and a frequency; line skipped";
}

}  // namespace

bool ReadResultsFile(const std::string& path, ResultsTable& table) {
  LineReader reader;
  if (!reader.Open(path)) {
    ReportError(path, 0, "cannot open the results file: " + reader.Failure());
    return false;
  }

  // The frequencies follow the second separator, and separators count only after the
  // equations line: text before it may well contain lines of hyphens.
  using Zone = ResultsZone;
  Zone zone = Zone::BeforeEquations;
  ModeTableCheck check(reader);
  int separators = 0;
  int lastMode = 0;
  std::string_view line;
  while (reader.Next(line) == LineReader::Status::Line) {
    if (line.empty()) continue;
    TextScanner in(line);
    switch (zone) {
      case Zone::BeforeEquations: {
        if (!IsEquationsLine(in)) break;
        zone = Zone::BeforeFrequencies;
        in.SkipWords(1);
        if (const auto n = in.Int()) {
          table.equations = *n;
        } else {
          ReportWarning(reader.Path(), reader.LineNumber(),
                        "the equations line holds no number of equations as its fifth word");
        }
        break;
      }
      case Zone::BeforeFrequencies:
        if (const auto dashes = DashedWord(in)) {
          if (*dashes == kSeparator) {
            if (++separators == 2) zone = Zone::Frequencies;
          } else {
            check.DashedLine(dashes->size());
          }
        }
        break;
      case Zone::Frequencies: {
        in.SkipWords(1);
        const TextScanner modeField = in;
        const auto mode = in.Int();
        in.SkipWords(1);
        const TextScanner frequencyField = in;
        const auto frequency = in.Double();
        if (!frequency) {
          ReportWarning(reader.Path(), reader.LineNumber(),
                        UnreadableFrequencyLine(modeField, frequencyField));
          break;
        }
        if (*mode < 1 || *mode >= TQS_MaxModes) {
          ReportWarning(reader.Path(), reader.LineNumber(),
                        "mode number " + std::to_string(*mode) + " is outside 1 to " +
                            std::to_string(TQS_MaxModes - 1) + "; line skipped");
          break;
        }
        table.frequencies[static_cast<std::size_t>(*mode)] = *frequency;
        check.Stored(*mode, *frequency);
        lastMode = *mode;
        break;
      }
    }
  }
  if (reader.Failed()) {
    // The modes after the failure exist, unread: a shorter mode table would change verdicts.
    ReportError(reader.Path(), reader.LineNumber(),
                "cannot read the results file to its end: " + reader.Failure() + "; the run stops");
    return false;
  }
  table.modes = lastMode;
  check.Finish(zone, lastMode, table.frequencies.data());
  return true;
}

}  // namespace tqs

std::string TQS_ResultsFileText(std::string_view title, long long equations,
                                std::span<const TQS_ModeFrequency> modes) {
  // The separator's first word is exactly 22 hyphens.
  const std::string separator(tqs::kSeparator);
  std::string text(title);
  text += "\nNumber of equations : ";
  tqs::AppendInteger(text, equations);
  text += '\n' + separator + "\nMode  Frequency (Hz)\n" + separator + '\n';
  for (const TQS_ModeFrequency& m : modes) {
    text += "Mode ";
    tqs::AppendInteger(text, m.mode);
    text += " Freq ";
    tqs::AppendShortest(text, m.hz);
    text += '\n';
  }
  return text;
}
