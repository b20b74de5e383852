// The bounding-box readers: one component per part line, then each part's flag from the
// simplified file.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "geometry/component.h"
#include "input/part_line_check.h"
#include "input/pre_read.h"
#include "platform/process_settings.h"
#include "platform/progress.h"
#include "text/diagnostics.h"
#include "text/line_reader.h"
#include "text/text_scanner.h"
#include "tqsolver/analysis_config.h"

namespace {

// The flag word of a simplified line: the tenth word, "1" or "0"; anything else leaves the part
// ungraded by the stress analysis.
int SimplifiedFlag(tqs::TextScanner& in) {
  if (!in.SkipWords(8)) return -1;
  const auto word = in.Word();
  if (word == "1") return 1;
  if (word == "0") return 0;
  return -1;
}

// The designator and the two part numbers fit 49 characters; a longer word is cut to fit, and
// a cut designator may no longer be the one the host asks for.
void ReportOverlongWords(const tqs::LineReader& reader, std::string_view line) {
  static constexpr const char* kNames[] = {"reference designator", "FPartNum", "VPartNum"};
  tqs::TextScanner words(line);
  for (const char* name : kNames) {
    const auto word = words.Word();
    if (!word) return;
    if (word->size() >= TQS_Component::kFieldSize) {
      tqs::ReportWarning(reader.Path(), reader.LineNumber(),
                         std::string("the ") + name + " '" + std::string(*word) +
                             "' is longer than 49 characters; only its first 49 are kept");
    }
  }
}

// A file read only in part would leave parts out, or their flags unset, in silence.
ETQS_RetVal ReadFailure(const tqs::LineReader& reader, std::string_view what) {
  tqs::ReportError(reader.Path(), reader.LineNumber(),
                   "cannot read the " + std::string(what) + " to its end: " + reader.Failure() +
                       "; the run stops");
  return ETQS_BBox_Error;
}

}  // namespace

ETQS_RetVal TQS_PreRead::ReadBBoxData(ZNS_Ordered& components) {
  const double com = static_cast<double>(mConfig->get_COM());
  tqs::LineReader reader;
  if (!reader.Open(mPathProvider->GetBoundaryBoxFile(false))) {
    tqs::ReportError(mPathProvider->GetBoundaryBoxFile(false), 0,
                     "cannot open the bounding-box file: " + reader.Failure());
    return ETQS_BBox_Error;
  }

  tqs::PartLineCheck check(reader);
  long long parts = 0;
  std::string_view line;
  while (reader.Next(line) == tqs::LineReader::Status::Line) {
    if (line.empty() || tqs::IsComment(line)) continue;
    ReportOverlongWords(reader, line);
    auto component = std::make_unique<TQS_Component>();
    tqs::TextScanner in(line);
    // A short line still makes a part: its missing fields keep their initial values.
    TQS_Component::LineField stopped = TQS_Component::LineField::None;
    component->Read(in, &stopped);
    check.Check(line, *component, stopped, in.Rest());
    component->CalculateCOE(com);
    mPartLines[component.get()] = reader.LineNumber();
    components.insert(component.release());
    ++parts;
  }
  if (reader.Failed()) return ReadFailure(reader, "bounding-box file");
  tqs::ReportProgress(tqs::stage::kReadingParts, parts, parts);
  return ETQS_No_Error;
}

ETQS_RetVal TQS_PreRead::ReadSimplifiedBBoxData(ZNS_Ordered& components) {
  tqs::LineReader reader;
  if (!reader.Open(mPathProvider->GetBoundaryBoxFile(true))) {
    tqs::ReportError(mPathProvider->GetBoundaryBoxFile(true), 0,
                     "cannot open the simplified bounding-box file: " + reader.Failure());
    return ETQS_BBox_Error;
  }

  // Every part of a designator takes the flag, not only the first; the parts are found by name,
  // so that the file costs one lookup a line however many parts the board holds.
  std::unordered_map<std::string_view, std::vector<TQS_Component*>> partsByRefdes;
  for (unsigned i = 0; i < components.entries(); ++i) {
    auto* part = static_cast<TQS_Component*>(components[i]);
    if (part == nullptr) break;
    partsByRefdes[part->GetRefdes()].push_back(part);
  }

  std::string_view line;
  while (reader.Next(line) == tqs::LineReader::Status::Line) {
    if (line.empty() || tqs::IsComment(line) || line.starts_with("board")) continue;
    tqs::TextScanner in(line);
    const auto refdes = in.Word();
    if (!refdes) {
      tqs::ReportWarning(reader.Path(), reader.LineNumber(),
                         "the line holds no reference designator; line skipped");
      continue;
    }
    const int flag = SimplifiedFlag(in);
    const auto named = partsByRefdes.find(*refdes);
    if (named == partsByRefdes.end()) continue;
    for (TQS_Component* part : named->second) part->SetITHS(flag);
  }
  if (reader.Failed()) return ReadFailure(reader, "simplified bounding-box file");
  return ETQS_No_Error;
}
