// The failed-parts file of a run: reading an earlier run's verdicts, writing this run's.
#include <optional>
#include <string>
#include <string_view>

#include "platform/process_settings.h"
#include "solver/run.h"
#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "text/line_reader.h"
#include "text/strings.h"
#include "text/text_scanner.h"
#include "tqsolver/failed_part.h"

namespace {

// What a record keeps of a designator: its bound of 50 with the terminator.
constexpr std::size_t kRefdesKept = 49;

// The file is read leniently, so that a hand-edited file still yields what it can: a field that
// cannot be read counts as 0. Each such line is reported once, naming its first unreadable field.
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

void Run::ReadFailedPartsFile() {
  const std::string dir = mSettings->GetFEADirPath();
  const std::string name(tqs::files::kFailedParts);
  std::string found(tqs::JoinPath(dir, name).size() + 1, '\0');
  if (ZNSearchFile(name.c_str(), dir.c_str(), found.data(), static_cast<int>(found.size())) != 0) {
    return;
  }
  tqs::LineReader reader;
  if (!reader.Open(found.c_str())) return;

  TQS_FailedPart* current = nullptr;
  std::string_view line;
  while (reader.Next(line) == tqs::LineReader::Status::Line) {
    LineFields fields(line, reader);
    auto first = fields.Word();
    if (!first) continue;

    if (*first == "SF:") {
      if (current == nullptr) {
        tqs::ReportWarning(reader.Path(), reader.LineNumber(),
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
    if (*first == "Part:") refdes = fields.Word();
    if (!refdes) {
      // Its per-mode lines must not be taken for those of the part before it.
      current = nullptr;
      tqs::ReportWarning(reader.Path(), reader.LineNumber(),
                         "\"Part:\" line without a reference designator; the part and its "
                         "\"SF:\" lines are dropped");
      continue;
    }
    if (refdes->size() > kRefdesKept) {
      tqs::ReportWarning(reader.Path(), reader.LineNumber(),
                         "reference designator longer than 49 characters; shortened");
    }
    const ETQS_PartFailure severity = fields.Severity();
    current = new TQS_FailedPart(std::string(*refdes).c_str(), severity);
    mFailedParts.insert(current);
  }
}

void Run::WriteFailedPartsFile() {
  tqs::AtomicOutputFile out;
  if (ZN_OpenFile(mSettings->GetFailedPartsFilePath(), EZN_Write, out) != EZN_File_OK) return;
  for (const ZNS_Obj* o : mFailedParts) out << *static_cast<const TQS_FailedPart*>(o) << '\n';
  ZN_CloseFile(out);
}

void Run::SetFrequenciesToFailedParts() {
  double frequencies[TQS_MaxModes];
  mFrequency.get_SFrequencies(frequencies);
  for (ZNS_Obj* o : mFailedParts) static_cast<TQS_FailedPart*>(o)->SetFrequencies(frequencies);
}

}  // namespace tqs
