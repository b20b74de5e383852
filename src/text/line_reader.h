// The one way text files are read: line by line, at most 511 characters a line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tqs {

// Streams a file through a large buffer, so that a million-line file costs little more than its
// bytes. A line longer than the limit ends the reading as the end of the file does (and is
// reported on the diagnostics channel). A trailing carriage return is dropped, so files written
// with either line ending read alike. A file that cannot be opened or read to its end (too many
// open files, no memory for the buffer, an I/O error) says so with the system's reason, so that
// no reader takes a failed read for the end of the file.
class LineReader {
 public:
  static constexpr std::size_t kMaxLine = 511;

  // Failed: the file could not be read on; what was returned before is all there is.
  enum class Status { Line, End, TooLong, Failed };

  LineReader() = default;
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // False when the file cannot be opened; Failure() then says why, and Missing() whether it is
  // simply not there.
  [[nodiscard]] bool Open(const std::string& path);
  // Opens the file for the lines that begin at a byte offset in [from, until): the line that
  // `from` falls inside, if it does not begin there, is left to whoever reads the bytes before it,
  // and the last line may run past `until`. Line numbers count from the first line of the range,
  // so that the file can be read in pieces, each line in exactly one of them. False, with the
  // reason, when the file cannot be opened or its range reached.
  [[nodiscard]] bool OpenRange(const std::string& path, std::uint64_t from, std::uint64_t until);
  bool IsOpen() const { return file_ != nullptr; }
  void Close();

  // The next line, valid until the next call. After End, TooLong or Failed every call returns End.
  [[nodiscard]] Status Next(std::string_view& line);
  // Number of the line last returned, from 1.
  long LineNumber() const { return lineNumber_; }
  // The byte offset in the file at which the next line begins.
  std::uint64_t Offset() const { return base_ + begin_; }
  const std::string& Path() const { return path_; }
  // The line last returned was the file's last and had no line end: a file written to the end
  // has one, so the file may have been cut short inside that line.
  bool LastLineUnterminated() const { return unterminated_; }
  // The last Open failed, or a read since: the system's reason, e.g. "Too many open files".
  bool Failed() const { return !failure_.empty(); }
  const std::string& Failure() const { return failure_; }
  // The last Open failed because nothing is there by that name.
  bool Missing() const { return missing_; }

 private:
  bool Fill();
  Status ReadNext(std::string_view& line);
  // Records the reason of a failed open or read and ends the reading.
  void Fail(int error);
  // Passes the bytes up to and including the next line end, however many.
  void SkipPastLineEnd();

  std::FILE* file_ = nullptr;
  std::string path_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  // The file offset of buffer_[0], and where the range ends.
  std::uint64_t base_ = 0;
  std::uint64_t until_ = std::numeric_limits<std::uint64_t>::max();
  bool eof_ = false;
  bool finished_ = false;
  bool unterminated_ = false;
  bool missing_ = false;
  std::string failure_;
  long lineNumber_ = 0;
};

// In the bounding-box and parameters files a line beginning with '#' is a comment.
inline bool IsComment(std::string_view line) { return !line.empty() && line.front() == '#'; }

}  // namespace tqs
