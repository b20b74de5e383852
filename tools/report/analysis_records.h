// Every analysis that has run in an analysis directory, each read from its own record: the
// summary log's last finished run of the stress and of the transition analysis with the part data
// log that analysis writes, and the life results. The failed-parts file holds only the last run's
// verdicts; an earlier run of the other analysis is told from its summary log section. A record
// older than the model it judged is stale, and one with a part missing is incomplete.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "boardmap/board_map.h"
#include "report/report_model.h"

namespace tqs::cli {

// The analysis of the report's main table, the last run's, is `report.analysis`; its parts and
// picture are those already gathered in `report`. Reads the others; their findings go into
// `messages`.
std::vector<AnalysisRecord> ReadAnalysisRecords(const MapSources& sources, const RunReport& report,
                                                std::vector<MapMessage>& messages);

}  // namespace tqs::cli
