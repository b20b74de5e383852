// TQStaticSolver: grades parts by the ratio of a fixed component yield to their static stress.
#include "tqsolver/static_solver.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/directory_lock.h"
#include "platform/logger.h"
#include "records/failed_parts_file.h"
#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "text/text_scanner.h"
#include "tqsolver/types.h"

namespace {

constexpr double DEFAULT_COMPONENT_YIELD = 7.0;
constexpr double kHighLimit = 1.0;
constexpr double kMediumLimit = 1.25;
// The input's skipped lines are read through a buffer of this size, end of line included.
constexpr std::streamsize kSkippedLine = 512;

// The words of a record: three, the designator, three more, the stress.
constexpr int kRecordWords = 8;
// The designators a warning lists before it only counts the rest.
constexpr std::size_t kListedDesignators = 10;

std::string WholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  if (file) text << file.rdbuf();
  return text.str();
}

// The records from `start` on, read by their layout alone, whether their stress is a number or
// not: the words of the first, and the designator of each (empty when a record ends before it).
struct RecordsLeft {
  std::vector<std::string> firstWords;
  std::vector<std::string> designators;
};

RecordsLeft ScanRecordsLeft(std::string_view text) {
  std::istringstream in{std::string(text)};
  RecordsLeft left;
  while (!(in >> std::ws).eof()) {
    std::vector<std::string> words;
    for (std::string word; static_cast<int>(words.size()) < kRecordWords && in >> word;) {
      words.push_back(std::move(word));
    }
    if (left.designators.empty()) left.firstWords = words;
    left.designators.push_back(words.size() > 3 ? words[3] : std::string());
    in.ignore(kSkippedLine, '\n');
    in.ignore(kSkippedLine, '\n');
  }
  return left;
}

// The check stops at a record it cannot read: the user is told where, why, and which parts of the
// file were never graded, because the failed-parts file cannot say so.
void ReportUngraded(const std::string& path, std::string_view text, std::size_t start) {
  const long line = 1 + static_cast<long>(std::count(
                            text.begin(), text.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
  const RecordsLeft left = ScanRecordsLeft(text.substr(start));
  const std::vector<std::string>& words = left.firstWords;
  std::string message = words.size() > 3 ? "the record of " + words[3] + " cannot be read: "
                                         : "a record cannot be read: ";
  if (static_cast<int>(words.size()) < kRecordWords) {
    message += "it ends after " + std::to_string(words.size()) + " of its " +
               std::to_string(kRecordWords) + " words";
  } else {
    message += "its stress '" + words.back() + "' is not a number";
  }
  const std::size_t count = left.designators.size();
  message += "; the static check stops here and leaves " + std::to_string(count) +
             (count == 1 ? " record" : " records") + " ungraded";
  std::string names;
  std::size_t listed = 0;
  for (const std::string& name : left.designators) {
    if (name.empty()) continue;
    if (listed == kListedDesignators) {
      names += ", ...";
      break;
    }
    names += (listed++ == 0 ? "" : ", ") + name;
  }
  if (!names.empty()) message += ": " + names;
  tqs::ReportWarning(path, line, message);
}

}  // namespace

TQStaticSolver::TQStaticSolver() : mLogger(ZNLogger::Init(nullptr)) {}

TQStaticSolver::~TQStaticSolver() { ZNLogger::Destroy(); }

TQStaticSolver& TQStaticSolver::operator=(const TQStaticSolver& other) {
  mLogger = other.mLogger;
  return *this;
}

void TQStaticSolver::calculate(std::string directory) {
  // Another object may have destroyed the logger since this one was made.
  mLogger = ZNLogger::Init(nullptr);
  // Another check or run on the same directory would interleave its outputs with these.
  const tqs::DirectoryLock lock = tqs::LockForRun(directory);
  const std::string inputPath = directory + std::string(tqs::files::kStaticPartData);
  // Held whole, so that a record that cannot be read is named by its line. Binary, as everywhere:
  // a line's "\r\n" is skipped with the rest of the line on every platform.
  const std::string text = WholeFile(inputPath);
  std::istringstream in(text);
  tqs::AtomicOutputFile out;
  // A file that cannot be opened is reported by ZN_OpenFile; the check still grades every record.
  static_cast<void>(
      ZN_OpenFile((directory + std::string(tqs::files::kFailedParts)).c_str(), EZN_Write, out));

  ComponentFailureData record;
  while (in.good() && !in.eof()) {
    // Blanks and line ends after the last record end the input; they are no record.
    if ((in >> std::ws).eof()) break;
    const auto start = static_cast<std::size_t>(in.tellg());
    if (!readComponentData(&in, &record)) {
      ReportUngraded(inputPath, text, start);
      break;
    }
    const double ratio = DEFAULT_COMPONENT_YIELD / record.maxCompStress;
    mLogger->Log("TQStaticSlover :: DEFAULT_COMPONENT_YIELD/curComp->maxCompStress",
                 EZN_Log_Level1);
    mLogger->Log(record.maxCompStress, EZN_Log_Level1);
    mLogger->Log(ratio, EZN_Log_Level1);
    mLogger->Log("TQStaticSlover :: DEFAULT_COMPONENT_YIELD2/curComp->maxCompStress",
                 EZN_Log_Level1);
    // Strict comparisons: a ratio that is not a number fails both and the part passes.
    if (ratio < kHighLimit) {
      record.failure = ETQS_Failure;
      writeFailurePart(&out, &record);
    } else if (ratio < kMediumLimit) {
      record.failure = ETQS_HS_Failure;
      writeFailurePart(&out, &record);
    }
  }
  // The output replaces an earlier one only now that it is complete.
  ZN_CloseFile(out);
}

bool TQStaticSolver::readComponentData(std::istream* in, ComponentFailureData* record) {
  std::string word;
  for (int i = 0; i < 3; ++i) *in >> word;
  if (!(*in >> record->refdes)) return false;
  for (int i = 0; i < 3; ++i) *in >> word;
  if (!(*in >> word)) return false;
  auto stress = tqs::TextScanner(word).Double();
  if (!stress) return false;
  record->maxCompStress = *stress;
  in->ignore(kSkippedLine, '\n');
  in->ignore(kSkippedLine, '\n');
  return true;
}

void TQStaticSolver::writeFailurePart(std::ostream* out, ComponentFailureData* record) {
  tqs::WritePartLine(*out, record->refdes, record->failure);
  *out << "SP: 1 " << record->maxCompStress << ' ' << record->failure << "\n\n\n";
}
