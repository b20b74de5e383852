// Warnings about one part on its bounding-box line.
#include "analysis/common/part_report.h"

#include <string>
#include <utility>

#include "geometry/component.h"
#include "input/pre_read.h"
#include "platform/process_settings.h"
#include "text/diagnostics.h"

namespace tqs {

// Warns about a part on its line of the bounding-box file. The line comes from `preRead`, the file
// name from a ZNConfig made for each call; ReportUnjudgedPart builds its message and passes it
// through ReportPart.
void ReportPart(const TQS_PreRead& preRead, const TQS_Component& part, std::string message) {
  const ZNConfig provider(nullptr);
  ReportWarning(provider.GetBoundaryBoxFile(false), preRead.PartLine(&part), std::move(message));
}

void ReportUnjudgedPart(const TQS_PreRead& preRead, const TQS_Component& part,
                        const std::string& why) {
  // Grade 0 is worded as not failing; a grade of 2 gives "its severity 2 rests on planes ...", so
  // that the number is not taken at face value.
  const std::string verdict =
      part.GetFP() == 0 ? "it is reported as not failing"
                        : "its severity " + std::to_string(part.GetFP()) +
                              " rests on planes through empty slots at the origin and means "
                              "nothing";
  ReportPart(preRead, part,
             std::string(part.GetRefdes()) + " cannot be judged: " + why + "; " + verdict);
}

}  // namespace tqs
