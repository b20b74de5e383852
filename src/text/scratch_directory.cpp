// Directories under names no one else holds: creating a directory fails when the name is taken,
// so the one made belongs to its creator alone, on every platform (mkdtemp exists only on POSIX
// systems). A few random names are tried.
#include "text/scratch_directory.h"

#include <random>
#include <string>
#include <system_error>

namespace tqs {

namespace fs = std::filesystem;

fs::path CreateUniqueDirectory(const fs::path& parent, std::string_view prefix) {
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = parent / (std::string(prefix) + std::to_string(seed()));
    std::error_code ec;
    if (fs::create_directory(candidate, ec)) return candidate;
  }
  return {};
}

ScratchDirectory::ScratchDirectory(std::string_view prefix) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (!ec) path_ = CreateUniqueDirectory(base, prefix);
}

ScratchDirectory::ScratchDirectory(std::string_view prefix, const fs::path& parent)
    : path_(CreateUniqueDirectory(parent, prefix)) {}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

}  // namespace tqs
