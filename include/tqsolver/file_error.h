// Why a file of an analysis directory could not be read, as the exported readers tell it.
#pragma once

#include <string>

// The file, its line (0 for the whole file) and what is wrong.
struct TQS_FileError {
  std::string file;
  long line = 0;
  std::string message;
};
