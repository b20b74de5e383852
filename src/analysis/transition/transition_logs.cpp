// The transition analysis's logs: a component's transition log, and its block of the part data
// log handed to the log's writer.
#include "analysis/transition/transition_logs.h"

#include <ostream>
#include <span>
#include <string>

#include "analysis/common/part_data_log.h"
#include "analysis/transition/part_transition.h"
#include "analysis/transition/transition.h"
#include "geometry/component.h"
#include "geometry/plane.h"
#include "text/text_buffer.h"

namespace tqs::transition_log {

void WriteHeader(std::ostream& log, std::string_view refdes) {
  log << "----------- " << refdes << " -----------\n";
}

namespace {

const char* GradeText(int fp) {
  switch (fp) {
    case 3:
      return "  ETQS_Failure";
    case 2:
      return "  ETQS_HS_Failure";
    case 1:
      return "  ETQS_LS_Failure";
    default:
      return "  ETQS_No_Failure";
  }
}

}  // namespace

void WriteFailureStatus(std::ostream& log, int fp, double athw) {
  log << "Component failure status: "
      << "mFP: " << fp << GradeText(fp) << '\n'
      << "mATHW: " << athw << '\n'
      << "\n\n";
}

void WritePlane(std::ostream& out, std::string_view title, const TQS_Plane_Vector* plane) {
  out << title << '\n';
  if (plane != nullptr) out << *plane;
}

}  // namespace tqs::transition_log

void tqs::PartTransition::WriteDMAPartData(std::ostream& out) const {
  // The candidate slot is scratch space of the checks, not a result.
  TextBuffer text;
  part_data_log::WriteTransitionBlock(
      text, *mPart,
      {std::span<const TQS_Vertex, kResults>(mVert.data(), kResults),
       std::span<const int, kResults>(mVertStatus.data(), kResults),
       std::span<const double, kResults>(mVertDist.data(), kResults), mCBV.get(), mCTV.get(),
       mATHW});
  out.write(text.Text().data(), static_cast<std::streamsize>(text.Text().size()));
}

void tqs::PartTransition::WriteTransitions(std::ostream& out) const {
  out << "==== ====  Transitions of: " << mPart->GetRefdes() << "  ==== ====\n";
  for (const auto& t : mTransitions) out << t.get();
}
