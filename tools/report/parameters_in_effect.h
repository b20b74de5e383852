// The analysis parameters a run used, read through the library's own parameter set.
#pragma once

#include <string>
#include <vector>

#include "boardmap/board_map.h"
#include "report/report_model.h"

namespace tqs::cli {

// The parameters of both analyses as the library takes them from `parametersFile` (a run rewrites
// that file in full with the values it used), or its defaults when the file is empty or missing.
// The file is read through a private copy, because the library rewrites the file it reads. What
// the library reports about the file is added to `outcome`.
std::vector<ParameterRow> ReadParametersInEffect(const std::string& parametersFile,
                                                 MapOutcome& outcome);

}  // namespace tqs::cli
