// OutputBatch: many files of one directory replaced whole, at the cost of one sync for many files
// instead of one for each file.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "text/atomic_output_file.h"
#include "text/native_file.h"

namespace tqs {

// Collects replaced files of one directory that are written completely but not yet in place, and
// puts them in place in rounds: a round makes the text of its files durable with one sync of the
// file system, then renames each over its target; Commit puts the rest in place the same way,
// waits for every round and syncs each directory once. Syncing a thousand small files one by one
// waits for the device a thousand times.
//
// Every target holds either its earlier content or its complete new one, also after a crash; a
// target whose file failed is left as it was and reported, as a plain close reports it. Files
// written in place, files on another file system than the directory, and every file on a system
// that cannot sync a whole file system are closed at once, exactly as AtomicOutputFile::Close.
//
// A target replaced by a rename frees the old file's blocks inside the rename, which on a disk that
// discards freed blocks costs more than writing the new file. So each old file is first given a
// second name of the temporary form, the rename then frees nothing, and workers remove the old
// files, several at once. A kill may leave such names, which the next run's removal of abandoned
// temporaries takes away.
//
// Few files wait for Commit and are put in place there, on the caller's thread. Once kRoundFiles
// files wait, a worker puts them in place while the caller writes the next ones, and the old files
// of the first rounds are removed while the last are still written: the removal waits for the
// device, and the writing for a processor. After a kill in mid-batch some targets may thus hold
// their new text and others their old, each whole, as a kill among the renames of one round
// leaves them.
//
// The temporaries wait closed until they are put in place; only the holder of the directory's run
// lock may remove abandoned temporaries, so the batch must be committed while that lock is held.
class OutputBatch {
 public:
  // Files that make a round of their own while the caller goes on writing.
  static constexpr std::size_t kRoundFiles = 64;

  // The directory is opened now, before the files are written, so that the sync also reports a
  // failed write-back of any of them.
  explicit OutputBatch(const std::string& dir);
  // Discards every file still waiting for Commit, leaving its target as it was, ends the rounds
  // under way and waits until the files replaced are removed.
  ~OutputBatch();
  OutputBatch(const OutputBatch&) = delete;
  OutputBatch& operator=(const OutputBatch&) = delete;

  // Ends the writing of `file`, which then waits to be put in place (or is closed at once, see
  // above); a failure so far is reported now. A file that is not open is left alone.
  void Close(AtomicOutputFile& file);
  // Puts every waiting file in place, the files in the order they were closed, and returns once
  // all are, reporting each that failed. The batch is empty afterwards.
  void Commit();

 private:
  struct Waiting {
    std::string target;  // the path as given, for the report
    std::string temp;
    std::string final;  // the file replaced: the target with its links resolved
  };
  struct Failure {
    std::string target;
    std::string why;
  };

  // Hands the waiting files to the worker that puts rounds in place, starting it when needed;
  // false when no worker could be started.
  bool HandOver();
  void PutRoundsInPlace();
  // Syncs, then renames each file of `round` over its target; on whichever thread runs it.
  void PutInPlace(std::vector<Waiting>& round);
  // Waits until every round handed over is in place, then reports the failures and syncs the
  // directories, on the caller's thread.
  void FinishRounds();
  // Queues old files set aside for the removers, starting more of them as the queue grows.
  void Remove(std::vector<std::string> files);
  void RemoveQueued();

  native::File dir_;
  std::vector<Waiting> waiting_;  // the caller's alone

  // Shared with the workers, under mutex_.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::vector<Waiting>> rounds_;  // handed over, not yet begun
  bool roundUnderWay_ = false;
  bool ending_ = false;
  std::string syncFailure_;  // once a sync failed, no later file is put in place
  std::vector<Failure> failures_;
  std::set<std::string> dirs_;
  std::vector<std::string> replaced_;
  std::size_t removed_ = 0;  // replaced_[0, removed_) are taken by a remover
  bool noMoreRemovals_ = false;
  bool noWorker_ = false;  // the caller's: no worker could be started
  std::thread roundWorker_;
  std::vector<std::thread> removers_;
};

}  // namespace tqs
