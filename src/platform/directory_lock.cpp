// DirectoryLock: one system lock per directory and process, counted across nested holders.
#include "platform/directory_lock.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

#include "text/atomic_output_file.h"
#include "text/diagnostics.h"
#include "text/native_file.h"

namespace fs = std::filesystem;

namespace tqs {
namespace {

// Shares one system lock per directory among the holders in this process. The registry maps a
// directory's key to its lock and a holder count, both guarded by the registry's mutex. A
// DirectoryLock keeps just the key, and an empty key means it holds nothing. Acquire adds a
// holder, Release takes one away, and the entry goes with the last.
struct HeldLock {
  native::File lock;
  int holders = 0;
};

struct Registry {
  std::mutex mutex;
  std::map<std::string, HeldLock> held;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Spellings of one existing directory must give one key, or nested holders would not find each
// other: "runs" and "runs/../runs" meet here. If resolving fails, the text as given is the key.
std::string KeyOf(const std::string& dir) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(dir.empty() ? "." : dir, ec);
  return ec ? dir : canonical.string();
}

}  // namespace

// Emptying the source's key hands over its share of the count; otherwise both destructors would
// release it.
DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : key_(std::exchange(other.key_, {})), failure_(std::move(other.failure_)) {}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    Release();
    key_ = std::exchange(other.key_, {});
    failure_ = std::move(other.failure_);
  }
  return *this;
}

DirectoryLock::Result DirectoryLock::Acquire(const std::string& dir, bool wait) {
  Release();
  failure_.clear();
  const std::string key = KeyOf(dir);
  Registry& registry = TheRegistry();
  {
    std::lock_guard guard(registry.mutex);
    if (auto it = registry.held.find(key); it != registry.held.end()) {
      ++it->second.holders;
      key_ = key;
      return Result::Locked;
    }
  }
  // The wait happens outside the registry, so other directories stay free to lock meanwhile.
  native::File lock;
  switch (native::LockDirectory(key, wait, lock, failure_)) {
    case native::Locked::Busy:
      return Result::Busy;
    case native::Locked::Failed:
      return Result::Failed;
    case native::Locked::Ok:
      break;
  }
  std::lock_guard guard(registry.mutex);
  HeldLock& held = registry.held[key];
  // Another thread may have registered the directory during the unguarded call; then the count
  // grows and the local lock goes on return.
  if (held.holders++ == 0) {
    held.lock = std::move(lock);
    RemoveAbandonedTemporaries(key);
  }
  key_ = key;
  return Result::Locked;
}

void DirectoryLock::Release() {
  if (key_.empty()) return;
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.mutex);
  // With two holders, the first release leaves 1 and keeps the entry; the second reaches 0 and
  // erases it.
  if (auto it = registry.held.find(key_); it != registry.held.end() && --it->second.holders == 0) {
    registry.held.erase(it);
  }
  key_.clear();
}

DirectoryLock LockForRun(const std::string& dir) {
  DirectoryLock lock;
  // Trying without waiting first lets the warning go out before the call that blocks.
  DirectoryLock::Result result = lock.Acquire(dir, false);
  if (result == DirectoryLock::Result::Busy) {
    ReportWarning(dir, 0, "another run is using this analysis directory; waiting for it to end");
    result = lock.Acquire(dir, true);
  }
  std::error_code ec;
  if (result == DirectoryLock::Result::Failed && fs::is_directory(dir, ec)) {
    ReportWarning(dir, 0,
                  "the analysis directory cannot be locked (" + lock.Failure() +
                      "); a run started on it meanwhile could mix its outputs with this one's");
  }
  return lock;
}

}  // namespace tqs
