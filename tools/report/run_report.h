// The HTML report of the last run in an analysis directory: gathered, then written complete or
// not at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "boardmap/board_map.h"
#include "report/report_model.h"
#include "tqsolver/host.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

// What only the run itself knows, handed over by `tqs run --report`.
struct RunFacts {
  // The run's verdicts, part statuses and frequency table, which take the place of what its
  // files tell, so that the report shows this run even when a file could not be written.
  Verdicts verdicts;
  // Every diagnostic the run gave, in order.
  std::vector<TQS_Diagnostic> diagnostics;
  // The run's settings with their sources (the analysis, the board thickness, …), listed before
  // the analysis parameters.
  std::vector<ParameterRow> settings;
};

struct ReportRequest {
  // The run's files; `svgPath` is not used.
  MapSources sources;
  std::string reportPath;
  // The parameters file the run used; empty: DIR/parameters.txt when it exists.
  std::string parametersFile;
  std::optional<RunFacts> run;
};

// The default names inside `dir`, and DIR/report.html.
ReportRequest DefaultReportRequest(const std::string& dir);

// Reads what the report shows. Fails as the board map does when its inputs cannot be read.
MapOutcome GatherRunReport(const ReportRequest& request, RunReport& report);

// Gathers the report and writes it to `request.reportPath` through a file that replaces the
// target only when complete; the target is left as it was after any failure, and the report never
// replaces one of the files it reads.
MapOutcome WriteRunReport(const ReportRequest& request);

}  // namespace tqs::cli
