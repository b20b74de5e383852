// The files a run writes, checked before it starts: none may replace a file of the analysis
// directory that a run reads or writes under another role, an input named on the command line,
// or another output of the same run.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tqs::cli {

struct RunOutput {
  std::string option;        // "--log"
  std::string path;          // as given, or its default
  std::string_view ownName;  // the directory's name for this output ("solver.log"); empty: none
};

// Why writing `outputs` would damage what the run works from, as a message naming the path and
// the file; empty when nothing would. `inputs` are the input files named on the command line.
std::optional<std::string> RunOutputProblem(const std::vector<RunOutput>& outputs,
                                            const std::vector<std::string>& inputs,
                                            const std::string& dir);

}  // namespace tqs::cli
