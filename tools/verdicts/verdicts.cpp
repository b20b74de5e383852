// Copying a solver's verdict records into plain values, and ranking them.
#include "verdicts/verdicts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <sstream>

#include "tqsolver/failed_part.h"
#include "tqsolver/frequency.h"
#include "verdicts/deciding_figures.h"

namespace tqs::cli {

namespace {

ModeVerdict ReadMode(const TQS_FailedPartSF& sf) {
  // Severity is kept as a plain int, so a value outside the known enumerators survives for
  // SeverityName to show as a number.
  return {sf.GetSFID(), sf.GetSFrequency(), static_cast<int>(sf.GetSevirity())};
}

PartVerdict ReadPart(TQS_FailedPart& part) {
  PartVerdict verdict;
  // GetRefdes writes up to 50 characters; the spare bytes keep the terminator in place.
  char refdes[52] = {};
  part.GetRefdes(refdes);
  verdict.refdes = refdes;
  verdict.severity = static_cast<int>(part.GetSevirity());
  ZNS_List details;
  part.GetDetails(details);
  // The cast is unchecked: the details list must hold nothing but TQS_FailedPartSF objects.
  for (const ZNS_Obj* o : details)
    verdict.modes.push_back(ReadMode(*static_cast<const TQS_FailedPartSF*>(o)));
  return verdict;
}

// A part without a failing mode, or with frequencies that are not numbers, sorts after every
// part with a known frequency; NaN must not reach the comparison, which would then be no order.
double LowestFrequency(const PartVerdict& part) {
  // Starting at infinity gives parts without a usable frequency their place at the end: modes at
  // 120, NaN and 80 yield 80, while no modes or only NaN yield infinity.
  double lowest = std::numeric_limits<double>::infinity();
  for (const ModeVerdict& m : part.modes) {
    if (!std::isnan(m.frequency)) lowest = std::min(lowest, m.frequency);
  }
  return lowest;
}

}  // namespace

std::vector<PartVerdict> ReadParts(const ZNS_List& records) {
  std::vector<PartVerdict> parts;
  parts.reserve(records.entries());
  // Also an unchecked cast, so the caller must pass a list of TQS_FailedPart records. List order
  // is kept here; ranking is a separate step.
  for (ZNS_Obj* o : records) parts.push_back(ReadPart(*static_cast<TQS_FailedPart*>(o)));
  return parts;
}

FrequencyTable ReadFrequencies(const TQS_Frequency& table) {
  FrequencyTable t;
  t.numSF = table.get_NumSF();
  // The getters receive only a pointer and no length, so they must write at most TQS_MaxModes
  // values.
  table.get_SFrequencies(t.sf.data());
  table.get_SFNFactor(t.factor.data());
  // Runs over the full array size rather than numSF, so entries past the count are copied too.
  for (int i = 0; i < TQS_MaxModes; ++i) {
    const auto k = static_cast<std::size_t>(i);
    t.scaleFactor[k] = table.get_ScaleFactor(i);
    t.nof[k] = table.get_NOF(i);
    t.nofid[k] = table.get_NOFID(i);
  }
  return t;
}

std::vector<std::size_t> RankOrder(const std::vector<PartVerdict>& parts) {
  std::vector<double> lowest;
  lowest.reserve(parts.size());
  // Computed once per part so that the comparison need not rescan the modes. The vector is indexed
  // by position in the input, which is what the sort moves around.
  for (const PartVerdict& p : parts) lowest.push_back(LowestFrequency(p));
  std::vector<std::size_t> order(parts.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const PartVerdict& pa = parts[a];
    const PartVerdict& pb = parts[b];
    if (pa.severity != pb.severity) return pa.severity > pb.severity;
    if (pa.modes.size() != pb.modes.size()) return pa.modes.size() > pb.modes.size();
    // With severity and mode count equal, a part at 80 goes before one at 95. Two infinities
    // compare equal and fall through to the designator.
    if (lowest[a] != lowest[b]) return lowest[a] < lowest[b];
    return pa.refdes < pb.refdes;
  });
  return order;
}

std::vector<PartVerdict> Ranked(std::vector<PartVerdict> parts) {
  std::vector<PartVerdict> ranked;
  ranked.reserve(parts.size());
  // RankOrder finishes before the first move, so it never compares moved-from parts, and each
  // index occurs once, so no part is moved twice.
  for (const std::size_t i : RankOrder(parts)) ranked.push_back(std::move(parts[i]));
  return ranked;
}

std::string NumberText(double value) {
  // A fresh stream per call keeps formatting flags set elsewhere out of the result; 1234567
  // becomes "1.23457e+06".
  std::ostringstream text;
  text << value;
  return text.str();
}

std::string SeverityName(int severity) {
  switch (severity) {
    case ETQS_No_Failure:
      return "none";
    case ETQS_LS_Failure:
      return "low";
    case ETQS_HS_Failure:
      return "medium";
    case ETQS_Failure:
      return "high";
    default:
      return std::to_string(severity);
  }
}

void PrintVerdicts(std::ostream& out, const Verdicts& verdicts, OutputFormat format,
                   bool everyPart) {
  switch (format) {
    case OutputFormat::Json:
      // JSON gets the parts in list order; the other two formats rank a copy, which leaves the
      // caller's verdicts unchanged.
      WriteJson(out, verdicts, everyPart);
      break;
    case OutputFormat::Csv:
      WriteCsv(out, Ranked(verdicts.parts));
      break;
    case OutputFormat::Table:
      // Prints each setting followed by its value on one line, such as "Method: tilt_plane fit",
      // and nothing when the list is empty.
      if (!verdicts.methods.empty()) {
        out << "Method:";
        for (const auto& [setting, value] : verdicts.methods) out << ' ' << setting << ' ' << value;
        out << '\n';
      }
      WriteTable(out, Ranked(verdicts.parts));
      if (!everyPart) break;
      out << '\n';
      if (verdicts.statuses) {
        WriteStatusTable(out, *verdicts.statuses);
      } else {
        out << "Every part: unknown (" << verdicts.statusFile << ": " << verdicts.statusWhy
            << ")\n";
      }
      // Absent figures are left out without a word, whereas absent statuses print their reason
      // above.
      if (verdicts.figures) {
        out << '\n';
        WriteFigureTable(out, *verdicts.figures);
      }
      break;
  }
}

}  // namespace tqs::cli
