// Warnings about one part after an analysis run, on the part's bounding-box line: the one form
// in which every analysis tells that a verdict cannot be trusted.
#pragma once

#include <string>

class TQS_Component;
class TQS_PreRead;

namespace tqs {

// Warns of `part` on its line of the bounding-box file that `preRead` read.
void ReportPart(const TQS_PreRead& preRead, const TQS_Component& part, std::string message);
// An examined part that the mesh gave nothing to judge by: "<refdes> cannot be judged: <why>",
// and what its verdict then says.
void ReportUnjudgedPart(const TQS_PreRead& preRead, const TQS_Component& part,
                        const std::string& why);

}  // namespace tqs
