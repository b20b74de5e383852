// life_results.txt: the results of the last life calculation, one record a line, its first word
// saying what it holds, so that the report (and a host) reads back exactly what was computed.
// Numbers are written shortest round-trip, so reading them back gives the same doubles.
#include <charconv>
#include <cmath>

#include "text/analysis_files.h"
#include "text/atomic_output_file.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "text/line_reader.h"
#include "text/text_scanner.h"
#include "tqsolver/life.h"

namespace tqs {

namespace {

// Saves a LifeResults as keyed text lines and rebuilds it from them. The writer and the reader
// must agree on the keys and the field order, since fields carry no names. Axis lines belong to
// the part line before them, so their order matters. The first line identifies the format and the
// end line shows that the file is complete; the reader returns nothing unless both are there and
// the lines between them read.
constexpr std::string_view kFirstLine = "tqs life results 1";

// Infinity is spelled out here so that the text matches what ReadNum looks for; an undamaged part
// has an infinite life and margin. The buffer is ample, as the shortest form of a double takes at
// most 24 characters.
std::string Num(double value) {
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

// A number as Num writes it.
bool ReadNum(TextScanner& in, double& value) {
  const auto word = in.Word();
  if (!word) return false;
  if (*word == "inf" || *word == "-inf") {
    value = *word == "inf" ? INFINITY : -INFINITY;
    return true;
  }
  const auto parsed = ParseWholeDouble(*word);
  if (!parsed) return false;
  value = *parsed;
  return true;
}

// Accepts exactly one lower-case letter, so "xy" or "X" makes the record unreadable.
bool ReadAxis(TextScanner& in, char& axis) {
  const auto word = in.Word();
  if (!word || word->size() != 1 || std::string_view("xyz").find((*word)[0]) == std::string::npos)
    return false;
  axis = (*word)[0];
  return true;
}

}  // namespace

std::string LifeResultsFileName() { return std::string(files::kLifeResults); }

bool WriteLifeResultsFile(const std::string& path, const LifeResults& r) {
  AtomicOutputFile out;
  if (ZN_OpenFile(path.c_str(), EZN_Write, out) != EZN_File_OK) return false;
  out << kFirstLine << '\n';
  out << "profile " << r.profile << '\n';
  out << "profile_grms " << Num(r.profileGrms) << '\n';
  for (const auto& [f, w] : r.profilePoints)
    out << "profile_point " << Num(f) << ' ' << Num(w) << '\n';
  out << "units " << r.units << '\n';
  out << "thickness_mm " << Num(r.thicknessMm) << '\n';
  for (const auto& e : r.exposures) out << "exposure " << e.axis << ' ' << Num(e.seconds) << '\n';
  for (const auto& m : r.modes)
    out << "mode " << m.mode << ' ' << Num(m.frequencyHz) << ' ' << Num(m.zeta) << '\n';
  // The text runs to the end of its line, so a warning, like the profile and the units, must not
  // contain a line break.
  for (const auto& w : r.warnings) out << "warning " << w << '\n';
  out << "worst " << r.worstPart << ' ' << r.worstAxis << '\n';
  for (const auto& p : r.parts) {
    // The dash holds the place of a missing class; an empty word would shift the later fields by
    // one. The refdes is read back as a single word and so must not contain blanks.
    out << "part " << p.refdes << ' ' << (p.packageClass.empty() ? "-" : p.packageClass) << ' '
        << Num(p.steinbergC) << ' ' << Num(p.boardEdgeMm) << ' ' << Num(p.lengthMm) << ' '
        << p.nodes << ' ' << (p.nearestNodes ? 1 : 0) << ' ' << Num(p.z3SigmaMm) << ' '
        << Num(p.zAllowMm) << ' ' << Num(p.cyclesToFailure) << ' ' << Num(p.damage) << ' '
        << Num(p.lifeHours) << ' ' << Num(p.margin) << '\n';
    for (const auto& a : p.axes)
      out << "axis " << a.axis << ' ' << Num(a.seconds) << ' ' << Num(a.sigmaMm) << ' '
          << Num(a.upCrossingHz) << ' ' << Num(a.strainRms) << ' ' << Num(a.damage) << '\n';
  }
  for (const auto& s : r.worstSpectrum)
    out << "spectrum " << Num(s.frequencyHz) << ' ' << Num(s.inputG2PerHz) << ' '
        << Num(s.responseMm2PerHz) << ' ' << Num(s.transmissibility) << '\n';
  out << "end\n";
  // The outcome is decided here and not at the single writes, so a failure to complete the file is
  // reported once, with its path.
  if (out.Close()) return true;
  ReportCloseFailure(out.Path(), out.InPlace(), out.Failure());
  return false;
}

std::optional<LifeResults> ReadLifeResultsFile(const std::string& path) {
  LineReader reader;
  LifeResults r;
  std::string_view line;
  bool first = true;
  bool ended = false;
  const auto fail = [&](long at, std::string what) -> std::optional<LifeResults> {
    ReportError(path, at, what + "; tqs life writes this file anew");
    return std::nullopt;
  };
  if (!reader.Open(path)) {
    // A missing file means that no life has been calculated yet, so it gives nothing without a
    // report; a file that exists but does not open is an error.
    if (reader.Missing()) return std::nullopt;
    return fail(0, "cannot open the life results: " + reader.Failure());
  }
  while (reader.Next(line) == LineReader::Status::Line) {
    const long at = reader.LineNumber();
    if (first) {
      if (line != kFirstLine) return fail(at, "not a life results file");
      first = false;
      continue;
    }
    TextScanner in(line);
    const auto key = in.Word();
    if (!key) continue;
    const auto rest = [&] {
      std::string_view text = in.Rest();
      // Removes just the separator after the key, so further leading blanks of the stored text
      // survive.
      if (!text.empty() && text.front() == ' ') text.remove_prefix(1);
      return std::string(text);
    };
    bool ok = true;
    if (*key == "profile") {
      r.profile = rest();
    } else if (*key == "profile_grms") {
      ok = ReadNum(in, r.profileGrms);
    } else if (*key == "profile_point") {
      double f = 0, w = 0;
      ok = ReadNum(in, f) && ReadNum(in, w);
      r.profilePoints.push_back({f, w});
    } else if (*key == "units") {
      r.units = rest();
    } else if (*key == "thickness_mm") {
      ok = ReadNum(in, r.thicknessMm);
    } else if (*key == "exposure") {
      LifeExposure e;
      ok = ReadAxis(in, e.axis) && ReadNum(in, e.seconds);
      r.exposures.push_back(e);
    } else if (*key == "mode") {
      LifeMode m;
      ok = in.Read(m.mode) && ReadNum(in, m.frequencyHz) && ReadNum(in, m.zeta);
      r.modes.push_back(m);
    } else if (*key == "warning") {
      r.warnings.push_back(rest());
    } else if (*key == "worst") {
      const auto refdes = in.Word();
      ok = refdes && ReadAxis(in, r.worstAxis);
      if (ok) r.worstPart = std::string(*refdes);
    } else if (*key == "part") {
      LifePart p;
      const auto refdes = in.Word();
      const auto packageClass = in.Word();
      double nearest = 0;
      // The reads run left to right and stop at the first failure, so their order must mirror the
      // part line in WriteLifeResultsFile.
      ok = refdes && packageClass && ReadNum(in, p.steinbergC) && ReadNum(in, p.boardEdgeMm) &&
           ReadNum(in, p.lengthMm) && in.Read(p.nodes) && ReadNum(in, nearest) &&
           ReadNum(in, p.z3SigmaMm) && ReadNum(in, p.zAllowMm) && ReadNum(in, p.cyclesToFailure) &&
           ReadNum(in, p.damage) && ReadNum(in, p.lifeHours) && ReadNum(in, p.margin);
      if (ok) {
        p.refdes = std::string(*refdes);
        p.packageClass = *packageClass == "-" ? "" : std::string(*packageClass);
        p.nearestNodes = nearest != 0;
        r.parts.push_back(std::move(p));
      }
    } else if (*key == "axis") {
      LifeAxisResult a;
      // An axis line ahead of any part has no owner and is refused, which also keeps back() off an
      // empty list.
      ok = !r.parts.empty() && ReadAxis(in, a.axis) && ReadNum(in, a.seconds) &&
           ReadNum(in, a.sigmaMm) && ReadNum(in, a.upCrossingHz) && ReadNum(in, a.strainRms) &&
           ReadNum(in, a.damage);
      if (ok) r.parts.back().axes.push_back(a);
    } else if (*key == "spectrum") {
      LifeSpectrumPoint s;
      ok = ReadNum(in, s.frequencyHz) && ReadNum(in, s.inputG2PerHz) &&
           ReadNum(in, s.responseMm2PerHz) && ReadNum(in, s.transmissibility);
      r.worstSpectrum.push_back(s);
    } else if (*key == "end") {
      ended = true;
    } else {
      // An unknown key is an error and not skipped, so adding a record kind to the writer needs a
      // matching branch here.
      ok = false;
    }
    if (!ok) return fail(at, "the line does not read as a life result");
  }
  // The loop also stops on a read failure, which must be told apart from the end of the file to
  // report the real cause.
  if (reader.Failed()) {
    return fail(reader.LineNumber(),
                "cannot read the life results to their end: " + reader.Failure());
  }
  // The first flag catches an empty file, and the missing end line one that was cut short, even
  // where the cut falls between two records.
  if (first || !ended) return fail(reader.LineNumber(), "the file ends before its end line");
  return r;
}

}  // namespace tqs
