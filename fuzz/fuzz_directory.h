// A private analysis directory for one fuzzing process, with the process paths pointing into it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tqsolver/host.h"

namespace tqs_fuzz {

class FuzzDirectory {
 public:
  static FuzzDirectory& Get() {
    static FuzzDirectory directory;
    return directory;
  }
  ~FuzzDirectory() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  FuzzDirectory(const FuzzDirectory&) = delete;
  FuzzDirectory& operator=(const FuzzDirectory&) = delete;

  // Writes the bytes to `name` in the directory and returns its path.
  std::string Write(const char* name, const std::uint8_t* data, std::size_t size) const {
    const std::string path = (path_ / name).string();
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
      if (size > 0) std::fwrite(data, 1, size, out);
      std::fclose(out);
    }
    return path;
  }
  std::string Write(const char* name, const std::string& text) const {
    return Write(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }

 private:
  FuzzDirectory()
      : path_(std::filesystem::temp_directory_path() / ("tqs-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
    TQS_ProcessSettings settings;
    settings.analysisDir = path_.string();
    // Every input constructs a settings record, which logs; the log would only grow.
    settings.logFile = "/dev/null";
    TQS_SetProcessSettings(settings);
  }

  std::filesystem::path path_;
};

}  // namespace tqs_fuzz
