// The failed-parts file "FailedParts.txt": the verdicts of the last run or static check, one block
// per failing part. Its one reader and its one writer, on explicit paths: the run reads an earlier
// file and writes its own through them, the static check writes its part lines through them, and
// the tools read a file through TQS_ReadFailedPartsFile (tqsolver/failed_parts_file.h).
//
//   Part: <designator> <severity>
//   SF: <mode> <frequency> <severity>        (the run's per-mode lines)
//   SP: 1 <stress> <severity>                (the static check's)
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "tqsolver/collections.h"

namespace tqs {

// Appends to `parts` one TQS_FailedPart per part line of the file at `path`, with its "SF:" lines,
// in file order; the caller owns the records. Pure: nothing is written and no process setting is
// read. The file is read leniently, so that a hand-edited file yields what it can: a field that
// cannot be read counts as 0, and each such line is reported once as a warning with its line. A
// line without the "Part:" word is a part line too. False, with nothing appended, when the file
// cannot be opened or read to its end; unless it is missing, the system's reason is reported as
// an error on the diagnostics channel.
[[nodiscard]] bool ReadFailedPartsFile(const std::string& path, ZNS_List& parts);

// The same for the blocks in `text` (such as the verdict lines a run keeps in its summary log
// section); `file` names where the text comes from in the warnings, which give no line.
void ReadFailedPartsText(std::string_view text, const std::string& file, ZNS_List& parts);

// "Part: <designator> <severity>" and its end of line: the first line of every block.
void WritePartLine(std::ostream& out, std::string_view refdes, int severity);

// Writes every TQS_FailedPart of `parts` as its block followed by an empty line, complete, then in
// place of the file at `path`. False when it could not be written: the failure is reported on the
// diagnostics channel and an earlier file survives.
[[nodiscard]] bool WriteFailedPartsFile(const std::string& path, const ZNS_List& parts);

}  // namespace tqs
