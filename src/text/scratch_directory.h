// Directories of one's own: a new directory under a name no one else holds, and a scratch
// directory under the system's temporary directory or another, removed with everything in it when
// it goes.
#pragma once

#include <filesystem>
#include <string_view>

namespace tqs {

// Creates a new directory in `parent` named `prefix` and a random number; empty when none could
// be made.
std::filesystem::path CreateUniqueDirectory(const std::filesystem::path& parent,
                                            std::string_view prefix);

class ScratchDirectory {
 public:
  // Creates a new directory named `prefix` and a random number, in the system's temporary
  // directory or in `parent`; Path() is empty when none could be made.
  explicit ScratchDirectory(std::string_view prefix);
  ScratchDirectory(std::string_view prefix, const std::filesystem::path& parent);
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace tqs
