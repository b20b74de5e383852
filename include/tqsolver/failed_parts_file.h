// The failed-parts file of an analysis directory, read and written with the run's own reader and
// writer and without a solver: for tools and hosts that show, draw or report an earlier run's
// verdicts. Reading needs no process settings and never writes.
//
// The file holds one block per failing part: "Part: <designator> <severity>", then its per-mode
// lines "SF: <mode> <frequency> <severity>" (the static check writes "SP: 1 <stress> <severity>"),
// then an empty line.
#pragma once

#include <string>
#include <string_view>

#include "tqsolver/collections.h"
#include "tqsolver/export.h"

inline constexpr std::string_view TQS_FailedPartsFileName = "FailedParts.txt";
inline bool TQS_IsFailedPartsFileName(std::string_view name) {
  return name == TQS_FailedPartsFileName;
}

// Appends one TQS_FailedPart (tqsolver/failed_part.h) per part of the file at `path` to `parts`,
// with its per-mode records, in file order, exactly as a solver's constructor reads the file: a
// field that cannot be read counts as 0, and each such line is reported as a warning on the
// diagnostics channel. The caller owns the records (parts.clearAndDestroy()). False, with nothing
// appended, when the file cannot be opened or read to its end: unless it is missing, with an error
// on the diagnostics channel giving the system's reason.
[[nodiscard]] TQS_API bool TQS_ReadFailedPartsFile(const std::string& path, ZNS_List& parts);

// The same for blocks held in `text`, such as TQS_SummaryRun::partRecords; `file` names where the
// text comes from in the warnings, which give no line.
TQS_API void TQS_ReadFailedPartsText(std::string_view text, const std::string& file,
                                     ZNS_List& parts);

// Writes the TQS_FailedPart records of `parts` as a run does, complete, then in place of the file
// at `path`. False when it could not be written: the failure is reported on the diagnostics channel
// and an earlier file survives.
[[nodiscard]] TQS_API bool TQS_WriteFailedPartsFile(const std::string& path, const ZNS_List& parts);
