// Opening, closing and searching files with the library's modes, and joining paths.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "text/atomic_output_file.h"

enum EZN_OpenFile_Options : int {
  EZN_Read = 0,
  EZN_Write = 1,   // write from empty
  EZN_Append = 2,  // append to what is there
};

// Whether a file could be opened: a result that must be looked at. (clang-format cannot lay out
// an attributed enumeration.)
// clang-format off
enum [[nodiscard]] EZN_File_RetVal : int {
  EZN_File_OK = 0,
  EZN_File_Error = 1,
};
// clang-format on

// The library's name for its output file stream, kept for the file functions below.
using kvf_oefstream = tqs::AtomicOutputFile;

EZN_File_RetVal ZN_OpenFile(const char* path, EZN_OpenFile_Options mode, std::fstream& stream);
// Outputs: mode 1 replaces the file whole, mode 2 appends to it. A file that cannot be opened, and
// at the close one that could not be written completely, is reported on the diagnostics channel
// (tqs::ReportOutputFailure). `shared` is ignored: other processes may always read the file.
EZN_File_RetVal ZN_OpenFile(const char* path, EZN_OpenFile_Options mode, kvf_oefstream& stream,
                            bool shared = false);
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
// The directory a path lies in: the path without its last component; empty for a bare name.
std::string DirectoryOf(std::string_view path);

// Reports an output whose close failed, worded as every close words it: a file written in place
// may hold part of its text, a replaced one is left as it was.
void ReportCloseFailure(std::string_view path, bool inPlace, std::string_view failure);

// A name that stays inside its directory: path separators, "..", control characters and the
// characters no file system accepts are replaced by '_'.
std::string SafeFileNamePart(std::string_view text);

}  // namespace tqs
