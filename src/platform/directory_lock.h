// The advisory lock that lets one run at a time use an analysis directory.
#pragma once

#include <string>

namespace tqs {

// Holds the exclusive lock of a directory until destroyed. Within one process the lock is shared:
// a nested lock of a directory the process already holds is granted at once, so the command line
// can hold it around a whole command while the library takes it again for a calculation. The
// process that takes it first also removes the temporaries that dead writers left in the
// directory (RemoveAbandonedTemporaries).
class [[nodiscard]] DirectoryLock {
 public:
  enum class Result { Locked, Busy, Failed };

  DirectoryLock() = default;
  ~DirectoryLock() { Release(); }
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Takes the lock of `dir`, waiting for another process to release it when `wait`. Busy only
  // without waiting; Failed when the system cannot lock it (Failure() says why).
  [[nodiscard]] Result Acquire(const std::string& dir, bool wait);
  void Release();
  bool Held() const { return !key_.empty(); }
  const std::string& Failure() const { return failure_; }

 private:
  std::string key_;
  std::string failure_;
};

// The lock a calculation takes on its analysis directory for its whole length. Waiting for another
// process is announced, and a directory that exists but cannot be locked is reported, on the
// diagnostics channel; the calculation then goes on unlocked.
DirectoryLock LockForRun(const std::string& dir);

}  // namespace tqs
