// The parameters file: its pure reader and its writer, both on explicit paths and streams, driven
// by the parameter table of tqsolver/parameters.h. TQS_Config reads and rewrites a run's file
// through them; the tools read one through TQS_ReadParametersFile without rewriting it.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tqsolver/parameters.h"

namespace tqs {

// Every line of the file at `path` that sets a parameter, in line order (see
// TQS_ReadParametersFile). Nothing when the file is missing, or when it is there but cannot be
// opened or read to its end, which is reported as an error with the system's reason.
[[nodiscard]] std::optional<std::vector<TQS_ParameterSetting>> ReadParametersFile(
    const std::string& path);

// The parameter lines of a parameters file, in the written layout, with the value of each keyed
// row of TQS_kParameters that `value` gives (by row); the settings block follows them.
void WriteParameterLines(std::ostream& out, const std::function<double(std::size_t)>& value);

}  // namespace tqs
