// Files: opening with the library's modes, atomic replacement of outputs, search and path joining.
#include "platform/files.h"

#include <filesystem>
#include <system_error>

#include "platform/strings.h"

namespace fs = std::filesystem;

namespace {

// Opens, closes and finds files, and builds paths and file names. A kvf_oefstream opened for
// writing fills a temporary file that Close renames over the target, while Discard deletes it; in
// append mode the bytes go straight into the target. An empty temp_ tells Close and Discard that
// there is nothing to rename or delete.
constexpr char kSeparator = static_cast<char>(fs::path::preferred_separator);

bool IsSeparator(char c) { return c == '/' || c == kSeparator; }

}  // namespace

// The base is built before buf_ exists, so it starts with no buffer; attaching buf_ here also
// clears the badbit that a null buffer sets.
kvf_oefstream::kvf_oefstream() : std::ostream(nullptr) { rdbuf(&buf_); }

kvf_oefstream::~kvf_oefstream() { Discard(); }

bool kvf_oefstream::Open(const std::string& path, EZN_OpenFile_Options mode) {
  // Reopening without Close drops the unfinished output, and clear() keeps its error bits from
  // failing the new one.
  Discard();
  clear();
  target_ = path;
  std::ios::openmode how = std::ios::out;
  if (mode == EZN_Append) {
    temp_.clear();
    how |= std::ios::app;
    if (!buf_.open(target_, how)) {
      setstate(std::ios::badbit);
      return false;
    }
    return true;
  }
  if (mode != EZN_Write) {
    setstate(std::ios::badbit);
    return false;
  }
  // Lying in the target's own directory, as "out.txt.partial" beside "out.txt", the temporary can
  // be renamed without crossing file systems.
  temp_ = target_ + ".partial";
  how |= std::ios::trunc;
  if (!buf_.open(temp_, how)) {
    temp_.clear();
    setstate(std::ios::badbit);
    return false;
  }
  return true;
}

bool kvf_oefstream::Close() {
  if (!buf_.is_open()) return false;
  flush();
  bool ok = good();
  // Closing writes out what is still buffered and can fail on a full disk, so its result must be
  // known before the rename.
  if (buf_.close() == nullptr) ok = false;
  if (temp_.empty()) return ok;
  std::error_code ec;
  if (ok) {
    fs::rename(temp_, target_, ec);
    ok = !ec;
  }
  // The outcome is already in ok, so an error from this removal does not alter what Close returns.
  if (!ok) fs::remove(temp_, ec);
  temp_.clear();
  return ok;
}

void kvf_oefstream::Discard() {
  if (!buf_.is_open()) return;
  buf_.close();
  if (!temp_.empty()) {
    std::error_code ec;
    fs::remove(temp_, ec);
    temp_.clear();
  }
}

EZN_File_RetVal ZN_OpenFile(const char* path, EZN_OpenFile_Options mode, std::fstream& stream) {
  if (stream.is_open()) stream.close();
  stream.clear();
  std::ios::openmode how = std::ios::in;
  if (mode == EZN_Write) how = std::ios::out | std::ios::trunc;
  if (mode == EZN_Append) how = std::ios::out | std::ios::app;
  stream.open(path, how);
  return stream.is_open() ? EZN_File_OK : EZN_File_Error;
}

EZN_File_RetVal ZN_OpenFile(const char* path, EZN_OpenFile_Options mode, kvf_oefstream& stream,
                            bool /*shared*/) {
  return stream.Open(path, mode) ? EZN_File_OK : EZN_File_Error;
}

EZN_File_RetVal ZN_OpenFile(const char* path, EZN_OpenFile_Options mode, std::FILE*& handle) {
  // The C handles are binary, while the stream overloads use text mode, which on Windows
  // translates line ends.
  const char* how = mode == EZN_Write ? "wb" : (mode == EZN_Append ? "ab" : "rb");
  handle = std::fopen(path, how);
  return handle != nullptr ? EZN_File_OK : EZN_File_Error;
}

void ZN_CloseFile(std::fstream& stream) {
  if (stream.is_open()) stream.close();
}

void ZN_CloseFile(kvf_oefstream& stream) { stream.Close(); }

void ZN_CloseFile(std::FILE*& handle) {
  if (handle != nullptr) std::fclose(handle);
  handle = nullptr;
}

int ZNSearchFile(const char* name, const char* dir, char* found, int size) {
  if (name == nullptr || dir == nullptr || found == nullptr || size <= 0) return 1;
  std::string path = tqs::JoinPath(dir, name);
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return 1;
  // The terminator needs a place too: with size 10, a path of 9 characters fits and one of 10
  // counts as not found.
  if (path.size() + 1 > static_cast<std::size_t>(size)) return 1;
  ZN_strcpy(found, static_cast<std::size_t>(size), path.c_str());
  return 0;
}

namespace tqs {

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && !IsSeparator(path.back())) path += kSeparator;
  path += name;
  return path;
}

std::string SafeFileNamePart(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up, as in UTF-8 names, would be negative and fall
    // under the 0x20 test.
    auto u = static_cast<unsigned char>(c);
    bool bad = u < 0x20 || u == 0x7f || c == '/' || c == '\\' || c == ':' || c == '*' ||
               c == '?' || c == '"' || c == '<' || c == '>' || c == '|';
    out += bad ? '_' : c;
  }
  // ".." (or "." alone) would name a directory rather than a file part.
  for (std::size_t p = out.find(".."); p != std::string::npos; p = out.find("..", p)) {
    // Both dots go, and the search resumes at the same place: "a...b" becomes "a__.b", whose
    // single dot may stay.
    out[p] = '_';
    out[p + 1] = '_';
  }
  if (out == ".") out = "_";
  return out;
}

}  // namespace tqs
