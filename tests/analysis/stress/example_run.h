// Running the solver on a copy of a bundled example directory, as a host would.
#pragma once

#include <filesystem>
#include <string_view>

#include "support/test_files.h"
#include "tqsolver/collections.h"
#include "tqsolver/host.h"

namespace tqs_test {

// Copies examples/<name> into `dir` and makes `dir` the analysis directory of the process, so
// that the run's outputs stay out of the source tree.
inline void UseExampleCopy(std::string_view name, const TempDir& dir) {
  CopyExample(name, dir.path());
  std::filesystem::remove(dir.path() / "README.md");
  TQS_ProcessSettings settings;
  settings.analysisDir = dir.str();
  TQS_SetProcessSettings(settings);
}

// The verdict records outlive the solver and are the host's to delete; declared before the
// solver, this deletes them after it is gone.
struct Verdicts {
  ZNS_List parts;
  Verdicts() = default;
  Verdicts(const Verdicts&) = delete;
  Verdicts& operator=(const Verdicts&) = delete;
  ~Verdicts() {
    for (ZNS_Obj* part : parts) delete part;
  }
};

}  // namespace tqs_test
