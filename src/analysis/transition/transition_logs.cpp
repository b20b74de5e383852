// The transition analysis's logs: a component's block of the part data log and its transition log.
#include "analysis/transition/transition_logs.h"

#include <ostream>
#include <string>

#include "analysis/transition/part_transition.h"
#include "analysis/transition/transition.h"
#include "geometry/component.h"
#include "geometry/plane.h"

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

namespace {

void WriteBox(std::ostream& out, const char* title, const TQS_BBox& box) {
  out << title << "  min(" << box.minX << ", " << box.minY << ")  max(" << box.maxX << ", "
      << box.maxY << ")\n";
}

}  // namespace

void tqs::PartTransition::WriteDMAPartData(std::ostream& out) const {
  const TQS_Component& part = *mPart;
  out << std::string(48, '=') << '\n'
      << "FPartNum: " << part.GetFPartNum() << "   VPartNum: " << part.GetVPartNum()
      << "     Refdes: " << part.GetRefdes() << '\n'
      << "CompHeight: " << part.GetCompHeight() << "  Side: " << part.GetSide() << '\n'
      << "==== COB/COE data:  ====\n";
  WriteBox(out, "mCOB_BB:", part.GetCOB_BB());
  WriteBox(out, "mCOE_BB:", part.GetCOE_BB());
  out << "mBB_mid: " << part.GetBBMid() << '\n'
      << "(a,b)=(" << part.Get_a() << ", " << part.Get_b() << ")  (A,B)=(" << part.Get_A() << ", "
      << part.Get_B() << ")\n"
      << "mCOB points:                       mCOE points:   \n";
  for (int i = 0; i < 4; ++i) {
    out << "   " << part.GetCOB(i) << std::string(13, ' ') << part.GetCOE(i) << '\n';
  }
  out << "==== Results vertex data:  ====\n";
  // The candidate slot is scratch space of the checks, not a result.
  for (int i = 0; i < kResults; ++i) {
    out << i << ": " << mVert[i] << "  Status: " << mVertStatus[i] << "  Dist: " << mVertDist[i]
        << '\n';
  }
  transition_log::WritePlane(out, "==== Meshing Plane Vector:  CBV ====", mCBV.get());
  transition_log::WritePlane(out, "==== Meshing Plane Vector:  CTV ====", mCTV.get());
  out << "==== Failure status: ====\n"
      << "mATHW: " << mATHW << '\n'
      << "mFP: " << part.GetFP() << '\n'
      << "\n\n";
}

void tqs::PartTransition::WriteTransitions(std::ostream& out) const {
  out << "==== ====  Transitions of: " << mPart->GetRefdes() << "  ==== ====\n";
  for (const auto& t : mTransitions) out << t.get();
}
