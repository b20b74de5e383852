// Complete-then-replace writing of files: temporary files beside the targets, then renames.
#include "layout/replace_files.h"

#include <fstream>
#include <system_error>

namespace tqs::layout {

namespace fs = std::filesystem;

bool ReplaceFiles(const std::vector<FileText>& files, std::string& error) {
  std::vector<fs::path> staged;
  const auto discard = [&] {
    std::error_code ec;
    for (const fs::path& p : staged) fs::remove(p, ec);
  };
  for (const FileText& f : files) {
    fs::path temp = f.path;
    temp += ".tqs-new";
    staged.push_back(temp);
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << f.text;
    out.close();
    if (!out) {
      error = f.path.string() + ": cannot be written";
      discard();
      return false;
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::error_code ec;
    fs::rename(staged[i], files[i].path, ec);
    if (ec) {
      error = files[i].path.string() + ": cannot be replaced: " + ec.message();
      discard();
      return false;
    }
  }
  return true;
}

}  // namespace tqs::layout
