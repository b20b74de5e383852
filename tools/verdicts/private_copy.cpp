// A private temporary copy of a file, removed with its directory.
#include "verdicts/private_copy.h"

#include <random>
#include <string>
#include <system_error>

namespace tqs::cli {

namespace fs = std::filesystem;

namespace {

// A new directory under the temporary directory; empty when none could be made. Creating a
// directory fails when the name exists, so the one made is held by no one else, on every
// platform (mkdtemp exists only on POSIX systems).
fs::path MakePrivateDirectory() {
  std::error_code ec;
  const fs::path parent = fs::temp_directory_path(ec);
  if (ec) return {};
  std::random_device rd;
  for (int attempt = 0; attempt < 16; ++attempt) {
    fs::path candidate = parent / ("tqs-copy-" + std::to_string(rd()) + std::to_string(rd()));
    if (fs::create_directory(candidate, ec)) return candidate;
  }
  return {};
}

}  // namespace

PrivateCopy::PrivateCopy(const fs::path& source, std::string_view name) {
  dir_ = MakePrivateDirectory();
  if (dir_.empty()) return;
  file_ = dir_ / name;
  std::error_code ec;
  ok_ = fs::copy_file(source, file_, ec) && !ec;
}

PrivateCopy::~PrivateCopy() {
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

}  // namespace tqs::cli
