// The diagnostics channel: findings about input files that the library worked around.
#pragma once

#include <string>
#include <string_view>

#include "tqsolver/host.h"

namespace tqs {

// Hands the finding to the host's handler, if one is set. `line` 0 means the whole file.
void ReportWarning(std::string_view file, long line, std::string message);
void ReportError(std::string_view file, long line, std::string message);
// An output that was not written, or only in part: an error about the whole file `path`.
void ReportOutputFailure(std::string_view path, std::string message);

// A number as messages quote it: the stream's default formatting, as the logs write numbers.
std::string NumberText(double value);

}  // namespace tqs
