// OutputBatch: the files wait closed beside their targets, then one sync and the renames.
#include "text/output_batch.h"

#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "text/files.h"

namespace tqs {

OutputBatch::OutputBatch(const std::string& dir) {
  std::string error;
  // Without the directory every file is synced on its own, as a plain close does.
  if (!native::OpenFileSystemSync(dir, dir_, error)) dir_ = native::File();
}

OutputBatch::~OutputBatch() {
  for (const Waiting& w : waiting_) {
    std::error_code ec;
    std::filesystem::remove(w.temp, ec);
  }
  if (remover_.joinable()) remover_.join();
}

void OutputBatch::Close(AtomicOutputFile& file) {
  if (!file.IsOpen()) return;
  const bool waits =
      !file.temp_.empty() && dir_.IsOpen() && native::IsOnFileSystemOf(dir_, file.temp_);
  if (!waits) {
    if (!file.Close()) ReportCloseFailure(file.Path(), file.InPlace(), file.Failure());
    return;
  }
  if (!file.EndWriting(false)) {
    ReportCloseFailure(file.Path(), false, file.Failure());
    return;
  }
  waiting_.push_back({file.target_, std::exchange(file.temp_, {}), file.final_});
}

void OutputBatch::Commit() {
  if (waiting_.empty()) return;
  std::string syncError;
  const bool synced = native::SyncFileSystem(dir_, syncError);
  std::set<std::string> dirs;
  std::vector<std::string> replaced;
  for (const Waiting& w : waiting_) {
    std::string error;
    std::string failure;
    // The old file keeps a name of its own until the worker removes it (see the class comment);
    // where no second name can be made, the rename frees it as before.
    std::string aside;
    if (synced && native::KindOf(w.final) == native::Kind::Regular) {
      aside = NewTemporaryNameOf(w.final);
      if (!native::Link(w.final, aside, error)) aside.clear();
    }
    if (!synced) {
      failure = "writing failed: " + syncError;
    } else if (!native::Replace(w.temp, w.final, error)) {
      failure = "cannot rename the temporary file over it: " + error;
    } else {
      dirs.insert(DirectoryOf(w.final));
      if (!aside.empty()) replaced.push_back(std::move(aside));
      continue;
    }
    std::error_code ec;
    std::filesystem::remove(w.temp, ec);
    if (!aside.empty()) std::filesystem::remove(aside, ec);
    ReportCloseFailure(w.target, false, failure);
  }
  waiting_.clear();
  RemoveInTheBackground(std::move(replaced));
  for (const std::string& dir : dirs) native::SyncDirectory(dir);
}

void OutputBatch::RemoveInTheBackground(std::vector<std::string> files) {
  if (remover_.joinable()) remover_.join();
  replaced_ = std::move(files);
  if (replaced_.empty()) return;
  const auto removeAll = [this] {
    for (const std::string& file : replaced_) {
      std::error_code ec;
      std::filesystem::remove(file, ec);
    }
  };
  try {
    remover_ = std::thread(removeAll);
  } catch (const std::system_error&) {
    // No thread to be had (the process is at its limit): the caller removes them itself.
    removeAll();
  }
}

}  // namespace tqs
