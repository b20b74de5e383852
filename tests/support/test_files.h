// Test helpers: a fresh temporary directory per test, whole-file reading and writing, and counting
// what a text holds.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tqsolver/host.h"

namespace tqs_test {

// A directory of its own for one test, removed when the test ends.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }
  // Path of `name` inside the directory.
  std::string file(std::string_view name) const;
  // Writes `content` to `name` inside the directory and returns the full path.
  std::string write(std::string_view name, std::string_view content) const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view content);
bool FileExists(const std::filesystem::path& path);
// The names of the entries of the directory `dir`, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& dir);

// How many times `what` stands in `text`, overlapping ones included.
int CountOf(std::string_view text, std::string_view what);

// The diagnostics about `file`, each as "line: message".
std::vector<std::string> DiagnosticLines(const std::vector<TQS_Diagnostic>& diagnostics,
                                         const std::string& file);

// Whether this system lets a test make symbolic links in `dir` (Wine, for one, does not).
bool CanMakeSymlinks(const TempDir& dir);

// Copies the bundled example examples/<name> into `into`: a run writes its logs into its
// analysis directory, so tests run on copies and never on the source tree.
void CopyExample(std::string_view name, const std::filesystem::path& into);

}  // namespace tqs_test
