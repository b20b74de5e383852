// The exported face of the directory lock.
#include "tqsolver/run_lock.h"

#include "platform/directory_lock.h"

// Wraps a DirectoryLock behind a pointer and translates its results into the exported ones. Moving
// hands the pointer over, so a moved-from object has none; Acquire then makes a new lock, and the
// other methods treat it as not held.
TQS_RunLock::TQS_RunLock() : lock_(std::make_unique<tqs::DirectoryLock>()) {}

TQS_RunLock::~TQS_RunLock() = default;

TQS_RunLock::TQS_RunLock(TQS_RunLock&& other) noexcept = default;

// The lock this object had before is destroyed, which releases it.
TQS_RunLock& TQS_RunLock::operator=(TQS_RunLock&& other) noexcept = default;

TQS_RunLock::Result TQS_RunLock::Acquire(const std::string& dir, bool wait) {
  if (!lock_) lock_ = std::make_unique<tqs::DirectoryLock>();
  switch (lock_->Acquire(dir, wait)) {
    case tqs::DirectoryLock::Result::Locked:
      return Locked;
    case tqs::DirectoryLock::Result::Busy:
      return Busy;
    case tqs::DirectoryLock::Result::Failed:
      break;
  }
  return Failed;
}

void TQS_RunLock::Release() {
  if (lock_) lock_->Release();
}

bool TQS_RunLock::Held() const { return lock_ && lock_->Held(); }

std::string TQS_RunLock::Failure() const { return lock_ ? lock_->Failure() : std::string(); }
