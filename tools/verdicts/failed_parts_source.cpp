// A failed-parts file made readable by the library through a private copy when needed.
#include "verdicts/failed_parts_source.h"

#include "text/analysis_files.h"
#include "text/files.h"
#include "tqsolver/host.h"
#include "verdicts/reading_settings.h"

namespace tqs::cli {

namespace fs = std::filesystem;

// Each early return leaves dir_ empty, which is how callers learn that there is nothing to read.
ReadableFailedParts::ReadableFailedParts(const std::string& path) {
  const fs::path file(path);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return;
  if (file.filename() == files::kFailedParts) {
    // A bare file name has no parent path, so "." stands for the current directory; an empty dir_
    // would signal failure.
    dir_ = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    return;
  }
  // The copy is held as a member so that its directory lasts as long as dir_ names it.
  copy_.emplace(file, files::kFailedParts);
  if (copy_->ok()) dir_ = copy_->dir();
}

ReadableFailedParts::~ReadableFailedParts() = default;

std::string ReadableFailedParts::file() const {
  return dir_.empty() ? std::string() : JoinPath(dir_, files::kFailedParts);
}

// This replaces the settings of the whole process, so a caller that needs the earlier ones holds a
// RestoredSettings around it. The source must outlive the reading, since a private copy goes with
// it.
void SetSettingsForReading(const ReadableFailedParts& source) {
  TQS_ProcessSettings settings;
  settings.analysisDir = source.dir();
  settings.logFile = NullDevice();
  TQS_SetProcessSettings(settings);
}

}  // namespace tqs::cli
