// TQStaticSolver: grades parts by the ratio of a fixed component yield to their static stress.
#include "tqsolver/static_solver.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <string>

#include "platform/directory_lock.h"
#include "platform/logger.h"
#include "text/analysis_files.h"
#include "text/files.h"
#include "text/text_scanner.h"
#include "tqsolver/types.h"

namespace {

constexpr double DEFAULT_COMPONENT_YIELD = 7.0;
constexpr double kHighLimit = 1.0;
constexpr double kMediumLimit = 1.25;
// The input's skipped lines are read through a buffer of this size, end of line included.
constexpr std::streamsize kSkippedLine = 512;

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
  // Binary, as everywhere: a line's "\r\n" is skipped with the rest of the line on every platform.
  std::ifstream in(directory + std::string(tqs::files::kStaticPartData), std::ios::binary);
  tqs::AtomicOutputFile out;
  // A file that cannot be opened is reported by ZN_OpenFile; the check still grades every record.
  static_cast<void>(
      ZN_OpenFile((directory + std::string(tqs::files::kFailedParts)).c_str(), EZN_Write, out));

  ComponentFailureData record;
  while (in.good() && !in.eof()) {
    if (!readComponentData(&in, &record)) break;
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
  *out << "Part: " << record->refdes << ' ' << record->failure << '\n'
       << "SP: 1 " << record->maxCompStress << ' ' << record->failure << "\n\n\n";
}
