// What the HTML report of a run shows, gathered from an analysis directory (and, right after a
// run, from the run itself), independent of how it is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boardmap/board_map.h"
#include "boardmap/board_picture.h"
#include "converge/convergence.h"
#include "report/board_summary.h"
#include "report/mode_shapes.h"
#include "tqsolver/life.h"
#include "tqsolver/modal_participation.h"
#include "verdicts/verdicts.h"

namespace tqs::cli {

// Where a part stands after the run.
enum class PartState {
  Failed,
  Passed,
  // The analysis did not judge the part; the reason says why.
  NotExamined,
  // No verdict of failure, and the run's part statuses are not known, so a pass cannot be told
  // from a part the analysis did not examine.
  NotFailed,
  // There is no failed-parts file, so no verdict at all.
  NoVerdict,
};

struct ReportPart {
  std::string refdes;
  std::string partNumber;
  // kTopSide or kBottomSide; 0 for a verdict of a part the bounding-box file does not hold.
  int side = 0;
  PartState state = PartState::NotFailed;
  int severity = 0;
  std::vector<ModeVerdict> modes;
  // Why a part was not examined, or has no verdict; may be empty.
  std::string reason;
};

struct ModeRow {
  int number = 0;
  // Empty when the mode count is known but its frequency is not.
  std::optional<double> frequency;
};

// One setting or analysis parameter in effect, with where its value came from.
struct ParameterRow {
  std::string name;
  // The key of the parameters file; empty for a value the file cannot set.
  std::string key;
  std::string value;
  // "stress", "transition", "both", or empty for a setting of the run.
  std::string analysis;
  std::string source;
  // The unit of an analysis parameter; the line of the parameters file that set it, or 0.
  std::string unit = {};
  long line = 0;
};

struct FileRow {
  std::string role;
  std::string path;
  bool present = false;
  std::uintmax_t size = 0;
  // "YYYY-MM-DD hh:mm:ss UTC".
  std::string modified;
};

// What the analysis directory keeps of one analysis's last finished run.
struct AnalysisRecord {
  // "stress", "transition" or "life".
  std::string analysis;
  // The run whose verdicts the failed-parts file holds, shown in the main parts table.
  bool lastRun = false;
  // The files the record is read from, and when the newest of them was written (UTC).
  std::string source;
  std::string written;
  // Why the record is older than the model it judged, or lacks a part; empty when it is not.
  std::string stale;
  std::string incomplete;
  // The verdicts and statuses of an earlier run, ranked as the main table ranks them.
  std::vector<ReportPart> parts;
  int numModes = 0;
  std::vector<std::pair<std::string, std::string>> methods;
};

struct RunReport {
  std::string dir;
  // "stress", "transition", or empty when not known.
  std::string analysis;
  // True when written by the run itself, which knows its settings and warnings.
  bool fromRun = false;
  BoardPicture picture;
  BoardSummary board;
  // The tqs that wrote the report, and when (UTC).
  std::string version;
  std::string written;
  // Ranked: failed parts first, in the order of the verdict table, then the others in the
  // bounding-box file's order.
  std::vector<ReportPart> parts;
  // The figures that decided every part, known only when the run itself writes the report.
  std::optional<TQS_DecidingFigures> figures;
  std::vector<ModeRow> modes;
  std::vector<ParameterRow> parameters;
  // The run's own diagnostics (only when fromRun).
  std::vector<MapMessage> runMessages;
  // What was found while reading the files for the report.
  std::vector<MapMessage> readMessages;
  std::vector<FileRow> inputs;
  std::vector<FileRow> results;
  // Every analysis that has run in the directory, in the order stress, transition, life.
  std::vector<AnalysisRecord> analyses;
  // The last life calculation's results, when the directory holds them (tqs life).
  std::optional<LifeResults> life;
  // The solver's participation factors and effective masses, when the directory holds them.
  std::optional<TQS_ModalParticipation> participation;
  // The modes' shapes over the board outline, when the directory holds the displacements.
  std::optional<ModeShapes> shapes;
  // The last mesh-convergence check of the directory (DIR/mesh_convergence.json), when it holds
  // one.
  std::optional<converge::Convergence> convergence;
};

}  // namespace tqs::cli
