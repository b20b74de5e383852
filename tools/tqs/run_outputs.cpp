// Checking a run's output files against its inputs and against each other.
#include "tqs/run_outputs.h"

#include <filesystem>
#include <system_error>

#include "boardmap/board_map.h"

namespace tqs::cli {

namespace {

namespace fs = std::filesystem;

// One file by its path after links are resolved, or by being the same existing file.
bool SamePath(const std::string& a, const std::string& b) {
  std::error_code ec, ec2;
  const fs::path ca = fs::weakly_canonical(a, ec);
  const fs::path cb = fs::weakly_canonical(b, ec2);
  return (!ec && !ec2 && ca == cb) || SameFile(a, b);
}

}  // namespace

std::optional<std::string> RunOutputProblem(const std::vector<RunOutput>& outputs,
                                            const std::vector<std::string>& inputs,
                                            const std::string& dir) {
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const RunOutput& out = outputs[i];
    if (out.path.empty()) continue;
    if (const auto file = RunFileAt(out.path, dir); file && *file != out.ownName) {
      return out.option + " " + out.path + ": would replace " + *file +
             " of the analysis directory, which a run reads or writes; name another file";
    }
    for (const std::string& input : inputs) {
      if (!input.empty() && SamePath(out.path, input)) {
        return out.option + " " + out.path + ": is an input of the run as well; name another file";
      }
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (!outputs[j].path.empty() && SamePath(out.path, outputs[j].path)) {
        return out.option + " " + out.path + ": " + outputs[j].option +
               " writes the same file; name another file";
      }
    }
  }
  return std::nullopt;
}

}  // namespace tqs::cli
