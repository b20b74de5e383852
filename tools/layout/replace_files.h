// Writing a set of files so that each is either its complete new text or left as it was.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "layout/finding.h"

namespace tqs::layout {

struct FileText {
  std::filesystem::path path;
  std::string text;
};

// Writes every text beside its target first and renames them into place only when all were
// written; on failure the targets are untouched and `error` names the file.
bool ReplaceFiles(const std::vector<FileText>& files, std::string& error);

// What an operation that checks its inputs and then writes files has to tell.
struct WriteOutcome {
  Findings findings;
  bool written = false;
  bool outputFailed = false;  // the inputs were good, the files could not be written
  int parts = 0;

  // Replaces the files (ReplaceFiles) and records the result: `parts` on success, the error
  // otherwise.
  void Write(const std::vector<FileText>& files, int partCount);
};

}  // namespace tqs::layout
