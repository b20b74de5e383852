// TQS_ModeReader: the per-mode stress files of the stress analysis and displacement files of the
// transition analysis: which files, on which threads, and their records to the analysis. One
// file's reading is the module's (input/mode_files.h).
#include "input/mode_reader.h"

#include <cerrno>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geometry/point.h"
#include "input/mode_files.h"
#include "input/node_id_set.h"
#include "input/node_selection.h"
#include "input/repeated_nodes.h"
#include "platform/logger.h"
#include "platform/process_settings.h"
#include "platform/progress.h"
#include "text/analysis_files.h"
#include "text/diagnostics.h"
#include "text/files.h"
#include "text/ordered_work.h"
#include "text/strings.h"
#include "tqsolver/frequency.h"

namespace {

using tqs::DisplacementFile;
using tqs::DisplacementLine;
using tqs::StressFile;
using tqs::StressLine;

// The nodes the sink asked for, or null for all of them.
template <typename Sink>
std::unique_ptr<tqs::NodeIdSet> UsedNodesOf(const Sink& sink) {
  auto ids = sink.UsedNodes();
  return ids ? std::make_unique<tqs::NodeIdSet>(std::move(*ids)) : nullptr;
}

// Reads one mode file with `read`, its findings held back in the file, to be reported on the
// caller's thread where reading it there would have reported them.
template <typename Read>
auto HeldBack(Read read) {
  tqs::DiagnosticCapture capture;
  auto file = read();
  file.findings = capture.Take();
  return file;
}

// Runs a parse that may run out of memory on a reader thread: the file then fails, with the
// system's reason, as a failed read does, instead of taking the run down from another thread.
template <typename File, typename Read>
File ParseGuarded(Read read) {
  try {
    return HeldBack(read);
  } catch (const std::bad_alloc&) {
    File failed;
    failed.opened = true;
    failed.failure = std::generic_category().message(ENOMEM);
    return failed;
  }
}

// A verdict rests on whichever of two values the analysis keeps.
constexpr std::string_view kRepeatedConsequence =
    "every line is read, so a verdict may rest on either value";

// The mode's records to the sink, on the caller's thread, with the findings in file order first:
// the sink reports nothing before the end of the mode, so the order is that of reading in place.
// `used` names the nodes the sink keeps when the file was read with more lines than those.
void ApplyStressFile(int sfid, const StressFile& file, tqs::StressRecordSink* sink,
                     TQS_Frequency& frequency, const tqs::NodeIdSet* used = nullptr) {
  tqs::Replay(file.findings);
  double max = 0.0;
  int maxNode = 0;
  // A stress of the analysis is a von Mises stress, never negative: a file holding negative ones
  // was written from another quantity.
  long negatives = 0;
  double firstNegative = 0;
  long firstNegativeLine = 0;
  tqs::RepeatedNodes repeated;
  for (const StressLine& l : file.lines) {
    if (used != nullptr && !used->Contains(l.node)) continue;
    // The mode's peak is taken before the part's, over the nodes of examined parts only.
    if (!sink->TakeStress(sfid, l.node, l.stress)) continue;
    repeated.Line(l.node, l.line);
    if (l.stress < 0 && negatives++ == 0) {
      firstNegative = l.stress;
      firstNegativeLine = l.line;
    }
    if (l.stress > max) {
      max = l.stress;
      maxNode = l.node;
    }
  }
  frequency.set_NOF(sfid, max, maxNode);
  if (negatives > 0) {
    tqs::ReportWarning(
        file.path, firstNegativeLine,
        std::to_string(negatives) +
            (negatives == 1 ? " line of a part's node holds" : " lines of parts' nodes hold") +
            " a negative stress, the first " + tqs::NumberText(firstNegative) +
            " on this line; a von Mises stress is never negative, so the file may "
            "hold another quantity, and a negative stress never makes a peak");
  }
  repeated.Report(file.path, kRepeatedConsequence);
  sink->EndStressMode(sfid, file.path);
}

// `used` names the nodes the sink keeps when the file was read with more lines than those.
void ApplyDisplacementFile(int sfid, const DisplacementFile& file,
                           tqs::DisplacementRecordSink* sink, TQS_Frequency& frequency,
                           const tqs::NodeIdSet* used = nullptr) {
  tqs::Replay(file.findings);
  if (file.factor) frequency.set_Factor(sfid, *file.factor);
  TQS_Vertex displacement;
  tqs::RepeatedNodes repeated;
  for (const DisplacementLine& d : file.lines) {
    if (used != nullptr && !used->Contains(d.node)) continue;
    displacement.Set(d.node, d.dx, d.dy, d.dz);
    sink->TakeDisplacement(sfid, displacement);
    repeated.Line(d.node, d.line);
  }
  repeated.Report(file.path, kRepeatedConsequence);
  // A file without node lines has no scale factor, and the mode keeps the one it had.
  if (file.largest) frequency.set_ScaleFactor(sfid, *file.largest);
  sink->EndDisplacementMode(sfid, file.path);
}

// Every mode's file of one kind, parsed ahead on the reader threads (parse(path) on each), mode 1
// first, never more than `threads` of them in hand.
template <typename File, typename PathOf, typename Parse>
std::unique_ptr<tqs::OrderedWork<File>> ParseModeFiles(int modes, unsigned threads, PathOf pathOf,
                                                       Parse parse) {
  return std::make_unique<tqs::OrderedWork<File>>(
      static_cast<std::size_t>(std::max(modes, 0)), threads, [pathOf, parse](std::size_t i) {
        return ParseGuarded<File>([&] { return parse(pathOf(static_cast<int>(i) + 1)); });
      });
}

// The files of one kind ("stress", "displacement") handed to `apply` in mode order on this
// thread, each after its progress report and `taking`. A file that is not there leaves its mode
// without data, named with what it lacks; a file that cannot be opened or read to its end for
// any other reason (too many open files, no memory, an I/O error), on whichever thread, ends the
// reading with a mode file error and the system's reason: its mode's data exist, unread, and
// verdicts without them would be wrong.
template <typename File, typename PathOf, typename Taking, typename Apply>
ETQS_RetVal TakeModeFiles(tqs::OrderedWork<File>& files, int modes, std::string_view kind,
                          PathOf pathOf, Taking taking, Apply apply) {
  for (int sfid = 1; sfid <= modes; ++sfid) {
    tqs::ReportProgress(tqs::stage::kReadingMode, sfid, modes);
    const std::string path = pathOf(sfid);
    taking(path);
    const File file = files.Take(static_cast<std::size_t>(sfid - 1));
    if (!file.opened && file.missing) {
      tqs::ReportWarning(path, 0,
                         "the " + std::string(kind) + " file cannot be opened; mode " +
                             std::to_string(sfid) + " has no " + std::string(kind) + " data");
      continue;
    }
    if (!file.failure.empty()) {
      tqs::Replay(file.findings);
      tqs::ReportError(path, 0,
                       std::string(file.opened ? "cannot read the " : "cannot open the ") +
                           std::string(kind) + " file of mode " + std::to_string(sfid) +
                           (file.opened ? " to its end: " : ": ") + file.failure +
                           "; the run stops");
      return ETQS_Mode_File_Error;
    }
    apply(sfid, file);
  }
  return ETQS_No_Error;
}

template <typename File, typename PathOf, typename Parse, typename Taking, typename Apply>
ETQS_RetVal ReadModeFiles(int modes, unsigned threads, std::string_view kind, PathOf pathOf,
                          Parse parse, Taking taking, Apply apply) {
  const auto files = ParseModeFiles<File>(modes, threads, pathOf, parse);
  return TakeModeFiles(*files, modes, kind, pathOf, taking, apply);
}

// The files of every mode parsed on the reader threads from now on, to be taken once the
// analysis has chosen its nodes; null with one thread, where nothing runs ahead.
template <typename File, typename PathOf, typename Parse>
std::unique_ptr<tqs::ModeFilesAhead<File>> ReadAhead(int modes, unsigned threads, PathOf pathOf,
                                                     Parse parse) {
  if (threads <= 1) return nullptr;
  return std::make_unique<tqs::ModeFilesAhead<File>>(
      modes, ParseModeFiles<File>(modes, threads, pathOf, parse));
}

}  // namespace

