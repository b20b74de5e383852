// POSIX and Windows implementations of the native file calls.
#include "text/native_file.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include <filesystem>

#include "text/analysis_files.h"
#else
#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tqs::native {

struct Access {
  static std::intptr_t& Handle(File& f) { return f.handle_; }
  static std::intptr_t Handle(const File& f) { return f.handle_; }
};

File::~File() {
  // A file closed here is one whose writer gave up on it: there is no one left to tell.
  std::string ignored;
  static_cast<void>(Close(ignored));
}

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    std::string ignored;
    static_cast<void>(Close(ignored));
    handle_ = std::exchange(other.handle_, -1);
  }
  return *this;
}

bool File::IsOpen() const { return handle_ != -1; }

#ifdef _WIN32

namespace {

HANDLE AsHandle(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }
std::intptr_t FromHandle(HANDLE h) {
  return h == INVALID_HANDLE_VALUE ? -1 : reinterpret_cast<std::intptr_t>(h);
}
std::wstring Wide(const std::string& path) { return std::filesystem::path(path).wstring(); }

// The message of the matching POSIX error where there is one, so that a failure reads the same on
// every platform ("No such file or directory", not "Path not found").
std::string ErrorText(DWORD error) {
  const std::error_code code(static_cast<int>(error), std::system_category());
  const std::error_condition portable = code.default_error_condition();
  return portable.category() == std::generic_category() ? portable.message() : code.message();
}

}  // namespace

std::string LastError() { return ErrorText(::GetLastError()); }

unsigned UsableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (!::GetProcessAffinityMask(::GetCurrentProcess(), &process, &system) || process == 0) {
    return 1;
  }
  unsigned count = 0;
  for (; process != 0; process &= process - 1) ++count;
  return count;
}

Kind KindOf(const std::string& path) {
  const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return Kind::Missing;
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return Kind::Symlink;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Kind::Directory;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return Kind::Other;
  return Kind::Regular;
}

bool File::Write(const char* data, std::size_t size, std::string& error) {
  while (size > 0) {
    const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!::WriteFile(AsHandle(handle_), data, chunk, &written, nullptr) || written == 0) {
      error = LastError();
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

bool File::Sync(std::string& error) {
  // Devices and pipes cannot be flushed, and need not be.
  if (::GetFileType(AsHandle(handle_)) != FILE_TYPE_DISK) return true;
  if (::FlushFileBuffers(AsHandle(handle_))) return true;
  error = LastError();
  return false;
}

bool File::Close(std::string& error) {
  if (handle_ == -1) return true;
  const bool ok = ::CloseHandle(AsHandle(std::exchange(handle_, -1))) != 0;
  if (!ok) error = LastError();
  return ok;
}

Created CreateNew(const std::string& path, File& file, std::string& error) {
  // No delete sharing: while the writer holds the file, RemoveIfAbandoned cannot remove it.
  HANDLE h = ::CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) return Created::Exists;
    error = ErrorText(code);
    return Created::Failed;
  }
  file = File();
  Access::Handle(file) = FromHandle(h);
  return Created::Ok;
}

bool OpenForWriting(const std::string& path, bool append, File& file, std::string& error) {
  const DWORD access = append ? FILE_APPEND_DATA : GENERIC_WRITE;
  HANDLE h = ::CreateFileW(Wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           append ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    error = LastError();
    return false;
  }
  file = File();
  Access::Handle(file) = FromHandle(h);
  return true;
}

bool Replace(const std::string& from, const std::string& to, std::string& error) {
  if (::MoveFileExW(Wide(from).c_str(), Wide(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  error = LastError();
  return false;
}

bool Link(const std::string& existing, const std::string& alias, std::string& error) {
  if (::CreateHardLinkW(Wide(alias).c_str(), Wide(existing).c_str(), nullptr)) return true;
  error = LastError();
  return false;
}

void SyncDirectory(const std::string& /*dir*/) {}

bool OpenFileSystemSync(const std::string& /*dir*/, File& /*handle*/, std::string& error) {
  error = "no sync of a whole volume without administrator rights";
  return false;
}

bool SyncFileSystem(File& /*handle*/, std::string& error) {
  error = "no sync of a whole volume";
  return false;
}

bool IsOnFileSystemOf(const File& /*handle*/, const std::string& /*path*/) { return false; }

bool RemoveIfAbandoned(const std::string& path) {
  // A writer's handle shares no delete access, so this fails while the file is being written.
  return ::DeleteFileW(Wide(path).c_str()) != 0;
}

namespace {

// Whether `h` is still the file at `path`: a directory swapped in meanwhile holds a new lock file.
bool IsFileAt(HANDLE h, const std::wstring& path) {
  const HANDLE now =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  if (now == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION a{};
  BY_HANDLE_FILE_INFORMATION b{};
  const bool same = ::GetFileInformationByHandle(h, &a) && ::GetFileInformationByHandle(now, &b) &&
                    a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
                    a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  ::CloseHandle(now);
  return same;
}

}  // namespace

Locked LockDirectory(const std::string& dir, bool wait, File& lock, std::string& error) {
  const std::wstring path = (std::filesystem::path(dir) / files::kLockFile).wstring();
  while (true) {
    HANDLE h = INVALID_HANDLE_VALUE;
    // A lock file being deleted by its last holder refuses new handles for a moment.
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
      h = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
      if (h == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_ACCESS_DENIED) break;
      if (h == INVALID_HANDLE_VALUE) ::Sleep(10);
    }
    if (h == INVALID_HANDLE_VALUE) {
      error = LastError();
      return Locked::Failed;
    }
    OVERLAPPED whole{};
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    if (!::LockFileEx(h, flags, 0, MAXDWORD, MAXDWORD, &whole)) {
      const DWORD code = ::GetLastError();
      ::CloseHandle(h);
      if (code == ERROR_LOCK_VIOLATION || code == ERROR_IO_PENDING) return Locked::Busy;
      error = ErrorText(code);
      return Locked::Failed;
    }
    // The directory was replaced while this process waited: lock the one there now.
    if (wait && !IsFileAt(h, path)) {
      ::CloseHandle(h);
      continue;
    }
    lock = File();
    Access::Handle(lock) = FromHandle(h);
    return Locked::Ok;
  }
}

#else

namespace {

int Fd(std::intptr_t h) { return static_cast<int>(h); }

}  // namespace

std::string LastError() { return std::generic_category().message(errno); }

unsigned UsableProcessors() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    const int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<unsigned>(count);
  }
#endif
  // Without an affinity call (or past the 1024 processors a cpu_set_t holds), the machine's count.
  return std::max(1u, std::thread::hardware_concurrency());
}

Kind KindOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return Kind::Missing;
  if (S_ISREG(st.st_mode)) return Kind::Regular;
  if (S_ISDIR(st.st_mode)) return Kind::Directory;
  if (S_ISLNK(st.st_mode)) return Kind::Symlink;
  return Kind::Other;
}

