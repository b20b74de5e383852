// A copy of a file in a temporary directory of its own, for a library call that reads a file by a
// fixed name or rewrites the file it reads.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "text/scratch_directory.h"

namespace tqs::cli {

// Copies `source` as `name` into a new private directory; the directory goes with this object.
class PrivateCopy {
 public:
  PrivateCopy(const std::filesystem::path& source, std::string_view name);
  PrivateCopy(const PrivateCopy&) = delete;
  PrivateCopy& operator=(const PrivateCopy&) = delete;

  // False when no directory could be made or the file could not be copied.
  bool ok() const { return ok_; }
  // The private directory; empty when none could be made.
  std::string dir() const { return dir_.Path().string(); }
  // The copy itself.
  std::string file() const { return file_.string(); }

 private:
  ScratchDirectory dir_{"tqs-copy-"};
  std::filesystem::path file_;
  bool ok_ = false;
};

}  // namespace tqs::cli
