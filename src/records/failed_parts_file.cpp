// The failed-parts file: its lenient reader and its writer.
#include "records/failed_parts_file.h"

#include <optional>
#include <string>
#include <string_view>

#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "text/line_reader.h"
#include "text/strings.h"
#include "text/text_scanner.h"
#include "tqsolver/failed_part.h"
#include "tqsolver/failed_parts_file.h"

namespace {

// What a record keeps of a designator: its bound of 50 with the terminator.
constexpr std::size_t kRefdesKept = 49;

constexpr std::string_view kPartWord = "Part:";
constexpr std::string_view kModeWord = "SF:";

// A field that cannot be read counts as 0. Each such line is reported once, naming its first
// unreadable field.
class LineFields {
 public:
  LineFields(std::string_view line, const tqs::LineReader& reader)
      : scanner_(line), reader_(reader) {}

  std::optional<std::string_view> Word() { return scanner_.Word(); }

  int Int(std::string_view what) { return Checked(scanner_.Int(), what).value_or(0); }
  double Double(std::string_view what) { return Checked(scanner_.Double(), what).value_or(0.0); }

  ETQS_PartFailure Severity() {
    auto word = Checked(scanner_.Word(), "severity");
    if (!word) return ETQS_No_Failure;
    const std::string text(*word);
    if (!tqs::TextScanner(text).Int()) Complain("severity '" + text + "' is not a number");
    return static_cast<ETQS_PartFailure>(ZN_atoi(text.c_str()));
  }

  void Complain(const std::string& what) {
    if (complained_) return;
    complained_ = true;
    tqs::ReportWarning(reader_.Path(), reader_.LineNumber(), what + "; read as 0");
  }

 private:
  template <typename T>
  std::optional<T> Checked(std::optional<T> value, std::string_view what) {
    if (!value) Complain("missing or unreadable " + std::string(what));
    return value;
  }

  tqs::TextScanner scanner_;
  const tqs::LineReader& reader_;
  bool complained_ = false;
};

}  // namespace

namespace tqs {

bool IsFailedPartsFileName(std::string_view name) { return name == files::kFailedParts; }

bool ReadFailedPartsFile(const std::string& path, ZNS_List& parts) {
  LineReader reader;
  if (!reader.Open(path)) {
    // A file that is there but cannot be opened is not a run without failures.
    if (!reader.Missing()) {
      ReportError(path, 0,
                  "cannot open the failed-parts file: " + reader.Failure() +
                      "; the verdicts it holds are not known");
    }
    return false;
  }
  ZNS_List read;

  TQS_FailedPart* current = nullptr;
  std::string_view line;
  while (reader.Next(line) == LineReader::Status::Line) {
    LineFields fields(line, reader);
    auto first = fields.Word();
    if (!first) continue;

    if (*first == kModeWord) {
      if (current == nullptr) {
        ReportWarning(reader.Path(), reader.LineNumber(),
                      "\"SF:\" line without a part line before it; dropped");
        continue;
      }
      const int sfid = fields.Int("mode number");
      const double frequency = fields.Double("frequency");
      const ETQS_PartFailure severity = fields.Severity();
      auto* sf = new TQS_FailedPartSF(sfid, severity);
      sf->SetSFrequency(frequency);
      current->AddSFPart(sf);
      continue;
    }

    std::optional<std::string_view> refdes = first;
    if (*first == kPartWord) refdes = fields.Word();
    if (!refdes) {
      // Its per-mode lines must not be taken for those of the part before it.
      current = nullptr;
      ReportWarning(reader.Path(), reader.LineNumber(),
                    "\"Part:\" line without a reference designator; the part and its "
                    "\"SF:\" lines are dropped");
      continue;
    }
    if (refdes->size() > kRefdesKept) {
      ReportWarning(reader.Path(), reader.LineNumber(),
                    "reference designator longer than 49 characters; shortened");
    }
    const ETQS_PartFailure severity = fields.Severity();
    current = new TQS_FailedPart(std::string(*refdes).c_str(), severity);
    read.insert(current);
  }
  // A file read only in part would give some verdicts for all of them.
  if (reader.Failed()) {
    ReportError(path, reader.LineNumber(),
                "cannot read the failed-parts file to its end: " + reader.Failure() +
                    "; the verdicts it holds are not known");
    read.clearAndDestroy();
    return false;
  }
  for (ZNS_Obj* o : read) parts.insert(o);
  return true;
}

void WritePartLine(std::ostream& out, std::string_view refdes, int severity) {
  out << kPartWord << ' ' << refdes << ' ' << severity << '\n';
}

bool WriteFailedPartsFile(const std::string& path, const ZNS_List& parts) {
  AtomicOutputFile out;
  if (ZN_OpenFile(path.c_str(), EZN_Write, out) != EZN_File_OK) return false;
  for (const ZNS_Obj* o : parts) out << *static_cast<const TQS_FailedPart*>(o) << '\n';
  if (out.Close()) return true;
  ReportCloseFailure(out.Path(), out.InPlace(), out.Failure());
  return false;
}

}  // namespace tqs

bool TQS_ReadFailedPartsFile(const std::string& path, ZNS_List& parts) {
  return tqs::ReadFailedPartsFile(path, parts);
}

bool TQS_WriteFailedPartsFile(const std::string& path, const ZNS_List& parts) {
  return tqs::WriteFailedPartsFile(path, parts);
}
