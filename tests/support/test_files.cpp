// Test helpers for temporary directories and files.
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

namespace tqs_test {

// Gives each test a private directory and byte-exact access to files. Construction joins the
// running test's name with random numbers and creates the directory; `file` and `write` resolve
// names inside it, and destruction removes the whole tree. The free functions take full paths and
// open files in binary, so line endings reach the checks unchanged.
TempDir::TempDir() {
  std::random_device rd;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name()
                                     : std::string("tqs");
  // Parameterised tests have '/' in their names, which would split this one name into nested
  // directories.
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  path_ = std::filesystem::temp_directory_path() /
          ("tqs-" + name + "-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // The error code keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(std::string_view name) const { return (path_ / name).string(); }

std::string TempDir::write(std::string_view name, std::string_view content) const {
  std::string p = file(name);
  WriteFile(p, content);
  return p;
}

std::vector<std::string> NamesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const std::filesystem::path& path) {
  // A file that cannot be opened reads as an empty string; FileExists tells the two apart.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::filesystem::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

bool FileExists(const std::filesystem::path& path) { return std::filesystem::exists(path); }

int CountOf(std::string_view text, std::string_view what) {
  int n = 0;
  // Stepping by one finds overlaps: "aa" stands three times in "aaaa".
  for (auto at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::vector<std::string> DiagnosticLines(const std::vector<TQS_Diagnostic>& diagnostics,
                                         const std::string& file) {
  std::vector<std::string> out;
  for (const auto& d : diagnostics) {
    if (d.file == file) out.push_back(std::to_string(d.line) + ": " + d.message);
  }
  return out;
}

void CopyExample(std::string_view name, const std::filesystem::path& into) {
  // A file of the same name already in `into` makes this throw, so copy first and write changes
  // afterwards.
  std::filesystem::copy(std::filesystem::path(TQS_EXAMPLES_DIR) / name, into,
                        std::filesystem::copy_options::recursive);
}

bool CanMakeSymlinks(const TempDir& dir) {
  const std::filesystem::path probe = dir.path() / ".symlink-probe";
  std::error_code ec;
  std::filesystem::create_symlink("target", probe, ec);
  if (ec) return false;
  std::filesystem::remove(probe, ec);
  return true;
}

}  // namespace tqs_test
