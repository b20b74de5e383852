// OutputBatch: the files wait closed beside their targets, then one sync and the renames.
#include "text/output_batch.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "text/files.h"

namespace tqs {

namespace {

// Removing a file whose blocks a disk discards waits mostly for the device, not for a processor,
// and the waits of several removals at once overlap: eight removers end a thousand removals
// about eight times sooner on such a disk. Each takes at least kFilesPerRemover files, so that a
// few files cost no threads.
constexpr std::size_t kRemovers = 8;
constexpr std::size_t kFilesPerRemover = 32;

}  // namespace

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
  JoinRemovers();
}

void OutputBatch::JoinRemovers() {
  for (std::thread& remover : removers_) remover.join();
  removers_.clear();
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
  JoinRemovers();
  replaced_ = std::move(files);
  if (replaced_.empty()) return;
  const std::size_t removers =
      std::clamp<std::size_t>(replaced_.size() / kFilesPerRemover, 1, kRemovers);
  // Remover r takes the files r, r + removers, r + 2 * removers...
  const auto removeShare = [this, removers](std::size_t first) {
    for (std::size_t i = first; i < replaced_.size(); i += removers) {
      std::error_code ec;
      std::filesystem::remove(replaced_[i], ec);
    }
  };
  for (std::size_t r = 0; r < removers; ++r) {
    try {
      removers_.emplace_back(removeShare, r);
    } catch (const std::system_error&) {
      // No thread to be had (the process is at its limit): the caller removes the rest itself.
      for (std::size_t left = r; left < removers; ++left) removeShare(left);
      break;
    }
  }
}

}  // namespace tqs
