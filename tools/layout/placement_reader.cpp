// Reading the part positions of KiCad's position files and of CSV tables.
#include "layout/placement_reader.h"

#include <fstream>
#include <sstream>

#include "layout/bbox_files.h"
#include "layout/csv_reader.h"
#include "layout/text_fields.h"

namespace tqs::layout {

namespace {

// The fields of one part, before they are checked.
struct RawPlacement {
  // Both readers fill these by position, and all are strings, so a changed order would compile and
  // silently swap fields. An empty string stands for an absent field.
  std::string ref, value, package, x, y, rotation, side;
};

// The checks shared by both forms of the file. Appends the part only when all of them pass, and
// reports just the first problem of a line.
void Complete(const std::string& path, long line, const RawPlacement& raw, double unit,
              std::vector<Placement>& parts, Findings& findings) {
  const auto fail = [&](const std::string& message) { findings.Error(path, line, message); };
  // Tested first, because the later messages name the part by its designator.
  if (const auto problem = DesignatorProblem(raw.ref)) return fail(*problem);
  if (raw.package.empty()) return fail("part " + raw.ref + " has no package");
  Placement p;
  p.refdes = raw.ref;
  p.value = raw.value;
  p.package = raw.package;
  p.line = line;
  // Reports the field itself and returns false, so that the caller only has to stop; `into` is
  // untouched on failure.
  const auto number = [&](const std::string& field, const char* what, double& into) {
    const auto v = ParseNumber(field);
    if (!v) {
      fail(std::string(what) + " of part " + raw.ref + " is not a number: '" + field + "'");
      return false;
    }
    into = *v;
    return true;
  };
  if (!number(raw.x, "the x position", p.x) || !number(raw.y, "the y position", p.y)) return;
  // An absent rotation stays 0, but one that is present and unreadable is an error.
  if (!raw.rotation.empty() && !number(raw.rotation, "the rotation", p.rotation)) return;
  // Only the position is scaled, the rotation being in degrees: 0.5 in an inch file becomes 0.5 ×
  // 25.4 = 12.7 mm.
  p.x *= unit;
  p.y *= unit;
  if (!raw.side.empty()) {
    const auto bottom = ParseSide(raw.side);
    // An unknown word is refused rather than read as top, which would put the part on the wrong
    // face.
    if (!bottom) {
      return fail("the side of part " + raw.ref + " is '" + raw.side + "'; top or bottom expected");
    }
    p.bottom = *bottom;
  }
  parts.push_back(std::move(p));
}

std::vector<Placement> ReadAsciiPos(const std::string& path, Findings& findings) {
  std::vector<Placement> parts;
  std::ifstream in(path, std::ios::binary);
  double unit = 1.0;
  long number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string_view text = Trim(WithoutByteOrderMark(line, number));
    if (text.empty()) continue;
    if (text.front() == '#') {
      // Holds for the lines that follow. The comparison is in lower case but needs single blanks
      // around the equals sign; a comment naming another unit changes nothing.
      if (Lower(text).find("unit = in") != std::string::npos) unit = kMillimetresPerInch;
      continue;
    }
    std::istringstream words{std::string(text)};
    std::vector<std::string> fields;
    for (std::string w; words >> w;) fields.push_back(w);
    // Fields are split at blanks, so a value "10 k" makes eight and an empty value six. Which
    // field is split or missing cannot be told, and guessing would shift the coordinates, so the
    // line is refused.
    if (fields.size() != 7) {
      findings.Error(path, number,
                     "7 fields expected (Ref Val Package PosX PosY Rot Side), " +
                         std::to_string(fields.size()) + " found");
      continue;
    }
    Complete(path, number,
             {fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6]}, unit,
             parts, findings);
  }
  // The loop ends alike at the end of the file and on a read failure; bad() tells the failure
  // apart, so that a truncated list does not pass as complete. The line named is the one after the
  // last read.
  if (in.bad()) findings.Error(path, number + 1, "cannot be read to its end");
  return parts;
}

