// The analysis parameters a run used, read through the library's own parameter set.
#pragma once

#include <string>
#include <vector>

#include "boardmap/board_map.h"
#include "report/report_model.h"

namespace tqs::cli {

// The parameters of both analyses as a run takes them from `parametersFile` (a run rewrites that
// file in full with the values it used), or their defaults when the file is empty or missing, one
// row per label of the parameter table. The file is only read. What the library reports about it
// is added to `outcome`.
std::vector<ParameterRow> ReadParametersInEffect(const std::string& parametersFile,
                                                 MapOutcome& outcome);

}  // namespace tqs::cli
