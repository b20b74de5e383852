// AtomicOutputFile: unique exclusive temporaries, durable replacement, in-place devices.
#include "text/atomic_output_file.h"

#include <filesystem>
#include <random>
#include <streambuf>
#include <system_error>
#include <vector>

#include "text/analysis_files.h"
#include "text/files.h"
#include "text/native_file.h"
#include "text/number_format.h"

namespace fs = std::filesystem;

namespace tqs {
namespace {

constexpr std::string_view kTempTag = ".tqs-";
constexpr std::string_view kTempSuffix = files::kTemporarySuffix;
constexpr std::size_t kUniqueLength = 12;
constexpr std::string_view kUniqueAlphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr int kMaxLinks = 40;
constexpr int kMaxAttempts = 64;

std::string RandomUnique() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kUniqueAlphabet.size() - 1);
  std::string unique(kUniqueLength, '0');
  for (char& c : unique) c = kUniqueAlphabet[pick(engine)];
  return unique;
}

// The file a chain of symbolic links ends at; empty when the chain loops.
std::string ResolveLinks(const std::string& path) {
  fs::path p = path;
  for (int i = 0; i < kMaxLinks; ++i) {
    if (native::KindOf(p.string()) != native::Kind::Symlink) return p.string();
    std::error_code ec;
    fs::path next = fs::read_symlink(p, ec);
    if (ec) return p.string();
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  return {};
}

}  // namespace

// The stream's buffer: collects text and hands it to the native file in large writes, keeping
// the first error.
class AtomicOutputFile::Buffer : public std::streambuf {
 public:
  static constexpr std::size_t kSize = 64 * 1024;

  explicit Buffer(native::File file) : file_(std::move(file)), data_(kSize) {
    setp(data_.data(), data_.data() + data_.size());
  }

  native::File& File() { return file_; }
  const std::string& Error() const { return error_; }

 protected:
  int_type overflow(int_type ch) override {
    if (!Drain()) return traits_type::eof();
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
    return ch;
  }

  std::streamsize xsputn(const char* s, std::streamsize n) override {
    if (n >= static_cast<std::streamsize>(data_.size())) {
      if (!Drain() || !file_.Write(s, static_cast<std::size_t>(n), error_)) return 0;
      return n;
    }
    return std::streambuf::xsputn(s, n);
  }

  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    if (!error_.empty()) return false;
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    setp(data_.data(), data_.data() + data_.size());
    return pending == 0 || file_.Write(data_.data(), pending, error_);
  }

  native::File file_;
  std::vector<char> data_;
  std::string error_;
};

// Numbers are written in the classic locale whatever the process's global one, so that a file
// reads the same on every machine, and through NumberFormat, which writes doubles faster.
AtomicOutputFile::AtomicOutputFile() : std::ostream(nullptr) { imbue(OutputLocale()); }

AtomicOutputFile::~AtomicOutputFile() { Discard(); }

bool AtomicOutputFile::IsOpen() const { return buf_ != nullptr; }

std::string AtomicOutputFile::Failure() const {
  if (failure_.empty() && buf_ && !buf_->Error().empty()) return "writing failed: " + buf_->Error();
  return failure_;
}

bool AtomicOutputFile::Fail(std::string why) {
  failure_ = std::move(why);
  setstate(std::ios::badbit);
  return false;
}

bool AtomicOutputFile::Open(const std::string& path, Mode mode) {
  Discard();
  clear();
  failure_.clear();
  target_ = path;
  final_ = path;
  temp_.clear();
  inPlace_ = true;
  native::File file;
  std::string error;
  if (mode == Mode::Append) {
    if (native::KindOf(path) == native::Kind::Directory) return Fail("it is a directory");
    if (!native::OpenForWriting(path, true, file, error)) {
      return Fail("cannot open it for appending: " + error);
    }
  } else {
    final_ = ResolveLinks(path);
    if (final_.empty()) return Fail("its symbolic links form a loop");
    const native::Kind kind = native::KindOf(final_);
    if (kind == native::Kind::Directory) return Fail("it is a directory");
    if (kind == native::Kind::Other) {
      if (!native::OpenForWriting(final_, false, file, error)) {
        return Fail("cannot open it for writing: " + error);
      }
    } else {
      inPlace_ = false;
      native::Created created = native::Created::Exists;
      for (int i = 0; i < kMaxAttempts && created == native::Created::Exists; ++i) {
        temp_ = NewTemporaryNameOf(final_);
        created = native::CreateNew(temp_, file, error);
      }
      if (created != native::Created::Ok) {
        temp_.clear();
        if (created == native::Created::Exists) error = "every name tried is taken";
        return Fail("cannot create a temporary file beside it: " + error);
      }
      // A replaced file keeps its permissions, as after an editor's save.
      std::error_code ec;
      if (kind == native::Kind::Regular) {
        fs::permissions(temp_, fs::status(final_, ec).permissions(), ec);
      }
    }
  }
  buf_ = std::make_unique<Buffer>(std::move(file));
  rdbuf(buf_.get());
  return true;
}

bool AtomicOutputFile::Close() { return EndWriting(true) && (temp_.empty() || ReplaceTarget()); }

bool AtomicOutputFile::EndWriting(bool sync) {
  if (!buf_) return false;
  flush();
  std::string error = buf_->Error();
  bool ok = good() && error.empty();
  if (ok && sync && !buf_->File().Sync(error)) ok = false;
  std::string closeError;
  if (!buf_->File().Close(closeError) && ok) {
    ok = false;
    error = closeError;
  }
  rdbuf(nullptr);
  buf_.reset();
  if (ok) {
    failure_.clear();
    return true;
  }
  Fail(error.empty() ? "writing failed" : "writing failed: " + error);
  DropTemporary();
  return false;
}

bool AtomicOutputFile::ReplaceTarget() {
  std::string error;
  const bool ok = native::Replace(temp_, final_, error);
  if (ok) {
    native::SyncDirectory(DirectoryOf(final_));
  } else {
    Fail("cannot rename the temporary file over it: " + error);
    DropTemporary();
  }
  temp_.clear();
  return ok;
}

void AtomicOutputFile::DropTemporary() {
  if (temp_.empty()) return;
  std::error_code ec;
  fs::remove(temp_, ec);
  temp_.clear();
}

void AtomicOutputFile::Discard() {
  if (!buf_) return;
  rdbuf(nullptr);
  buf_.reset();
  DropTemporary();
}

std::string TemporaryNameOf(std::string_view target, std::string_view unique) {
  std::string name(target);
  name += kTempTag;
  name += unique;
  name += kTempSuffix;
  return name;
}

std::string NewTemporaryNameOf(std::string_view target) {
  return TemporaryNameOf(target, RandomUnique());
}

bool IsTemporaryName(std::string_view name) {
  const std::size_t tail = kTempTag.size() + kUniqueLength + kTempSuffix.size();
  if (name.size() <= tail || !name.ends_with(kTempSuffix)) return false;
  const std::string_view tag = name.substr(name.size() - tail, kTempTag.size());
  const std::string_view unique = name.substr(name.size() - tail + kTempTag.size(), kUniqueLength);
  return tag == kTempTag && unique.find_first_not_of(kUniqueAlphabet) == std::string_view::npos;
}

int RemoveAbandonedTemporaries(const std::string& dir) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    const fs::path& path = it->path();
    if (!IsTemporaryName(path.filename().string())) continue;
    if (native::KindOf(path.string()) != native::Kind::Regular) continue;
    if (native::RemoveIfAbandoned(path.string())) ++removed;
  }
  return removed;
}

}  // namespace tqs
