// Complete-then-replace writing of a set of files: every text written and synced beside its target
// before the first target is replaced.
#include "layout/replace_files.h"

#include <memory>

#include "text/atomic_output_file.h"

namespace tqs::layout {

bool ReplaceFiles(const std::vector<FileText>& files, std::string& error) {
  // Each stream discards its temporary file when destroyed unclosed.
  std::vector<std::unique_ptr<AtomicOutputFile>> staged;
  for (const FileText& f : files) {
    auto out = std::make_unique<AtomicOutputFile>();
    if (!out->Open(f.path.string(), AtomicOutputFile::Mode::Replace)) {
      error = f.path.string() + ": cannot be written: " + out->Failure();
      return false;
    }
    *out << f.text;
    out->flush();
    if (!out->good()) {
      error = f.path.string() + ": cannot be written: " + out->Failure();
      return false;
    }
    staged.push_back(std::move(out));
  }
  for (std::size_t i = 0; i < staged.size(); ++i) {
    if (!staged[i]->Close()) {
      error = files[i].path.string() + ": cannot be replaced: " + staged[i]->Failure();
      return false;
    }
  }
  return true;
}

void WriteOutcome::Write(const std::vector<FileText>& files, int partCount) {
  std::string error;
  if (!ReplaceFiles(files, error)) {
    findings.Error("", 0, error);
    outputFailed = true;
    return;
  }
  written = true;
  parts = partCount;
}

}  // namespace tqs::layout
