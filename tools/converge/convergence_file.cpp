// mesh_convergence.json: written and read with one schema, and the table of the same outcome.
#include "converge/convergence_file.h"

#include <cstddef>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "text/atomic_output_file.h"
#include "verdicts/deciding_figures.h"
#include "verdicts/part_status.h"
#include "verdicts/printable_text.h"
#include "verdicts/text_columns.h"
#include "verdicts/verdicts.h"

namespace tqs::converge {

namespace {

using Json = nlohmann::ordered_json;

// The six keys are the ones FigureFrom asks for, so a key renamed on one side only makes
// ParseConvergenceJson reject the whole document. Json is the ordered variant, so they are written
// in this order.
Json FigureJson(const TQS_ModeFigure& m) {
  return {{"sfid", m.sfid},   {"figure", m.figure},     {"band", m.band},
          {"limit", m.limit}, {"distance", m.distance}, {"node", m.node}};
}

// The inverse of FigureJson. A missing key or a value that is not a number throws here and is
// caught in ParseConvergenceJson.
TQS_ModeFigure FigureFrom(const Json& j) {
  TQS_ModeFigure m;
  m.sfid = j.at("sfid").get<int>();
  m.figure = j.at("figure").get<double>();
  m.band = j.at("band").get<int>();
  m.limit = j.at("limit").get<double>();
  m.distance = j.at("distance").get<double>();
  m.node = j.at("node").get<int>();
  return m;
}

// The candidates StatusFrom tries. A status absent from this list can still be written by
// SideJson, but its word is not recognised on reading.
constexpr ETQS_PartStatus kStatuses[] = {
    ETQS_Part_Failed,      ETQS_Part_Passed,   ETQS_Part_Below_Height_Limit,
    ETQS_Part_Grading_Off, ETQS_Part_No_Nodes, ETQS_Part_Too_Few_Vertices};

// "failed", "passed", or the reason a part was not examined.
std::string StatusWord(ETQS_PartStatus status) {
  // An empty reason key means the status goes by its own word from StatusKey.
  const std::string_view reason = cli::StatusReasonKey(status);
  return std::string(reason.empty() ? cli::StatusKey(status) : reason);
}

// Finds the status by writing each candidate with StatusWord and comparing, so both directions
// share one vocabulary and no second table of words has to be kept in step.
ETQS_PartStatus StatusFrom(const std::string& word) {
  for (const ETQS_PartStatus s : kStatuses) {
    if (StatusWord(s) == word) return s;
  }
  // Ends the reading of the whole document: ParseConvergenceJson catches it and returns empty.
  throw std::runtime_error("unknown status " + word);
}

// The part's deciding and nearest figures and every mode's.
Json SideJson(const PartSide& side) {
  Json j = {{"status", StatusWord(side.status)}, {"severity", side.severity}};
  const TQS_PartFigures& f = side.figures;
  // `deciding` and `nearest` are indices into `modes`, negative for none. The file holds the
  // figure itself instead of the index, or null for none; SideFrom finds the index again by its
  // sfid.
  j["deciding"] =
      f.deciding >= 0 ? FigureJson(f.modes[static_cast<std::size_t>(f.deciding)]) : Json();
  j["nearest"] = f.nearest >= 0 ? FigureJson(f.modes[static_cast<std::size_t>(f.nearest)]) : Json();
  // Worked out from the figures at writing time; SideFrom does not read it back.
  j["close_to_band"] = cli::CloseToBand(f);
  Json modes = Json::array();
  for (const TQS_ModeFigure& m : f.modes) modes.push_back(FigureJson(m));
  j["modes"] = std::move(modes);
  return j;
}

// The side's object does not hold the refdes, so the caller passes in the part's. The modes must
// be read before the deciding and nearest indices, which point into them.
PartSide SideFrom(const Json& j, const std::string& refdes) {
  PartSide side;
  side.status = StatusFrom(j.at("status").get<std::string>());
  side.severity = j.at("severity").get<int>();
  side.figures.refdes = refdes;
  for (const Json& m : j.at("modes")) side.figures.modes.push_back(FigureFrom(m));
  // Both chosen again by the one rule, which the file's own entries followed.
  side.figures.deciding = side.figures.nearest = -1;
  // Without modes both entries are null and asking them for "sfid" would throw, so the indices
  // stay -1. With modes, both entries must be objects that hold an sfid.
  if (!side.figures.modes.empty()) {
    const int deciding = j.at("deciding").at("sfid").get<int>();
    const int nearest = j.at("nearest").at("sfid").get<int>();
    // Turns each sfid back into an index: with modes of sfid 7, 8 and 9, a deciding sfid of 8
    // gives index 1. An sfid found in none of the modes leaves -1, and of two equal ones the later
    // wins.
    for (std::size_t i = 0; i < side.figures.modes.size(); ++i) {
      if (side.figures.modes[i].sfid == deciding) side.figures.deciding = static_cast<int>(i);
      if (side.figures.modes[i].sfid == nearest) side.figures.nearest = static_cast<int>(i);
    }
  }
  return side;
}

// The severity is shown only for a status that counts as judged; otherwise the status name takes
// its place, so an unexamined part does not appear with a severity.
std::string Verdict(const PartSide& side) {
  return cli::IsJudged(side.status) ? cli::SeverityName(side.severity)
                                    : std::string(cli::StatusName(side.status));
}

// The deciding figure, its mode's sfid and its distance in one cell. `analysis` is passed along
// because FigureText formats the figure according to it.
std::string FigureCell(ETQS_TMA analysis, const PartSide& side) {
  const TQS_PartFigures& f = side.figures;
  // A part without a deciding figure gets an empty cell; the index must not be used below when it
  // is negative.
  if (f.deciding < 0) return {};
  const TQS_ModeFigure& d = f.modes[static_cast<std::size_t>(f.deciding)];
  return cli::FigureText(analysis, d.figure) + " mode " + std::to_string(d.sfid) + " " +
         cli::DistanceText(d.distance);
}

std::string Percent(double share) { return cli::DistanceText(share); }

}  // namespace

std::string ConvergenceJson(const Convergence& c) {
  Json modes = Json::array();
  for (const ModeComparison& m : c.modes) {
    // ParseConvergenceJson reads these six keys back into a ModeComparison by position, so a new
    // member needs a change in both places.
    modes.push_back({{"coarse_mode", m.coarseMode},
                     {"coarse_frequency", m.coarseFrequency},
                     {"fine_mode", m.fineMode},
                     {"fine_frequency", m.fineFrequency},
                     {"change", m.change},
                     {"mac", m.mac}});
  }
  Json parts = Json::array();
  for (const PartComparison& p : c.parts) {
    parts.push_back({{"refdes", p.refdes},
                     {"coarse", SideJson(p.coarse)},
                     {"fine", SideJson(p.fine)},
                     {"verdict_changes", p.verdictChanges},
                     {"close_to_band", p.closeToBand},
                     {"mesh_sensitive", p.meshSensitive}});
  }
  Json document = {{"dir", c.dir},
                   {"fine_dir", c.fineDir},
                   {"factor", c.factor},
                   {"analysis", cli::AnalysisName(c.analysis)}};
  // Left out altogether when there are no settings; the reader takes a missing "method" as an
  // empty list.
  if (!c.methods.empty()) {
    Json methods = Json::object();
    // The settings become keys, kept in their order. A setting listed twice keeps its first place
    // and its last value.
    for (const auto& [setting, value] : c.methods) methods[setting] = value;
    document["method"] = std::move(methods);
  }
  document["limits"] = c.limits;
  // Comes from the constant, not from `c`, and is not read back; it tells a reader of the file
  // which closeness the flags refer to.
  document["close_within"] = TQS_kCloseToBand;
  document["nodes"] = {
      {"coarse", c.coarseNodes}, {"fine", c.fineNodes}, {"compared", c.comparedNodes}};
  document["modes"] = std::move(modes);
  document["parts"] = std::move(parts);
  // The -1 puts the document on one line. Bytes that are not valid UTF-8, possible in a directory
  // name, become the replacement character; the default handler would throw instead.
  return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// All or nothing: any exception on the way discards what was read so far. Keys that are not asked
// for are ignored.
std::optional<Convergence> ParseConvergenceJson(const std::string& text) {
  try {
    const Json j = Json::parse(text);
    Convergence c;
    c.dir = j.at("dir").get<std::string>();
    c.fineDir = j.at("fine_dir").get<std::string>();
    c.factor = j.at("factor").get<double>();
    // Only the exact word "transition" selects that analysis; every other string is read as
    // stress.
    c.analysis =
        j.at("analysis").get<std::string>() == "transition" ? ETQS_TMA_Transition : ETQS_TMA_Stress;
    if (j.contains("method")) {
      for (const auto& [setting, value] : j["method"].items())
        c.methods.emplace_back(setting, value.get<std::string>());
    }
    c.limits = j.at("limits").get<std::vector<double>>();
    c.coarseNodes = j.at("nodes").at("coarse").get<long>();
    c.fineNodes = j.at("nodes").at("fine").get<long>();
    c.comparedNodes = j.at("nodes").at("compared").get<long>();
    for (const Json& m : j.at("modes")) {
      // Filled by position, so the order here must follow the order of ModeComparison's members.
      c.modes.push_back({m.at("coarse_mode").get<int>(), m.at("coarse_frequency").get<double>(),
                         m.at("fine_mode").get<int>(), m.at("fine_frequency").get<double>(),
                         m.at("change").get<double>(), m.at("mac").get<double>()});
    }
    for (const Json& p : j.at("parts")) {
      PartComparison part;
      part.refdes = p.at("refdes").get<std::string>();
      part.coarse = SideFrom(p.at("coarse"), part.refdes);
      part.fine = SideFrom(p.at("fine"), part.refdes);
      // The three flags are taken as stored, not derived again from the two sides.
      part.verdictChanges = p.at("verdict_changes").get<bool>();
      part.closeToBand = p.at("close_to_band").get<bool>();
      part.meshSensitive = p.at("mesh_sensitive").get<bool>();
      c.parts.push_back(std::move(part));
    }
    return c;
  } catch (const std::exception&) {
    // Covers both the JSON library's exceptions and the unknown status thrown by StatusFrom.
    return std::nullopt;
  }
}

bool WriteConvergenceFile(const std::string& path, const Convergence& c) {
  AtomicOutputFile out;
  // Replace mode goes with the promise in the header that an existing file gives way only to a
  // complete new one.
  if (!out.Open(path, AtomicOutputFile::Mode::Replace)) return false;
  out << ConvergenceJson(c) << '\n';
  // The outcome is known only once the file is closed, so this result is the one to return.
  return out.Close();
}

std::optional<Convergence> ReadConvergenceFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  // An empty file leaves `text` empty, which does not parse as JSON, so it ends as an empty result
  // like any other unreadable document.
  text << in.rdbuf();
  return ParseConvergenceJson(text.str());
}

void WriteConvergenceTable(std::ostream& out, const Convergence& c) {
  out << "Mesh convergence of " << c.dir << " (" << c.coarseNodes << " nodes) against " << c.fineDir
      << " (" << c.fineNodes << " nodes), element sizes divided by " << cli::NumberText(c.factor)
      << ", " << cli::AnalysisName(c.analysis) << " analysis\n";
  if (!c.methods.empty()) {
    out << "Method:";
    for (const auto& [setting, value] : c.methods) out << ' ' << setting << ' ' << value;
    out << '\n';
  }
  out << "\nModes paired by the MAC of their shapes at the " << c.comparedNodes
      << " top face nodes of " << c.dir << ":\n\n";
  std::vector<std::vector<std::string>> modes{
      {"Mode", "Frequency (Hz)", "Fine mode", "Fine frequency (Hz)", "Change", "MAC"}};
  for (const ModeComparison& m : c.modes) {
    // Fine modes count from 1 here; zero or less marks a coarse mode without a partner, whose row
    // shows "none" and blanks instead of meaningless numbers.
    const bool paired = m.fineMode > 0;
    // A stream of its own keeps the fixed notation and four decimals, such as 0.9877 for 0.98767,
    // from changing how `out` prints afterwards.
    std::ostringstream mac;
    mac.precision(4);
    mac << std::fixed << m.mac;
    modes.push_back({std::to_string(m.coarseMode), cli::NumberText(m.coarseFrequency),
                     paired ? std::to_string(m.fineMode) : "none",
                     paired ? cli::NumberText(m.fineFrequency) : "",
                     paired ? Percent(m.change) : "", paired ? mac.str() : ""});
  }
  using cli::Align;
  cli::WriteColumns(
      out, modes,
      {Align::Right, Align::Right, Align::Right, Align::Right, Align::Right, Align::Right});

  std::size_t sensitive = 0;
  // Counts the stored flag, whereas the last column below is worded from verdictChanges and
  // closeToBand.
  for (const PartComparison& p : c.parts) sensitive += p.meshSensitive ? 1 : 0;
  out << "\n"
      << sensitive << " of " << c.parts.size()
      << " parts mesh-sensitive (the verdict changes, or a figure lies within "
      << cli::NumberText(TQS_kCloseToBand * 100) << " % of a band on either mesh):\n\n";
  std::vector<std::vector<std::string>> parts{{"Refdes", "Verdict", "Deciding figure",
                                               "Fine verdict", "Fine deciding figure",
                                               "Mesh-sensitive"}};
  for (const PartComparison& p : c.parts) {
    std::string why;
    // A changed verdict outranks closeness when both hold, so the cell gives one reason. With
    // neither, it stays empty.
    if (p.verdictChanges)
      why = "yes: the verdict changes";
    else if (p.closeToBand)
      why = "yes: close to a band";
    parts.push_back({cli::PrintableText(p.refdes), Verdict(p.coarse),
                     FigureCell(c.analysis, p.coarse), Verdict(p.fine),
                     FigureCell(c.analysis, p.fine), std::move(why)});
  }
  cli::WriteColumns(out, parts,
                    {Align::Left, Align::Left, Align::Left, Align::Left, Align::Left, Align::Left});
}

}  // namespace tqs::converge
