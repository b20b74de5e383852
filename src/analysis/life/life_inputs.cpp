// Readers of the life analysis's small inputs.
#include "analysis/life/life_inputs.h"

#include <cmath>
#include <vector>

#include "analysis/life/steinberg.h"
#include "text/diagnostics.h"
#include "text/line_reader.h"
#include "text/text_scanner.h"

namespace tqs::life {

namespace {

// Reads two comma-separated tables into maps, one keyed by part and one by mode number.
// SplitCommas cuts and trims the fields of a line, and the readers check them before storing. The
// package table is optional, so a missing file or column gives an empty map, while a damping file
// was asked for by name and must open and carry its header. A bad value in either is reported with
// its line and discards the whole map.
std::vector<std::string> SplitCommas(std::string_view line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    std::string_view field = line.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t'))
      field.remove_prefix(1);
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
    // Empty fields are kept so that positions match the header: "R1,,2" gives three fields, and a
    // trailing comma adds an empty last one. Quotes have no special meaning.
    fields.emplace_back(field);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

int ColumnOf(const std::vector<std::string>& header, std::string_view name) {
  for (std::size_t i = 0; i < header.size(); ++i)
    if (header[i] == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

std::optional<std::map<std::string, PackageEntry>> ReadPackageClasses(const std::string& path) {
  std::map<std::string, PackageEntry> entries;
  LineReader reader;
  if (!reader.Open(path)) return entries;
  std::string_view line;
  if (reader.Next(line) != LineReader::Status::Line) return entries;
  const auto header = SplitCommas(line);
  const int refdes = ColumnOf(header, "refdes");
  const int packageClass = ColumnOf(header, "package_class");
  const int c = ColumnOf(header, "steinberg_c");
  // Without a refdes column no row could be tied to a part, so the table counts as giving nothing,
  // just as when both value columns are missing.
  if (refdes < 0 || (packageClass < 0 && c < 0)) return entries;
  while (reader.Next(line) == LineReader::Status::Line) {
    if (line.empty()) continue;
    const auto fields = SplitCommas(line);
    // An absent column, index -1, and a row too short to reach the column both read as empty,
    // which the checks below treat as not given.
    const auto at = [&](int i) { return i >= 0 && i < int(fields.size()) ? fields[i] : ""; };
    PackageEntry entry;
    entry.line = reader.LineNumber();
    entry.packageClass = at(packageClass);
    if (!entry.packageClass.empty() && !ParsePackageClass(entry.packageClass)) {
      ReportError(path, entry.line,
                  "package_class '" + entry.packageClass + "' is none of " +
                      std::string(PackageClassWords()) + "; no life is computed");
      return std::nullopt;
    }
    if (const std::string text = at(c); !text.empty()) {
      const auto value = ParseWholeDouble(text);
      // Written as a negated comparison so that NaN is refused too.
      if (!value || !(*value > 0.0) || !std::isfinite(*value)) {
        ReportError(path, entry.line,
                    "steinberg_c '" + text + "' is not a positive number; no life is computed");
        return std::nullopt;
      }
      entry.c = *value;
    }
    // A refdes on several rows keeps the last row whole; values are not merged between rows.
    entries[at(refdes)] = entry;
  }
  return entries;
}

std::optional<std::map<int, double>> ReadDampingFile(const std::string& path) {
  const auto fail = [&](long line,
                        const std::string& what) -> std::optional<std::map<int, double>> {
    ReportError(path, line, what + "; no life is computed");
    return std::nullopt;
  };
  LineReader reader;
  if (!reader.Open(path)) return fail(0, "the damping file cannot be opened");
  std::map<int, double> zetas;
  std::string_view line;
  bool header = false;
  while (reader.Next(line) == LineReader::Status::Line) {
    if (line.empty() || IsComment(line)) continue;
    const long at = reader.LineNumber();
    const auto fields = SplitCommas(line);
    if (!header) {
      // Compared after trimming, so "mode, zeta" passes, but other columns or another order do
      // not.
      if (fields != std::vector<std::string>{"mode", "zeta"})
        return fail(at, "the header must be \"mode,zeta\"");
      header = true;
      continue;
    }
    const auto mode = fields.size() == 2 ? ParseWholeInt(fields[0]) : std::nullopt;
    const auto zeta = fields.size() == 2 ? ParseWholeDouble(fields[1]) : std::nullopt;
    // Both bounds are exclusive: a ratio of 0 would make Q = 1/(2ζ) infinite. A percentage such as
    // 5 is refused as well.
    if (!mode || !zeta || *mode < 1 || !(*zeta > 0.0) || !(*zeta < 1.0))
      return fail(at, "the line must be a mode number and a damping ratio between 0 and 1");
    zetas[*mode] = *zeta;
  }
  if (!header) return fail(reader.LineNumber(), "the file holds no header \"mode,zeta\"");
  return zetas;
}

}  // namespace tqs::life
