// Reads modal_participation.txt: a header line, one line per mode, then "total_mass M".
#include "analysis/life/participation.h"

#include <cmath>

#include "text/diagnostics.h"
#include "text/line_reader.h"
#include "text/text_scanner.h"

namespace tqs::life {

namespace {

// Parses the modal table strictly and yields data only once the header, the consecutively numbered
// modes and a closing positive total mass have been read. Two flags track the position: before the
// header nothing else is accepted, and after the total mass no further text is. Lines are compared
// and scanned with their spacing normalised, so column alignment does not matter. A detected fault
// goes through one local helper that reports it and returns an empty result.
constexpr std::string_view kHeader =
    "mode frequency_hz gamma_x gamma_y gamma_z mass_x mass_y mass_z";
constexpr std::string_view kWrittenBy =
    "; no life is computed without it: tqs solve, or tqs import-ccx with --dat, writes it from "
    "ccx's .dat file of the frequency step";

// Rejoins the scanner's words with single spaces; a line without words becomes an empty string,
// which the reader uses to skip blank lines.
std::string Normalised(std::string_view line) {
  std::string out;
  TextScanner in(line);
  while (const auto word = in.Word()) {
    if (!out.empty()) out += ' ';
    out += *word;
  }
  return out;
}

}  // namespace

std::optional<Participation> ReadParticipation(const std::string& path) {
  const auto fail = [&](long line, const std::string& what) -> std::optional<Participation> {
    ReportError(path, line, what + std::string(kWrittenBy));
    return std::nullopt;
  };
  LineReader reader;
  if (!reader.Open(path)) return fail(0, "the modal participation file cannot be opened");
  Participation data;
  std::string_view line;
  bool header = false;
  bool total = false;
  while (reader.Next(line) == LineReader::Status::Line) {
    const std::string words = Normalised(line);
    if (words.empty()) continue;
    const long at = reader.LineNumber();
    if (!header) {
      if (words != kHeader) return fail(at, "the header must be \"" + std::string(kHeader) + "\"");
      header = true;
      continue;
    }
    if (total) return fail(at, "nothing may follow the total_mass line");
    TextScanner in(words);
    if (words.starts_with("total_mass")) {
      in.Word();
      const auto mass = in.Double();
      // The negated comparison rejects NaN as well as zero and negatives; infinity passes it and
      // needs the finiteness test.
      if (!mass || !in.AtEnd() || !(*mass > 0.0) || !std::isfinite(*mass))
        return fail(at, "total_mass must be followed by one positive number");
      data.totalMass = *mass;
      total = true;
      continue;
    }
    ModeParticipation mode;
    // The reads follow the column order of kHeader, and the short-circuit stops them at the first
    // failure, so later fields are not filled from misplaced text.
    bool ok = in.Read(mode.mode) && in.Read(mode.frequencyHz);
    for (double& g : mode.gamma) ok = ok && in.Read(g);
    for (double& m : mode.effectiveMass) ok = ok && in.Read(m);
    if (!ok || !in.AtEnd())
      return fail(at, "a mode line must be eight numbers: " + std::string(kHeader));
    // Numbers must run from 1 without gaps or repeats: after two modes only 3 is accepted. Hence
    // modes[i] holds mode i + 1.
    if (mode.mode != static_cast<int>(data.modes.size()) + 1)
      return fail(at, "mode " + std::to_string(mode.mode) + " where mode " +
                          std::to_string(data.modes.size() + 1) + " was expected");
    if (!(mode.frequencyHz > 0.0) || !std::isfinite(mode.frequencyHz))
      return fail(at, "the frequency of mode " + std::to_string(mode.mode) + " is not above zero");
    data.modes.push_back(mode);
  }
  // The missing header is tested first, so an empty file is reported for that and not for its lack
  // of modes.
  if (!header) return fail(reader.LineNumber(), "the file holds no header");
  if (data.modes.empty()) return fail(reader.LineNumber(), "the file holds no mode");
  if (!total) return fail(reader.LineNumber(), "the file ends without its total_mass line");
  return data;
}

}  // namespace tqs::life
