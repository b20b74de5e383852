// A private analysis directory for one fuzzing process, with the process paths pointing into it,
// and the analysis parameters the harnesses read with.
// It lies in RAM (/dev/shm, a tmpfs) where the machine has one, since the readers insist on paths:
// no input touches a disk, and writing one costs about as much as copying it.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "tqsolver/analysis_config.h"
#include "tqsolver/host.h"
#include "tqsolver/solver_config.h"
#include "tqsolver/types.h"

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

  const std::filesystem::path& Path() const { return path_; }

  // Points the process settings' parameters file at `name` in the directory.
  void UseParametersFile(std::string_view name) const {
    TQS_ProcessSettings settings = TQS_GetProcessSettings();
    settings.parametersFile = (path_ / name).string();
    TQS_SetProcessSettings(settings);
  }

  // Writes the bytes to `name` in the directory and returns its path.
  std::string Write(std::string_view name, const std::uint8_t* data, std::size_t size) const {
    const std::string path = (path_ / name).string();
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
      if (size > 0) std::fwrite(data, 1, size, out);
      std::fclose(out);
    }
    return path;
  }
  std::string Write(std::string_view name, const std::string& text) const {
    return Write(name, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  }

  // A per-mode file from one input: its first byte chooses the mode (1 to TQS_MaxModes - 1), the
  // rest is written to `name`.
  struct ModeFile {
    int mode;
    std::string path;
  };
  ModeFile WriteModeFile(std::string_view name, const std::uint8_t* data, std::size_t size) const {
    if (size == 0) return {1, Write(name, data, 0)};
    return {1 + data[0] % (TQS_MaxModes - 1), Write(name, data + 1, size - 1)};
  }

 private:
  static std::filesystem::path Base() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
  }

  FuzzDirectory() : path_(Base() / ("tqs-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
    TQS_ProcessSettings settings;
    settings.analysisDir = path_.string();
    // Every input constructs a settings record, which logs; the log would only grow.
    settings.logFile = "/dev/null";
    TQS_SetProcessSettings(settings);
  }

  std::filesystem::path path_;
};

// The analysis parameters, built once, after the directory: their constructor starts the process
// log afresh, which costs more than a read, and no reader changes them.
inline TQS_Config& Parameters() {
  FuzzDirectory::Get();
  static TQSSolverConfig settings;
  static TQS_Config config(1.6, &settings);
  return config;
}

}  // namespace tqs_fuzz
