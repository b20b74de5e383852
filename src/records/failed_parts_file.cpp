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

// Both are compared with a whole word, so a blank must follow them in the file: "Part:U7 2" has
// the first word "Part:U7", which is taken as the designator itself.
constexpr std::string_view kPartWord = "Part:";
constexpr std::string_view kModeWord = "SF:";

// A field that cannot be read counts as 0. Each such line is reported once, naming its first
// unreadable field.
class LineFields {
 public:
  // The path is kept by reference, so it must outlive this object, which Take makes anew for each
  // line.
  LineFields(std::string_view line, const std::string& path, long number)
      : scanner_(line), path_(path), number_(number) {}

  std::optional<std::string_view> Word() { return scanner_.Word(); }

  // The scanner only moves forward here, so fields must be asked for in the order in which they
  // stand on the line.
  int Int(std::string_view what) { return Checked(scanner_.Int(), what).value_or(0); }
  double Double(std::string_view what) { return Checked(scanner_.Double(), what).value_or(0.0); }

  // Takes the field as a word first, so that the warning can quote it, and tests it with a scanner
  // of its own. The test asks only for a number at the start: "2x" passes without a warning,
  // "high" does not. A missing severity gives ETQS_No_Failure.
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
    tqs::ReportWarning(path_, number_, what + "; read as 0");
  }

 private:
  template <typename T>
  std::optional<T> Checked(std::optional<T> value, std::string_view what) {
    if (!value) Complain("missing or unreadable " + std::string(what));
    return value;
  }

  tqs::TextScanner scanner_;
  const std::string& path_;
  long number_;
  bool complained_ = false;
};

// The blocks of the format, one line at a time, whatever holds the lines.
class BlockReader {
 public:
  BlockReader(const std::string& path, ZNS_List& parts) : path_(path), parts_(parts) {}

  // Each line is handled by itself; only current_ carries over, tying "SF:" lines to the part line
  // before them. A blank line leaves it alone, so "SF:" lines after a blank one still join the
  // same part.
  void Take(std::string_view line, long number) {
    LineFields fields(line, path_, number);
    auto first = fields.Word();
    if (!first) return;

    if (*first == kModeWord) {
      if (current_ == nullptr) {
        tqs::ReportWarning(path_, number, "\"SF:\" line without a part line before it; dropped");
        return;
      }
      // The three reads are separate statements because they must follow the order of the line; as
      // arguments of a single call their order would be unspecified.
      const int sfid = fields.Int("mode number");
      const double frequency = fields.Double("frequency");
      const ETQS_PartFailure severity = fields.Severity();
      auto* sf = new TQS_FailedPartSF(sfid, severity);
      sf->SetSFrequency(frequency);
      current_->AddSFPart(sf);
      return;
    }

    std::optional<std::string_view> refdes = first;
    if (*first == kPartWord) refdes = fields.Word();
    if (!refdes) {
      // Its per-mode lines must not be taken for those of the part before it.
      current_ = nullptr;
      tqs::ReportWarning(path_, number,
                         "\"Part:\" line without a reference designator; the part and its "
                         "\"SF:\" lines are dropped");
      return;
    }
    // This only warns: a designator of 49 characters fits the bound of 50 with its terminator,
    // while one of 50 is cut when the record's constructor copies it.
    if (refdes->size() > kRefdesKept) {
      tqs::ReportWarning(path_, number,
                         "reference designator longer than 49 characters; shortened");
    }
    const ETQS_PartFailure severity = fields.Severity();
    // The designator is a view without a terminator, so it goes through a string to give the
    // constructor a C string. The list keeps the new part; current_ merely points at it, so the
    // part must stay alive while lines are being taken.
    current_ = new TQS_FailedPart(std::string(*refdes).c_str(), severity);
    parts_.insert(current_);
  }

 private:
  const std::string& path_;
  ZNS_List& parts_;
  TQS_FailedPart* current_ = nullptr;
};

}  // namespace

namespace tqs {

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
  // Records gather here first, so a failure halfway through the file leaves the caller's list
  // untouched.
  ZNS_List read;
  BlockReader blocks(path, read);
  std::string_view line;
  while (reader.Next(line) == LineReader::Status::Line) blocks.Take(line, reader.LineNumber());
  // A file read only in part would give some verdicts for all of them.
  if (reader.Failed()) {
    ReportError(path, reader.LineNumber(),
                "cannot read the failed-parts file to its end: " + reader.Failure() +
                    "; the verdicts it holds are not known");
    read.clearAndDestroy();
    return false;
  }
  // Only the pointers are handed over. The records now belong to the caller's list, so unlike the
  // failure path this one must not destroy them.
  for (ZNS_Obj* o : read) parts.insert(o);
  return true;
}

void ReadFailedPartsText(std::string_view text, const std::string& file, ZNS_List& parts) {
  // Records go straight into the caller's list, since text already in memory has no read failure
  // to undo.
  BlockReader blocks(file, parts);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    blocks.Take(line, 0);
    // For "a\nb" the first end is 1, so two characters go and "b" is left. The second search finds
    // no newline, so the last line is taken whole and the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
}

// The reader splits the line at blanks, so a designator must contain none to be read back whole.
void WritePartLine(std::ostream& out, std::string_view refdes, int severity) {
  out << kPartWord << ' ' << refdes << ' ' << severity << '\n';
}

bool WriteFailedPartsFile(const std::string& path, const ZNS_List& parts) {
  AtomicOutputFile out;
  if (ZN_OpenFile(path.c_str(), EZN_Write, out) != EZN_File_OK) return false;
  // The cast is unchecked, so the list must hold nothing but TQS_FailedPart records.
  for (const ZNS_Obj* o : parts) out << *static_cast<const TQS_FailedPart*>(o) << '\n';
  // The loop does not look at the stream's state; the result rests on what Close returns.
  if (out.Close()) return true;
  ReportCloseFailure(out.Path(), out.InPlace(), out.Failure());
  return false;
}

}  // namespace tqs

bool TQS_ReadFailedPartsFile(const std::string& path, ZNS_List& parts) {
  return tqs::ReadFailedPartsFile(path, parts);
}

void TQS_ReadFailedPartsText(std::string_view text, const std::string& file, ZNS_List& parts) {
  tqs::ReadFailedPartsText(text, file, parts);
}

bool TQS_WriteFailedPartsFile(const std::string& path, const ZNS_List& parts) {
  return tqs::WriteFailedPartsFile(path, parts);
}
