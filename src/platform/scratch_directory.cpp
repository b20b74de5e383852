// A scratch directory under a name no one else holds: creating a directory fails when the name is
// taken, so the one made belongs to this object alone, on every platform (mkdtemp exists only on
// POSIX systems). A few random names are tried.
#include "platform/scratch_directory.h"

#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace tqs {

namespace fs = std::filesystem;

ScratchDirectory::ScratchDirectory(std::string_view prefix) {
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return;
  std::random_device seed;
  for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
    fs::path candidate = base / (std::string(prefix) + std::to_string(seed()));
    if (fs::create_directory(candidate, ec)) path_ = std::move(candidate);
  }
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ec;
  if (!path_.empty()) fs::remove_all(path_, ec);
}

}  // namespace tqs
