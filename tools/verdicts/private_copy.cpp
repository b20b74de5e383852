// A private temporary copy of a file, removed with its directory.
#include "verdicts/private_copy.h"

#include <stdlib.h>

namespace tqs::cli {

namespace fs = std::filesystem;

PrivateCopy::PrivateCopy(const fs::path& source, std::string_view name) {
  std::error_code ec;
  // mkdtemp creates the directory atomically under a name no one else holds.
  std::string pattern = (fs::temp_directory_path(ec) / "tqs-copy-XXXXXX").string();
  if (ec || ::mkdtemp(pattern.data()) == nullptr) return;
  dir_ = pattern;
  file_ = dir_ / name;
  ok_ = fs::copy_file(source, file_, ec) && !ec;
}

PrivateCopy::~PrivateCopy() {
  std::error_code ec;
  if (!dir_.empty()) fs::remove_all(dir_, ec);
}

}  // namespace tqs::cli
