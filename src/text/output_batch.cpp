// OutputBatch: the files wait closed beside their targets, then one sync and the renames a round.
#include "text/output_batch.h"

#include <algorithm>
#include <filesystem>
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

void RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
}

}  // namespace

OutputBatch::OutputBatch(const std::string& dir) {
  std::string error;
  // Without the directory every file is synced on its own, as a plain close does.
  if (!native::OpenFileSystemSync(dir, dir_, error)) dir_ = native::File();
}

OutputBatch::~OutputBatch() {
  for (const Waiting& w : waiting_) RemoveFile(w.temp);
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  changed_.notify_all();
  // The rounds handed over are put in place whole; their failures are reported here.
  if (roundWorker_.joinable()) roundWorker_.join();
  FinishRounds();
  {
    const std::lock_guard lock(mutex_);
    noMoreRemovals_ = true;
  }
  changed_.notify_all();
  for (std::thread& remover : removers_) remover.join();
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
  if (waiting_.size() < kRoundFiles || noWorker_) return;
  {
    // A round waits while the one before is under way: the rounds grow as the device lags.
    const std::lock_guard lock(mutex_);
    if (!rounds_.empty() || roundUnderWay_) return;
  }
  if (!HandOver()) noWorker_ = true;
}

bool OutputBatch::HandOver() {
  const std::lock_guard lock(mutex_);
  if (!roundWorker_.joinable()) {
    try {
      roundWorker_ = std::thread([this] { PutRoundsInPlace(); });
    } catch (const std::system_error&) {
      return false;  // no thread to be had: the files wait for Commit
    }
  }
  rounds_.push_back(std::exchange(waiting_, {}));
  changed_.notify_all();
  return true;
}

void OutputBatch::PutRoundsInPlace() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !rounds_.empty() || ending_; });
    if (rounds_.empty()) return;
    std::vector<Waiting> round = std::move(rounds_.front());
    rounds_.pop_front();
    roundUnderWay_ = true;
    lock.unlock();
    PutInPlace(round);
    lock.lock();
    roundUnderWay_ = false;
    changed_.notify_all();
  }
}

void OutputBatch::Commit() {
  if (roundWorker_.joinable()) {
    if (!waiting_.empty()) HandOver();
  } else if (!waiting_.empty()) {
    PutInPlace(waiting_);
    waiting_.clear();
  }
  FinishRounds();
}

void OutputBatch::PutInPlace(std::vector<Waiting>& round) {
  // Only one thread puts files in place at a time: the worker, or the caller when there is none.
  std::string syncFailure;
  {
    const std::lock_guard lock(mutex_);
    syncFailure = syncFailure_;
  }
  std::string syncError;
  if (syncFailure.empty() && !native::SyncFileSystem(dir_, syncError)) syncFailure = syncError;
  std::vector<Failure> failures;
  std::vector<std::string> dirs;
  std::vector<std::string> replaced;
  for (const Waiting& w : round) {
    std::string error;
    std::string failure;
    // The old file keeps a name of its own until a remover removes it (see the class comment);
    // where no second name can be made, the rename frees it as before.
    std::string aside;
    if (syncFailure.empty() && native::KindOf(w.final) == native::Kind::Regular) {
      aside = NewTemporaryNameOf(w.final);
      if (!native::Link(w.final, aside, error)) aside.clear();
    }
    if (!syncFailure.empty()) {
      failure = "writing failed: " + syncFailure;
    } else if (!native::Replace(w.temp, w.final, error)) {
      failure = "cannot rename the temporary file over it: " + error;
    } else {
      dirs.push_back(DirectoryOf(w.final));
      if (!aside.empty()) replaced.push_back(std::move(aside));
      continue;
    }
    RemoveFile(w.temp);
    if (!aside.empty()) RemoveFile(aside);
    failures.push_back({w.target, std::move(failure)});
  }
  {
    const std::lock_guard lock(mutex_);
    syncFailure_ = syncFailure;
    failures_.insert(failures_.end(), std::make_move_iterator(failures.begin()),
                     std::make_move_iterator(failures.end()));
    dirs_.insert(dirs.begin(), dirs.end());
  }
  Remove(std::move(replaced));
}

void OutputBatch::FinishRounds() {
  std::vector<Failure> failures;
  std::set<std::string> dirs;
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return rounds_.empty() && !roundUnderWay_; });
    failures.swap(failures_);
    dirs.swap(dirs_);
  }
  for (const Failure& f : failures) ReportCloseFailure(f.target, false, f.why);
  for (const std::string& dir : dirs) native::SyncDirectory(dir);
}

void OutputBatch::Remove(std::vector<std::string> files) {
  if (files.empty()) return;
  {
    const std::lock_guard lock(mutex_);
    replaced_.insert(replaced_.end(), std::make_move_iterator(files.begin()),
                     std::make_move_iterator(files.end()));
    const std::size_t wanted =
        std::clamp<std::size_t>(replaced_.size() / kFilesPerRemover, 1, kRemovers);
    while (removers_.size() < wanted) {
      try {
        removers_.emplace_back([this] { RemoveQueued(); });
      } catch (const std::system_error&) {
        break;  // the process is at its limit of threads: the removers started so far go on
      }
    }
    if (!removers_.empty()) {
      changed_.notify_all();
      return;
    }
    files = std::exchange(replaced_, {});
  }
  // No remover at all: this thread removes the files itself.
  for (const std::string& file : files) RemoveFile(file);
}

void OutputBatch::RemoveQueued() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return removed_ < replaced_.size() || noMoreRemovals_; });
    if (removed_ == replaced_.size()) return;
    const std::string file = replaced_[removed_++];
    lock.unlock();
    RemoveFile(file);
    lock.lock();
  }
}

}  // namespace tqs
