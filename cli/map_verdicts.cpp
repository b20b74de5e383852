// Reading the last run's verdicts for the board map and putting them on its parts.
#include "map_verdicts.h"

#include <stdlib.h>

#include <unordered_map>
#include <unordered_set>

#include "command_support.h"
#include "platform/files.h"
#include "solver_session.h"
#include "tqsolver/host.h"

namespace tqs::cli {

namespace {

namespace fs = std::filesystem;

constexpr const char* kFailedPartsName = "FailedParts.txt";

// Puts the process settings back as they were, whatever happens in between.
class RestoredSettings {
 public:
  RestoredSettings() : saved_(TQS_GetProcessSettings()) {}
  ~RestoredSettings() { TQS_SetProcessSettings(saved_); }
  RestoredSettings(const RestoredSettings&) = delete;
  RestoredSettings& operator=(const RestoredSettings&) = delete;

 private:
  TQS_ProcessSettings saved_;
};

}  // namespace

// The solver is given a directory, not a file name, so a file called anything else, such as
// "old.txt", is copied as FailedParts.txt into a fresh temporary directory. dir_ stays empty when
// there is no regular file or the copy fails.
ReadableFailedParts::ReadableFailedParts(const std::string& path) {
  const fs::path file(path);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return;
  if (file.filename() == kFailedPartsName) {
    // A bare "FailedParts.txt" has no parent path; "." keeps dir_ from being empty, which would
    // mean unreadable.
    dir_ = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    return;
  }
  std::string pattern = (fs::temp_directory_path() / "tqs-map-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return;
  // Recorded before copying, so the destructor removes the directory even when the copy fails.
  temp_ = pattern;
  fs::copy_file(file, temp_ / kFailedPartsName, ec);
  if (!ec) dir_ = temp_.string();
}

ReadableFailedParts::~ReadableFailedParts() {
  std::error_code ec;
  // temp_ is set only for a directory made here, so a file read in place is never deleted.
  if (!temp_.empty()) fs::remove_all(temp_, ec);
}

std::string ReadableFailedParts::file() const {
  return dir_.empty() ? std::string() : JoinPath(dir_, kFailedPartsName);
}

std::vector<PartVerdict> ReadFailedParts(const ReadableFailedParts& source) {
  const RestoredSettings restore;
  TQS_ProcessSettings settings;
  settings.analysisDir = source.dir();
  // Drawing a map leaves the analysis directory as it is, its solver log included.
  settings.logFile = NullDevice();
  TQS_SetProcessSettings(settings);

  SolverRequest request;
  request.calculate = false;
  return RunSolver(request).parts;
}

void AttachVerdicts(BoardPicture& picture, const std::vector<PartVerdict>& verdicts) {
  std::unordered_map<std::string, const PartVerdict*> first;
  // emplace keeps the first verdict of a repeated refdes: U1 with severity 2, then 1, is drawn
  // with 2. The pointers stay valid because `verdicts` does not change here.
  for (const PartVerdict& v : verdicts) first.emplace(v.refdes, &v);

  std::unordered_set<std::string> drawn;
  for (MapPart& part : picture.parts) {
    drawn.insert(part.refdes);
    const auto found = first.find(part.refdes);
    if (found == first.end()) continue;
    part.severity = found->second->severity;
    part.modes = found->second->modes;
  }
  for (const PartVerdict& v : verdicts) {
    // Repeated verdicts without an outline are each kept, in their original order.
    if (drawn.count(v.refdes) == 0) picture.undrawn.push_back(v);
  }
}

}  // namespace tqs::cli
