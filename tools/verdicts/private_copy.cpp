// A private temporary copy of a file, removed with its directory.
#include "verdicts/private_copy.h"

namespace tqs::cli {

namespace fs = std::filesystem;

PrivateCopy::PrivateCopy(const fs::path& source, std::string_view name) {
  if (dir_.Path().empty()) return;
  file_ = dir_.Path() / name;
  std::error_code ec;
  ok_ = fs::copy_file(source, file_, ec) && !ec;
}

}  // namespace tqs::cli