std::vector<Placement> ReadCsvPos(const std::string& path, const PositionColumns& columns,
                                  Findings& findings) {
  std::vector<Placement> parts;
  const auto table = ReadCsv(path, findings);
  if (!table || table->headerLine == 0) return parts;
  // Cleared by the lambda instead of returning at the first gap, so that every missing column is
  // named in one run.
  bool complete = true;
  const auto column = [&](const std::string& name, bool required) -> std::optional<std::size_t> {
    auto index = table->Column(name);
    if (!index && required) {
      findings.Error(path, table->headerLine, "the header has no column '" + name + "'");
      complete = false;
    }
    return index;
  };
  const auto ref = column(columns.ref, true);
  const auto package = column(columns.package, true);
  const auto x = column(columns.x, true);
  const auto y = column(columns.y, true);
  const auto value = column(columns.value, false);
  const auto rotation = column(columns.rotation, false);
  const auto side = column(columns.side, false);
  // Going on would read the missing columns as empty and raise an error for every row.
  if (!complete) return parts;
  for (const CsvRow& row : table->rows) {
    // An optional column the header lacks reads as empty, which Complete takes as the default. The
    // index is not checked against the row, so each row must be as wide as the header.
    const auto field = [&](const std::optional<std::size_t>& i) {
      return i ? row.fields[*i] : std::string();
    };
    Complete(path, row.line,
             {field(ref), field(value), field(package), field(x), field(y), field(rotation),
              field(side)},
             1.0, parts, findings);
  }
  return parts;
}

// The first line that is neither empty nor a comment decides: "Ref,Val,Package" means CSV, "R1 10k
// R_0603 1 2 0 top" the ASCII form. A file without such a line goes to the CSV reader.
bool IsAsciiPos(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    const std::string_view text = Trim(WithoutByteOrderMark(line, 1));
    if (text.empty() || text.front() == '#') continue;
    return text.find(',') == std::string_view::npos;
  }
  return false;
}

}  // namespace

// The test for an empty name must stay first, since front() below needs a character.
std::optional<std::string> DesignatorProblem(const std::string& ref) {
  if (ref.empty()) return "the part has no designator";
  if (HasBlank(ref)) return "designator '" + ref + "' holds a blank";
  // part_bodies.csv, which tqs model reads the parts' materials from, separates fields by commas.
  if (ref.find(',') != std::string::npos) {
    return "designator '" + ref + "' holds a comma, which the part bodies file (" +
           std::string(kPartBodiesFile) + ") cannot keep";
  }
  // The bounding-box readers would take such a line for a comment and leave the part out.
  if (ref.front() == '#') return "designator '" + ref + "' begins with '#'";
  // The simplified file's readers skip every line that begins with "board": the part would lose
  // its grading flag.
  if (ref.starts_with("board")) {
    return "designator '" + ref +
           "' begins with 'board', which the simplified bounding-box file keeps for its board line";
  }
  if (const auto control = ControlCharacterIn(ref)) {
    return "designator '" + Printable(ref) + "' holds the control character " + *control +
           ", which the bounding-box readers would take for a blank or the end of the name";
  }
  // Counts bytes, not letters: 49 pass and 50 fail, and a letter outside ASCII takes more than one
  // in UTF-8.
  if (ref.size() > 49) {
    return "designator '" + ref + "' is longer than the 49 characters a bounding-box line keeps";
  }
  return std::nullopt;
}

// An empty word gives no value, not top; Complete therefore tests for an absent side before it
// calls this.
std::optional<bool> ParseSide(std::string_view word) {
  const std::string w = Lower(Trim(word));
  if (w == "top" || w == "front" || w == "t" || w == "f") return false;
  if (w == "bottom" || w == "back" || w == "b") return true;
  return std::nullopt;
}

std::vector<Placement> ReadPlacements(const std::string& path, const PositionColumns& columns,
                                      Findings& findings) {
  // Opened once just to test it: without this, a file that cannot be opened would look like a CSV
  // file to IsAsciiPos.
  if (!std::ifstream(path, std::ios::binary)) {
    findings.Error(path, 0, "cannot be read");
    return {};
  }
  return IsAsciiPos(path) ? ReadAsciiPos(path, findings) : ReadCsvPos(path, columns, findings);
}

}  // namespace tqs::layout
