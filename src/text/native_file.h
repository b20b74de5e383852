// The few operating-system calls that the standard library does not give: creating a file
// exclusively without following a link, writing, syncing and locking it, replacing one file by
// another, syncing a directory and a whole file system, and counting the processors the process
// may run on. POSIX and Windows branches live in native_file.cpp only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tqs::native {

// What a path names, without following a final symbolic link.
enum class Kind { Missing, Regular, Directory, Symlink, Other };
Kind KindOf(const std::string& path);

// An open file (or directory) of the operating system, closed when destroyed. Every failing
// operation returns false and leaves the system's reason in `error`.
class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool IsOpen() const;
  // Writes all of `data`, retrying short writes.
  [[nodiscard]] bool Write(const char* data, std::size_t size, std::string& error);
  // Waits until what was written is on the storage device.
  [[nodiscard]] bool Sync(std::string& error);
  [[nodiscard]] bool Close(std::string& error);

 private:
  friend struct Access;
  std::intptr_t handle_ = -1;
};

enum class Created { Ok, Exists, Failed };
// Creates `path` as a new, empty regular file for writing, failing with Exists when anything —
// a file, a directory, a symbolic link — is already there, so that no link is ever followed. The
// file is marked as being written (see RemoveIfAbandoned) until it is closed.
[[nodiscard]] Created CreateNew(const std::string& path, File& file, std::string& error);
// Opens an existing file for writing in place, or for appending (created when missing).
[[nodiscard]] bool OpenForWriting(const std::string& path, bool append, File& file,
                                  std::string& error);

// Renames `from` over `to` in one step.
[[nodiscard]] bool Replace(const std::string& from, const std::string& to, std::string& error);
// Gives the file `existing` the second name `alias` (a hard link), failing when `alias` exists.
[[nodiscard]] bool Link(const std::string& existing, const std::string& alias, std::string& error);
// Makes a rename in `dir` durable where the system allows it; a no-op elsewhere.
void SyncDirectory(const std::string& dir);
// One sync for many files. OpenFileSystemSync opens the directory `dir` before its files are
// written; SyncFileSystem then waits until everything written on that directory's file system is
// on its device, and fails when any write there failed since the directory was opened. Where the
// system has no such sync (Windows), OpenFileSystemSync fails and each file is synced on its own.
[[nodiscard]] bool OpenFileSystemSync(const std::string& dir, File& handle, std::string& error);
[[nodiscard]] bool SyncFileSystem(File& handle, std::string& error);
// Whether `path` lies on the file system of the directory `handle` opened by OpenFileSystemSync.
bool IsOnFileSystemOf(const File& handle, const std::string& path);
// Removes the regular file `path` unless a live process is still writing it (it was made by
// CreateNew and is not closed yet). True when it was removed.
bool RemoveIfAbandoned(const std::string& path);

enum class Locked { Ok, Busy, Failed };
// Takes the exclusive advisory lock of the directory `dir`, waiting for it when `wait`, held until
// `lock` is closed or the process ends. On POSIX the directory itself is locked, so no file is
// created; on Windows a hidden lock file inside it is locked and deleted when closed.
[[nodiscard]] Locked LockDirectory(const std::string& dir, bool wait, File& lock,
                                   std::string& error);

// The processors this process may run on: its affinity mask, which a batch scheduler, a container
// or `taskset` narrows, rather than every processor of the machine; at least 1.
unsigned UsableProcessors();

// The system's text for the last error of the calling thread.
std::string LastError();

}  // namespace tqs::native
