// The files a run read and wrote, with their sizes and modification times.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "boardmap/board_map.h"
#include "report/report_model.h"

namespace tqs::cli {

// "YYYY-MM-DD hh:mm:ss UTC", so that the report reads the same wherever it is opened.
std::string UtcText(std::chrono::system_clock::time_point time);

// Size and modification time of `path`, or a row that says the file is missing.
FileRow DescribeFile(std::string role, const std::string& path);

// The inputs of a run of `analysis` ("stress", "transition", or empty for the files of both) over
// `numModes` modes: the results file, the model file, both bounding-box files, the parameters
// file when one is named, and the per-mode files in mode order.
std::vector<FileRow> DescribeInputs(const MapSources& sources, const std::string& parametersFile,
                                    const std::string& analysis, int numModes);

// The outputs the report reads its verdicts and mode table from.
std::vector<FileRow> DescribeResults(const MapSources& sources);

}  // namespace tqs::cli