namespace tqs {

template <typename File>
ModeFilesAhead<File>::ModeFilesAhead(int modes, std::unique_ptr<OrderedWork<File>> files)
    : modes_(modes), files_(std::move(files)) {}

template <typename File>
ModeFilesAhead<File>::~ModeFilesAhead() = default;

template class ModeFilesAhead<StressFile>;
template class ModeFilesAhead<DisplacementFile>;

}  // namespace tqs

TQS_ModeReader::TQS_ModeReader(TQS_Frequency* freq, TQS_Config* config)
    : mConfig(config), mFrequency(freq), mLogger(ZNLogger::Init(nullptr)) {
  const ZNConfig provider(nullptr);
  mFEADir = provider.GetFEADirPath();
  mThreads = provider.GetReaderThreads();
}

TQS_ModeReader::~TQS_ModeReader() = default;

std::string TQS_ModeReader::StressPath(int sfid) const {
  return tqs::JoinPath(mFEADir, tqs::files::StressFileName(sfid));
}

std::unique_ptr<tqs::StressesAhead> TQS_ModeReader::ReadStressesAhead(
    const tqs::NodeSelection& selection) {
  return ReadAhead<StressFile>(
      mFrequency->get_NumSF(), mThreads, [this](int sfid) { return StressPath(sfid); },
      [chosen = &selection](const std::string& path) {
        return tqs::ReadStressFile(path, [chosen](int id) { return chosen->MayKeep(id); });
      });
}

