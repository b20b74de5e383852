// The verdicts of one solver, copied into plain values, and the ways tqs prints them.
#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tqsolver/deciding_figures.h"
#include "tqsolver/types.h"
#include "verdicts/part_status.h"

class ZNS_List;
class TQS_Frequency;

namespace tqs::cli {

struct ModeVerdict {
  int sfid = 0;
  double frequency = 0.0;
  int severity = 0;
};

struct PartVerdict {
  std::string refdes;
  int severity = 0;
  std::vector<ModeVerdict> modes;  // in the record's order
};

// The solver's frequency table, every array indexed by mode number.
struct FrequencyTable {
  int numSF = 0;
  std::array<double, TQS_MaxModes> sf{};
  std::array<double, TQS_MaxModes> factor{};
  std::array<double, TQS_MaxModes> scaleFactor{};
  std::array<double, TQS_MaxModes> nof{};
  std::array<int, TQS_MaxModes> nofid{};
};

struct Verdicts {
  int rc = 0;
  std::vector<PartVerdict> parts;  // in the solver's list order
  FrequencyTable frequencies;
  // Every part's status, when known: after a complete calculation, or recovered by `tqs show`.
  std::optional<PartStatusList> statuses;
  // Why the statuses are not known, when they were asked for: the file and what it lacks.
  std::string statusFile, statusWhy;
  // The figures that decided every part, known only right after a calculation.
  std::optional<TQS_DecidingFigures> figures;
  // The method settings of the run where it chose other than the standard analysis, as
  // (setting, value): ("tilt_plane", "fit"), ("stress_measure", "footprint-mean"). Empty for a
  // standard run, whose outputs name no method.
  std::vector<std::pair<std::string, std::string>> methods;
};

// Copies the TQS_FailedPart records of `records`; the records themselves are left untouched.
std::vector<PartVerdict> ReadParts(const ZNS_List& records);
// The parts of the failed-parts file at `path`, in file order, read by the library's reader
// (TQS_ReadFailedPartsFile) as a run reads it, without a solver and without writing anything. Its
// findings go to the diagnostics channel. Empty when the file cannot be opened.
std::optional<std::vector<PartVerdict>> ReadVerdictFile(const std::string& path);
// The parts of failed-parts blocks held in `text` (TQS_ReadFailedPartsText); `file` names where
// they come from in its findings.
std::vector<PartVerdict> ReadVerdictText(std::string_view text, const std::string& file);
FrequencyTable ReadFrequencies(const TQS_Frequency& table);

// Highest severity first, then more failing modes, then the lower lowest failing frequency, then
// the designator; parts equal in all four keep their order.
std::vector<PartVerdict> Ranked(std::vector<PartVerdict> parts);
// The same ranking as the indices of `parts`, in ranked order.
std::vector<std::size_t> RankOrder(const std::vector<PartVerdict>& parts);

// A number as every file the solver writes it: the stream's default formatting (six significant
// digits, exponent form when needed).
std::string NumberText(double value);

// "none", "low", "medium", "high"; any other value as its number.
std::string SeverityName(int severity);

// A readable table of parts already ranked.
void WriteTable(std::ostream& out, const std::vector<PartVerdict>& ranked);
// One row per part and failing mode (one row with empty mode fields for a part without modes).
void WriteCsv(std::ostream& out, const std::vector<PartVerdict>& ranked);
// Every part's status: a count line, then one line per part.
void WriteStatusTable(std::ostream& out, const PartStatusList& statuses);
// One JSON object: rc, the parts in list order, and the whole frequency table; with `everyPart`
// also "analysis" and "parts", every part's status (both null when the statuses are unknown), and
// "figures", the deciding figures (null when not known, as after the fact).
void WriteJson(std::ostream& out, const Verdicts& verdicts, bool everyPart = false);

enum class OutputFormat { Table, Json, Csv };

// Prints what the format asks for: the ranked table or CSV, or the JSON object; with `everyPart`
// the table is followed by the status table (or by why the statuses are unknown) and, when known,
// the table of deciding figures, and the JSON object holds both.
void PrintVerdicts(std::ostream& out, const Verdicts& verdicts, OutputFormat format,
                   bool everyPart = false);

}  // namespace tqs::cli
