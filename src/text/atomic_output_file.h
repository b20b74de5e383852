// The output file stream that never leaves a half-written or foreign file in place of its target.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace tqs {

class OutputBatch;

// An output stream over a file that is either replaced whole or written in place.
//
// Replace (write from empty): the text goes into a temporary file created beside the target with
// a unique name (TemporaryNameOf), exclusively and without following any link there. Close
// flushes it, syncs it to the device, renames it over the target and syncs the directory, so the
// target holds either its earlier content or the complete new one, also after a crash. A target
// that is a symbolic link is resolved and the file it names is replaced, the link staying a link,
// as editors do. A target that is a device or a FIFO is written through in place; a directory is
// refused. Destroyed without Close, the stream discards its temporary file.
//
// Append: the target (created when missing) is written in place.
//
// Numbers are written in the classic locale, whatever the process's global one, through
// NumberFormat (OutputLocale()).
//
// Every failure is kept as a sentence for the message (Failure()); writes to a stream that is not
// open, or after a failure, are dropped.
class AtomicOutputFile : public std::ostream {
 public:
  enum class Mode { Replace, Append };

  AtomicOutputFile();
  ~AtomicOutputFile() override;
  AtomicOutputFile(const AtomicOutputFile&) = delete;
  AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

  [[nodiscard]] bool Open(const std::string& path, Mode mode);
  // Commits the file; false when anything failed. After a failed replace the target is unchanged;
  // after a failed append or in-place write it may hold part of the text.
  bool Close();
  void Discard();
  bool IsOpen() const;
  // Whether a failure may have left part of the text in the target.
  bool InPlace() const { return inPlace_; }
  // Why the last Open or Close, or a write since, failed, e.g. "cannot create a temporary file
  // beside it: Permission denied"; empty while all is well.
  std::string Failure() const;
  const std::string& Path() const { return target_; }

 private:
  class Buffer;
  friend class OutputBatch;

  bool Fail(std::string why);
  // Flushes the text, syncs it when `sync`, and closes the file; on a failure the temporary is
  // removed. A replaced target stays as it was: the temporary waits for ReplaceTarget.
  bool EndWriting(bool sync);
  // Renames the written temporary over the target and syncs the directory.
  bool ReplaceTarget();
  void DropTemporary();

  std::unique_ptr<Buffer> buf_;
  std::string target_;  // the path as given
  std::string final_;   // the file replaced: the target with its links resolved
  std::string temp_;    // empty when writing in place
  bool inPlace_ = false;
  std::string failure_;
};

// The temporary file name AtomicOutputFile uses for `target` with the random part `unique`
// (12 letters and digits): "<target>.tqs-<unique>.partial".
std::string TemporaryNameOf(std::string_view target, std::string_view unique);
// Such a name with a fresh random part.
std::string NewTemporaryNameOf(std::string_view target);
// Whether a file name has the form of such a temporary.
bool IsTemporaryName(std::string_view name);
// Removes the temporaries in `dir` left by writers that died before finishing, and only those:
// files of the temporary form that no live process is writing. Returns how many were removed.
int RemoveAbandonedTemporaries(const std::string& dir);

}  // namespace tqs