ETQS_RetVal TQS_ModeReader::ReadStresses(tqs::StressRecordSink* sink,
                                         std::unique_ptr<tqs::StressesAhead> ahead) {
  // Taken afresh: a settings record constructed since this reader was may have destroyed the
  // logger taken at construction.
  mLogger = ZNLogger::Init(nullptr);
  const auto used = UsedNodesOf(*sink);
  const auto pathOf = [this](int sfid) { return StressPath(sfid); };
  const auto taking = [this](const std::string& path) {
    mLogger->Log("Read stress data from :", EZN_Log_Level1);
    mLogger->Log(path.c_str(), EZN_Log_Level1);
  };
  if (ahead) {
    // The files were read with the lines of every node the sink might have been given: only
    // those it was given go on, as if the files had been read now.
    return TakeModeFiles(*ahead->files_, ahead->modes_, "stress", pathOf, taking,
                         [&](int sfid, const StressFile& file) {
                           ApplyStressFile(sfid, file, sink, *mFrequency, used.get());
                         });
  }
  return ReadModeFiles<StressFile>(
      mFrequency->get_NumSF(), mThreads, "stress", pathOf,
      [&](const std::string& path) { return tqs::ReadStressFile(path, used.get()); }, taking,
      [&](int sfid, const StressFile& file) { ApplyStressFile(sfid, file, sink, *mFrequency); });
}

ETQS_RetVal TQS_ModeReader::ReadStressFile(int sfid, const char* path,
                                           tqs::StressRecordSink* sink) {
  if (path == nullptr) return ETQS_Mode_File_Error;
  const auto used = UsedNodesOf(*sink);
  const StressFile file = HeldBack([&] { return tqs::ReadStressFile(path, used.get()); });
  if (!file.failure.empty()) return ETQS_Mode_File_Error;
  ApplyStressFile(sfid, file, sink, *mFrequency);
  return ETQS_No_Error;
}

std::string TQS_ModeReader::DisplacementPath(int sfid) const {
  return tqs::JoinPath(mFEADir, tqs::files::DisplacementFileName(sfid));
}

std::unique_ptr<tqs::DisplacementsAhead> TQS_ModeReader::ReadDisplacementsAhead(
    const tqs::NodeSelection& selection) {
  return ReadAhead<DisplacementFile>(
      mFrequency->get_NumSF(), mThreads, [this](int sfid) { return DisplacementPath(sfid); },
      [chosen = &selection](const std::string& path) {
        return tqs::ReadDisplacementFile(
            path, [chosen](int id) { return chosen->MayKeep(id); }, true);
      });
}

ETQS_RetVal TQS_ModeReader::ReadDisplacements(tqs::DisplacementRecordSink* sink,
                                              std::unique_ptr<tqs::DisplacementsAhead> ahead) {
  const auto used = UsedNodesOf(*sink);
  const auto pathOf = [this](int sfid) { return DisplacementPath(sfid); };
  if (ahead) {
    // The files were read with the lines of every node the sink might have chosen: only those
    // it did choose go on, as if the files had been read now.
    return TakeModeFiles(
        *ahead->files_, ahead->modes_, "displacement", pathOf, [](const std::string&) {},
        [&](int sfid, const DisplacementFile& file) {
          ApplyDisplacementFile(sfid, file, sink, *mFrequency, used.get());
        });
  }
  return ReadModeFiles<DisplacementFile>(
      mFrequency->get_NumSF(), mThreads, "displacement", pathOf,
      [&](const std::string& path) {
        return tqs::ReadDisplacementFile(path, tqs::KeepUsed(used.get()));
      },
      [](const std::string&) {},
      [&](int sfid, const DisplacementFile& file) {
        ApplyDisplacementFile(sfid, file, sink, *mFrequency);
      });
}

ETQS_RetVal TQS_ModeReader::ReadDisplacementFile(int sfid, const char* path,
                                                 tqs::DisplacementRecordSink* sink) {
  if (path == nullptr) return ETQS_Mode_File_Error;
  const auto used = UsedNodesOf(*sink);
  const DisplacementFile file =
      HeldBack([&] { return tqs::ReadDisplacementFile(path, tqs::KeepUsed(used.get())); });
  if (!file.failure.empty()) return ETQS_Mode_File_Error;
  ApplyDisplacementFile(sfid, file, sink, *mFrequency);
  return ETQS_No_Error;
}
