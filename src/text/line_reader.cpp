// Buffered line reading with the 511-character line limit.
#include "text/line_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <system_error>

#include "text/diagnostics.h"

namespace tqs {
namespace {
constexpr std::size_t kChunk = 1 << 20;
constexpr std::size_t kSmallestChunk = 4096;

// A small file gets a buffer of its size (it grows if the file does meanwhile): a run reads many
// small files, and clearing a full chunk for each would cost more than reading it.
std::size_t FirstChunk(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size >= kChunk) return kChunk;
  return std::max(kSmallestChunk, static_cast<std::size_t>(size) + 1);
}
}  // namespace

LineReader::~LineReader() { Close(); }

bool LineReader::Open(const std::string& path) {
  Close();
  path_ = path;
  failure_.clear();
  missing_ = false;
  errno = 0;
  file_ = std::fopen(path.c_str(), "rb");
  if (file_ == nullptr) {
    const int error = errno != 0 ? errno : EIO;
    missing_ = error == ENOENT || error == ENOTDIR;
    failure_ = std::generic_category().message(error);
    return false;
  }
  try {
    buffer_.resize(FirstChunk(path));
  } catch (const std::bad_alloc&) {
    Close();
    failure_ = std::generic_category().message(ENOMEM);
    return false;
  }
  begin_ = end_ = 0;
  base_ = 0;
  until_ = std::numeric_limits<std::uint64_t>::max();
  eof_ = finished_ = unterminated_ = false;
  lineNumber_ = 0;
  return true;
}

bool LineReader::OpenRange(const std::string& path, std::uint64_t from, std::uint64_t until) {
  if (!Open(path)) return false;
  std::uint64_t start = from > 0 ? from - 1 : 0;
  // Room for the range and its last line in one read, where the range is short.
  const std::uint64_t span = until > start ? until - start : 0;
  try {
    buffer_.resize(span < kChunk ? static_cast<std::size_t>(span) + 2 * kMaxLine + 2 : kChunk);
  } catch (const std::bad_alloc&) {
    Close();
    failure_ = std::generic_category().message(ENOMEM);
    return false;
  }
  // fseek takes a long, which may be 32 bits: the offset is reached in steps.
  base_ = start;
  while (start > 0) {
    const auto step = static_cast<long>(std::min<std::uint64_t>(
        start, static_cast<std::uint64_t>(std::numeric_limits<long>::max())));
    if (std::fseek(file_, step, SEEK_CUR) != 0) {
      Fail(errno);
      break;
    }
    start -= static_cast<std::uint64_t>(step);
  }
  // The byte before `from` ends a line exactly when a line begins at `from`.
  if (from > 0 && !Failed()) SkipPastLineEnd();
  until_ = until;
  return !Failed();
}

void LineReader::SkipPastLineEnd() {
  for (;;) {
    const void* nl = std::memchr(buffer_.data() + begin_, '\n', end_ - begin_);
    if (nl != nullptr) {
      begin_ = static_cast<std::size_t>(static_cast<const char*>(nl) - buffer_.data()) + 1;
      return;
    }
    begin_ = end_;
    if (!Fill()) return;
  }
}

void LineReader::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

void LineReader::Fail(int error) {
  if (failure_.empty()) failure_ = std::generic_category().message(error != 0 ? error : EIO);
  finished_ = eof_ = true;
}

bool LineReader::Fill() {
  if (eof_ || file_ == nullptr) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    base_ += begin_;
    begin_ = 0;
  }
  if (end_ == buffer_.size()) {
    try {
      buffer_.resize(buffer_.size() * 2);
    } catch (const std::bad_alloc&) {
      Fail(ENOMEM);
      return false;
    }
  }
  errno = 0;
  std::size_t got = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
  end_ += got;
  if (got == 0) {
    // A read error is not the end of the file: the lines after it exist, unread.
    if (std::ferror(file_) != 0) {
      Fail(errno);
      return false;
    }
    eof_ = true;
  }
  return got > 0;
}

LineReader::Status LineReader::Next(std::string_view& line) {
  if (finished_ || file_ == nullptr) return Status::End;
  const Status status = ReadNext(line);
  // A failed read ends the reading even inside the last line: the line may be cut short.
  if (Failed()) return Status::Failed;
  return status;
}

LineReader::Status LineReader::ReadNext(std::string_view& line) {
  if (Offset() >= until_) {
    finished_ = true;
    return Status::End;
  }
  std::size_t searched = 0;  // bytes of the current line already searched for its end
  for (;;) {
    std::size_t from = begin_ + searched;
    const void* nl = std::memchr(buffer_.data() + from, '\n', end_ - from);
    std::size_t stop = end_;
    std::size_t next = end_;
    if (nl != nullptr) {
      stop = static_cast<std::size_t>(static_cast<const char*>(nl) - buffer_.data());
      next = stop + 1;
    } else if (end_ - begin_ <= kMaxLine + 1) {
      // Not yet sure how long the line is: read on (Fill moves the line to the buffer's front).
      searched = end_ - begin_;
      if (Fill()) continue;
      if (end_ == begin_) {
        finished_ = true;
        return Status::End;
      }
      stop = next = end_;  // the last line, without an end of line
      unterminated_ = true;
    }
    std::size_t length = stop - begin_;
    if (length > 0 && buffer_[begin_ + length - 1] == '\r') --length;
    ++lineNumber_;
    if (length > kMaxLine) {
      finished_ = true;
      ReportWarning(path_, lineNumber_,
                    "line longer than 511 characters; the rest of the file is not read");
      return Status::TooLong;
    }
    line = std::string_view(buffer_.data() + begin_, length);
    begin_ = next;
    return Status::Line;
  }
}

}  // namespace tqs
