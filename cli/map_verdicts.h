// The verdicts on the board map: the failed-parts file read by the library's own reader, and
// matched to the parts drawn.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "board_picture.h"
#include "verdicts.h"

namespace tqs::cli {

// The library reads only a file named FailedParts.txt in its analysis directory; any other file
// is read through a private copy under that name, removed again when this goes.
class ReadableFailedParts {
 public:
  explicit ReadableFailedParts(const std::string& path);
  ~ReadableFailedParts();
  ReadableFailedParts(const ReadableFailedParts&) = delete;
  ReadableFailedParts& operator=(const ReadableFailedParts&) = delete;

  // Empty when there is no such file or no copy could be made.
  const std::string& dir() const { return dir_; }
  // The file the library reads: the original or the copy; empty with dir().
  std::string file() const;

 private:
  std::string dir_;
  std::filesystem::path temp_;
};

// The parts of the file, through a solver that does not calculate and logs nowhere. The process
// settings are restored afterwards. What the library throws reaches the caller.
std::vector<PartVerdict> ReadFailedParts(const ReadableFailedParts& source);

// Gives every part the verdict of the first record of its designator (the rule of the library's
// queries); parts without one keep severity 0. Records that name no part drawn go to `undrawn`.
void AttachVerdicts(BoardPicture& picture, const std::vector<PartVerdict>& verdicts);

}  // namespace tqs::cli
