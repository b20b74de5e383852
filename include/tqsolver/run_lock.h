// The lock that lets one run at a time use an analysis directory, for hosts and tools that run
// several steps on one directory and want no other process in between.
#pragma once

#include <memory>
#include <string>

#include "tqsolver/export.h"

namespace tqs {
class DirectoryLock;
}

// Holds the advisory lock of an analysis directory until released or destroyed: the lock every
// calculation and static check takes on its directory. Within one process it is shared, so the
// calculations run while it is held take it again at once, while another process (another host,
// another tqs) waits or is told the directory is busy.
class TQS_API TQS_RunLock {
 public:
  enum Result { Locked, Busy, Failed };

  TQS_RunLock();
  ~TQS_RunLock();
  TQS_RunLock(TQS_RunLock&& other) noexcept;
  TQS_RunLock& operator=(TQS_RunLock&& other) noexcept;
  TQS_RunLock(const TQS_RunLock&) = delete;
  TQS_RunLock& operator=(const TQS_RunLock&) = delete;

  // Takes the lock of `dir`, waiting for another process to release it when `wait`. Busy only
  // without waiting; Failed when the system cannot lock it (Failure() says why).
  [[nodiscard]] Result Acquire(const std::string& dir, bool wait);
  void Release();
  bool Held() const;
  std::string Failure() const;

 private:
  std::unique_ptr<tqs::DirectoryLock> lock_;
};
