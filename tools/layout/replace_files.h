// Writing a set of files so that each is either its complete new text or left as it was.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace tqs::layout {

struct FileText {
  std::filesystem::path path;
  std::string text;
};

// Writes every text beside its target first and renames them into place only when all were
// written; on failure the targets are untouched and `error` names the file.
bool ReplaceFiles(const std::vector<FileText>& files, std::string& error);

}  // namespace tqs::layout
