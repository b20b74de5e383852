// Files: opening with the library's modes, reporting outputs that fail, search and path joining.
#include "text/files.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "text/diagnostics.h"
#include "text/strings.h"

namespace fs = std::filesystem;

namespace {

// Opens and closes files for three kinds of handle, finds files and builds paths. Only the
// kvf_oefstream overloads report failures as diagnostics: opening reports through
// ReportOutputFailure, closing through ReportCloseFailure, which words the message by whether the
// target may have been touched. The other overloads leave failures to the caller.
constexpr char kSeparator = static_cast<char>(fs::path::preferred_separator);

bool IsSeparator(char c) { return c == '/' || c == kSeparator; }

}  // namespace

EZN_File_RetVal ZN_OpenFile(const char* path, EZN_OpenFile_Options mode, std::fstream& stream) {
  // Opening a stream that is already open would fail, and error flags from earlier use are cleared
  // so the reused stream starts fresh.
  if (stream.is_open()) stream.close();
  stream.clear();
  std::ios::openmode how = std::ios::in;
  // Truncates the target at once, unlike the replacing kvf_oefstream overload. Modes other than
  // write and append read.
  if (mode == EZN_Write) how = std::ios::out | std::ios::trunc;
  if (mode == EZN_Append) how = std::ios::out | std::ios::app;
  stream.open(path, how | std::ios::binary);
  return stream.is_open() ? EZN_File_OK : EZN_File_Error;
}

EZN_File_RetVal ZN_OpenFile(const char* path, EZN_OpenFile_Options mode, kvf_oefstream& stream,
                            bool /*shared*/) {
  // An output stream can't read, so other modes are refused: pending output is discarded and the
  // bad state makes later writes fail. No diagnostic is reported.
  if (mode != EZN_Write && mode != EZN_Append) {
    stream.Discard();
    stream.setstate(std::ios::badbit);
    return EZN_File_Error;
  }
  const bool append = mode == EZN_Append;
  if (stream.Open(path, append ? tqs::AtomicOutputFile::Mode::Append
                               : tqs::AtomicOutputFile::Mode::Replace)) {
    return EZN_File_OK;
  }
  tqs::ReportOutputFailure(
      path, "not written: " + stream.Failure() +
                (append ? "; nothing is added to it" : "; nothing there is replaced"));
  return EZN_File_Error;
}

EZN_File_RetVal ZN_OpenFile(const char* path, EZN_OpenFile_Options mode, std::FILE*& handle) {
  const char* how = mode == EZN_Write ? "wb" : (mode == EZN_Append ? "ab" : "rb");
  handle = std::fopen(path, how);
  return handle != nullptr ? EZN_File_OK : EZN_File_Error;
}

void ZN_CloseFile(std::fstream& stream) {
  if (stream.is_open()) stream.close();
}

void ZN_CloseFile(kvf_oefstream& stream) {
  // Close runs only on an open stream, and its result decides whether anything is reported;
  // closing twice is silent.
  if (!stream.IsOpen() || stream.Close()) return;
  tqs::ReportCloseFailure(stream.Path(), stream.InPlace(), stream.Failure());
}

void ZN_CloseFile(std::FILE*& handle) {
  if (handle != nullptr) std::fclose(handle);
  // Nulled so that a second call does nothing.
  handle = nullptr;
}

// Returns 0 when found and 1 otherwise, leaving the buffer untouched in that case.
int ZNSearchFile(const char* name, const char* dir, char* found, int size) {
  if (name == nullptr || dir == nullptr || found == nullptr || size <= 0) return 1;
  std::string path = tqs::JoinPath(dir, name);
  std::error_code ec;
  // The error code form keeps an unreadable path from throwing; it counts as not found.
  if (!fs::is_regular_file(path, ec)) return 1;
  // The size includes the terminating zero: a path of 10 characters needs 11.
  if (path.size() + 1 > static_cast<std::size_t>(size)) return 1;
  ZN_strcpy(found, static_cast<std::size_t>(size), path.c_str());
  return 0;
}

namespace tqs {

void ReportCloseFailure(std::string_view path, bool inPlace, std::string_view failure) {
  std::string message(inPlace ? "written only in part: " : "not written: ");
  message += failure;
  if (!inPlace) message += "; nothing there is replaced";
  ReportOutputFailure(path, std::move(message));
}

// "a/b.txt" gives "a"; a bare file name gives an empty string, which JoinPath accepts.
std::string DirectoryOf(std::string_view path) { return fs::path(path).parent_path().string(); }

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  // An empty directory gets no separator, since that would turn a relative name into one at the
  // root.
  if (!path.empty() && !IsSeparator(path.back())) path += kSeparator;
  path += name;
  return path;
}

std::string SafeFileNamePart(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, because bytes from 0x80 up could be negative as char and be taken for control
    // characters; this way UTF-8 text is kept.
    auto u = static_cast<unsigned char>(c);
    bool bad = u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' ||
               c == '"' || c == '<' || c == '>' || c == '|';
    out += bad ? '_' : c;
  }
  // ".." (or "." alone) would name a directory rather than a file part.
  for (std::size_t p = out.find(".."); p != std::string::npos; p = out.find("..", p)) {
    // Both dots are replaced, so the search goes on from the same place without finding them
    // again: "a...b" becomes "a__.b".
    out[p] = '_';
    out[p + 1] = '_';
  }
  if (out == ".") out = "_";
  return out;
}

}  // namespace tqs
