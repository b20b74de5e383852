// Turns the return code of a failed calculation into a message naming the file at fault.
#pragma once

#include <string>

#include "tqsolver/host.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

// `paths` are the process settings of the run with every path filled in; `frequencies` is the
// table the run left (it holds the number of modes once the results file was read); `transition`
// tells which per-mode files the preflight asked for.
std::string ExplainFailure(int rc, const TQS_ProcessSettings& paths,
                           const FrequencyTable& frequencies, bool transition);

}  // namespace tqs::cli
