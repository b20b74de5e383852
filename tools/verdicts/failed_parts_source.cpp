// A failed-parts file made readable by the library through a private copy when needed.
#include "verdicts/failed_parts_source.h"

#include <stdlib.h>

#include "platform/analysis_files.h"
#include "platform/files.h"
#include "tqsolver/host.h"

namespace tqs::cli {

namespace fs = std::filesystem;

namespace {

// Where the solver's log goes, so that reading verdicts leaves the analysis directory untouched.
std::string NullDevice() {
#if defined(_WIN32)
  return "NUL";
#else
  return "/dev/null";
#endif
}

}  // namespace

ReadableFailedParts::ReadableFailedParts(const std::string& path) {
  const fs::path file(path);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return;
  if (file.filename() == files::kFailedParts) {
    dir_ = file.has_parent_path() ? file.parent_path().string() : std::string(".");
    return;
  }
  // mkdtemp creates the directory atomically under a name no one else holds.
  std::string pattern = (fs::temp_directory_path() / "tqs-failed-parts-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return;
  temp_ = pattern;
  fs::copy_file(file, temp_ / files::kFailedParts, ec);
  if (!ec) dir_ = temp_.string();
}

ReadableFailedParts::~ReadableFailedParts() {
  std::error_code ec;
  if (!temp_.empty()) fs::remove_all(temp_, ec);
}

std::string ReadableFailedParts::file() const {
  return dir_.empty() ? std::string() : JoinPath(dir_, files::kFailedParts);
}

void SetSettingsForReading(const ReadableFailedParts& source) {
  TQS_ProcessSettings settings;
  settings.analysisDir = source.dir();
  settings.logFile = NullDevice();
  TQS_SetProcessSettings(settings);
}

}  // namespace tqs::cli
