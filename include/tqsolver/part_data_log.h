// The part data logs of an analysis directory read back with the library's own reader, for tools
// and hosts that recover what an earlier run found about each part: which parts it examined,
// their grading flags, the modes in which a node carried a stress (stress analysis) and the
// result vertices found (transition analysis). A run of either analysis writes its log, one
// block per examined part in the order of the bounding-box file; reading needs no process
// settings and never writes.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tqsolver/export.h"

inline constexpr std::string_view TQS_StressPartDataLogName = "ZN_SMA_PartData.log";
inline constexpr std::string_view TQS_TransitionPartDataLogName = "ZN_DMA_PartData.log";

// Whether `name` is the name of either analysis's part data log.
inline bool TQS_IsPartDataLogName(std::string_view name) {
  return name == TQS_StressPartDataLogName || name == TQS_TransitionPartDataLogName;
}

// The part data log of `analysis` as the run summary log names it ("stress" or "transition",
// TQS_SummaryRun::analysis): the stress analysis's for "stress", the transition analysis's for
// any other.
inline std::string_view TQS_PartDataLogName(std::string_view analysis) {
  return analysis == "stress" ? TQS_StressPartDataLogName : TQS_TransitionPartDataLogName;
}

// One row of a part's mode table in the stress log: the mode, the node that carried the part's
// peak stress in it, that stress and the stress divided by the mode's peak over all parts. Only
// modes in which some node of the part carried a stress have a row.
struct TQS_PartDataMode {
  int mode = 0;
  int nodeId = 0;
  double stress = 0.0;
  double normalized = 0.0;
};

// One part's block.
struct TQS_PartDataBlock {
  // Its first line's fields: the designator as the run keeps it (49 characters at most), FPartNum
  // and VPartNum.
  std::string refdes;
  std::string partNumber;
  std::string variant;
  // The line of the file that names the part, its "FPartNum: " line.
  long line = 0;
  // Its height and side (1 top, 2 bottom) as the run read them.
  double height = 0.0;
  int side = 1;
  // The grade the run gave the part ("mFP:"), an ETQS_PartFailure value.
  int failure = 0;
  // Stress log: the grading flag as written ("mITHS:"; the analysis grades only "1" and "0") and
  // the mode table. Empty in the transition log.
  std::string gradingFlag;
  std::vector<TQS_PartDataMode> modes;
  // Transition log: the node id of each of the six result vertices, 0-2 on the board and 3-5 on
  // the part's body; 0 where none was found. All 0 in the stress log.
  std::array<int, 6> resultNodes{};
};

// The blocks of the part data log at `path`, in file order. A field that cannot be read counts as
// 0 and its line is reported as a warning on the diagnostics channel. Empty when the file cannot be
// opened or read to its end: unless it is missing, with a warning on the diagnostics channel that
// gives the system's reason (a log read in part would tell some parts' findings as all of them).
[[nodiscard]] TQS_API std::optional<std::vector<TQS_PartDataBlock>> TQS_ReadPartDataLog(
    const std::string& path);
