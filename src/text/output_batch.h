// OutputBatch: many files of one directory replaced whole, at the cost of one sync instead of one
// for each file.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "text/atomic_output_file.h"
#include "text/native_file.h"

namespace tqs {

// Collects replaced files of one directory that are written completely but not yet in place, and
// puts them all in place at once: Commit makes their text durable with one sync of the file
// system, then renames each over its target and syncs each directory once. Syncing a thousand
// small files one by one waits for the device a thousand times.
//
// Every target holds either its earlier content or its complete new one, also after a crash; a
// target whose file failed is left as it was and reported, as a plain close reports it. Files
// written in place, files on another file system than the directory, and every file on a system
// that cannot sync a whole file system are closed at once, exactly as AtomicOutputFile::Close.
//
// A target replaced by a rename frees the old file's blocks inside the rename, which on a disk that
// discards freed blocks costs more than writing the new file. So each old file is first given a
// second name of the temporary form, the rename then frees nothing, and workers remove the old
// files while the caller goes on, several at once; the destructor waits for them. A kill may leave
// such names, which the next run's removal of abandoned temporaries takes away.
//
// The temporaries wait closed until Commit; only the holder of the directory's run lock may
// remove abandoned temporaries, so the batch must be committed while that lock is held.
class OutputBatch {
 public:
  // The directory is opened now, before the files are written, so that the sync also reports a
  // failed write-back of any of them.
  explicit OutputBatch(const std::string& dir);
  // Discards every file not yet committed, leaving its target as it was, and waits until the
  // files replaced are removed.
  ~OutputBatch();
  OutputBatch(const OutputBatch&) = delete;
  OutputBatch& operator=(const OutputBatch&) = delete;

  // Ends the writing of `file`, which then waits for Commit (or is closed at once, see above); a
  // failure so far is reported now. A file that is not open is left alone.
  void Close(AtomicOutputFile& file);
  // Syncs, then puts every waiting file in place in the order they were closed, reporting each
  // that fails. The batch is empty afterwards.
  void Commit();

 private:
  struct Waiting {
    std::string target;  // the path as given, for the report
    std::string temp;
    std::string final;  // the file replaced: the target with its links resolved
  };

  // Removes the old files set aside by a Commit on workers, after the previous ones are gone.
  void RemoveInTheBackground(std::vector<std::string> files);
  void JoinRemovers();

  native::File dir_;
  std::vector<Waiting> waiting_;
  std::vector<std::string> replaced_;  // read by the workers alone while they run
  std::vector<std::thread> removers_;
};

}  // namespace tqs