bool File::Write(const char* data, std::size_t size, std::string& error) {
  while (size > 0) {
    const ssize_t n = ::write(Fd(handle_), data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? LastError() : "nothing could be written";
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool File::Sync(std::string& error) {
  // The data and the size are what a reader after a crash needs; the file times are not worth
  // the second journal write that fsync adds.
#ifdef __APPLE__
  const int rc = ::fsync(Fd(handle_));
#else
  const int rc = ::fdatasync(Fd(handle_));
#endif
  if (rc == 0) return true;
  // Pipes, terminals and character devices cannot be synced, and need not be.
  if (errno == EINVAL || errno == EROFS || errno == ENOTSUP) return true;
  error = LastError();
  return false;
}

bool File::Close(std::string& error) {
  if (handle_ == -1) return true;
  const bool ok = ::close(Fd(std::exchange(handle_, -1))) == 0 || errno == EINTR;
  if (!ok) error = LastError();
  return ok;
}

Created CreateNew(const std::string& path, File& file, std::string& error) {
  const int fd =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    if (errno == EEXIST) return Created::Exists;
    error = LastError();
    return Created::Failed;
  }
  // The lock tells RemoveIfAbandoned that the writer is alive; it ends with the process.
  ::flock(fd, LOCK_EX | LOCK_NB);
  file = File();
  Access::Handle(file) = fd;
  return Created::Ok;
}

bool OpenForWriting(const std::string& path, bool append, File& file, std::string& error) {
  const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | (append ? O_APPEND | O_CREAT : 0);
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) {
    error = LastError();
    return false;
  }
  file = File();
  Access::Handle(file) = fd;
  return true;
}

bool Replace(const std::string& from, const std::string& to, std::string& error) {
  if (::rename(from.c_str(), to.c_str()) == 0) return true;
  error = LastError();
  return false;
}

bool Link(const std::string& existing, const std::string& alias, std::string& error) {
  if (::link(existing.c_str(), alias.c_str()) == 0) return true;
  error = LastError();
  return false;
}

void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool OpenFileSystemSync(const std::string& dir, File& handle, std::string& error) {
#ifdef __linux__
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = LastError();
    return false;
  }
  handle = File();
  Access::Handle(handle) = fd;
  return true;
#else
  (void)dir;
  (void)handle;
  error = "no sync of a whole file system here";
  return false;
#endif
}

bool SyncFileSystem(File& handle, std::string& error) {
#ifdef __linux__
  // Reports a failed write-back of any file on the file system since the handle was opened.
  if (::syncfs(Fd(Access::Handle(handle))) == 0) return true;
  error = LastError();
#else
  (void)handle;
  error = "no sync of a whole file system here";
#endif
  return false;
}

bool IsOnFileSystemOf(const File& handle, const std::string& path) {
  struct stat dir {};
  struct stat file {};
  return ::fstat(Fd(Access::Handle(handle)), &dir) == 0 && ::stat(path.c_str(), &file) == 0 &&
         dir.st_dev == file.st_dev;
}

bool RemoveIfAbandoned(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  bool removed = false;
  struct stat opened {};
  struct stat named {};
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
      ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
      opened.st_ino == named.st_ino) {
    removed = ::unlink(path.c_str()) == 0;
  }
  ::close(fd);
  return removed;
}

Locked LockDirectory(const std::string& dir, bool wait, File& lock, std::string& error) {
  const char* path = dir.empty() ? "." : dir.c_str();
  // A directory may be replaced while a waiting process sleeps on its lock (tqs solve swaps in a
  // new one): the lock then guards a directory no longer at `dir`, and is taken again on the one
  // that is.
  while (true) {
    const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
      error = LastError();
      return Locked::Failed;
    }
    int rc = 0;
    do {
      rc = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
      const bool busy = errno == EWOULDBLOCK;
      if (!busy) error = LastError();
      ::close(fd);
      return busy ? Locked::Busy : Locked::Failed;
    }
    struct stat locked {};
    struct stat current {};
    if (::fstat(fd, &locked) == 0 && ::stat(path, &current) == 0 &&
        (locked.st_dev != current.st_dev || locked.st_ino != current.st_ino)) {
      ::close(fd);
      continue;
    }
    lock = File();
    Access::Handle(lock) = fd;
    return Locked::Ok;
  }
}

#endif

}  // namespace tqs::native
