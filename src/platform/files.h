// Opening, closing and searching files, and the output file stream that never leaves a
// half-written file behind.
#pragma once

#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>

enum EZN_OpenFile_Options : int {
  EZN_Read = 0,
  EZN_Write = 1,   // write from empty
  EZN_Append = 2,  // append to what is there
};

enum EZN_File_RetVal : int {
  EZN_File_OK = 0,
  EZN_File_Error = 1,
};

// Output file stream. Opened for writing from empty, it writes into a temporary file beside the
// target and replaces the target only when it is closed after a complete, successful write, so
// an earlier result survives any failure. Destroyed without a close, it discards what it wrote.
// Writes to a stream that is not open are lost silently.
class kvf_oefstream : public std::ostream {
 public:
  kvf_oefstream();
  ~kvf_oefstream() override;
  kvf_oefstream(const kvf_oefstream&) = delete;
  kvf_oefstream& operator=(const kvf_oefstream&) = delete;

  bool Open(const std::string& path, EZN_OpenFile_Options mode);
  // Commits the file; false when anything failed (the target is then unchanged).
  bool Close();
  void Discard();
  bool IsOpen() const { return buf_.is_open(); }

 private:
  std::filebuf buf_;
  std::string target_;
  std::string temp_;  // empty when writing in place (append)
};

EZN_File_RetVal ZN_OpenFile(const char* path, EZN_OpenFile_Options mode, std::fstream& stream);
EZN_File_RetVal ZN_OpenFile(const char* path, EZN_OpenFile_Options mode, kvf_oefstream& stream,
                            bool shared);
EZN_File_RetVal ZN_OpenFile(const char* path, EZN_OpenFile_Options mode, std::FILE*& handle);
void ZN_CloseFile(std::fstream& stream);
void ZN_CloseFile(kvf_oefstream& stream);
void ZN_CloseFile(std::FILE*& handle);

// Looks for `name` in the directory `dir` itself. Returns 0 and the full path in `found` (at most
// `size` characters with the terminator) when it is there; any other value means not found.
int ZNSearchFile(const char* name, const char* dir, char* found, int size);

namespace tqs {

// The one way paths are joined: directory, the native separator, name. A directory that already
// ends with a separator gets no second one; an empty directory yields the name alone.
std::string JoinPath(std::string_view dir, std::string_view name);

// A name that stays inside its directory: path separators, "..", control characters and the
// characters no file system accepts are replaced by '_'.
std::string SafeFileNamePart(std::string_view text);

}  // namespace tqs
