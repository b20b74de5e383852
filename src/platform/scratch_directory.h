// A scratch directory of one's own under the system's temporary directory, removed with
// everything in it when it goes.
#pragma once

#include <filesystem>
#include <string_view>

namespace tqs {

class ScratchDirectory {
 public:
  // Creates a new directory named `prefix` and a random number; Path() is empty when none could
  // be made.
  explicit ScratchDirectory(std::string_view prefix);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tqs
