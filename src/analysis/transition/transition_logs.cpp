// The transition analysis's logs: a component's block of the part data log and its transition log.
#include "analysis/transition/transition_logs.h"

#include <ostream>
#include <string>

#include "analysis/transition/transition.h"
#include "geometry/component.h"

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
  log << "Component failure status: " << "mFP: " << fp << GradeText(fp) << '\n'
      << "mATHW: " << athw << '\n'
      << "\n\n";
}

}  // namespace tqs::transition_log

namespace {

void WriteBox(std::ostream& out, const char* title, const TQS_BBox& box) {
  out << title << "  min(" << box.minX << ", " << box.minY << ")  max(" << box.maxX << ", "
      << box.maxY << ")\n";
}

void WritePlane(std::ostream& out, const char* title, const TQS_Plane_Vector* plane) {
  out << title << '\n';
  if (plane != nullptr) out << *plane;
}

}  // namespace

void TQS_Component::WriteDMAPartData(std::ostream& out) const {
  out << std::string(48, '=') << '\n'
      << "FPartNum: " << FPartNum << "   VPartNum: " << VPartNum << "     Refdes: " << Refdes
      << '\n'
      << "CompHeight: " << CompHeight << "  Side: " << Side << '\n'
      << "==== COB/COE data:  ====\n";
  WriteBox(out, "mCOB_BB:", mCOB_BB);
  WriteBox(out, "mCOE_BB:", mCOE_BB);
  out << "mBB_mid: " << mBB_mid << '\n'
      << "(a,b)=(" << a << ", " << b << ")  (A,B)=(" << A << ", " << B << ")\n"
      << "mCOB points:                       mCOE points:   \n";
  for (int i = 0; i < 4; ++i) out << "   " << mCOB[i] << std::string(13, ' ') << mCOE[i] << '\n';
  out << "==== Results vertex data:  ====\n";
  // Slot 6 is scratch space of the checks, not a result.
  for (int i = 0; i < 6; ++i) {
    out << i << ": " << mVert[i] << "  Status: " << mVertStatus[i] << "  Dist: " << mVertDist[i]
        << '\n';
  }
  WritePlane(out, "==== Meshing Plane Vector:  CBV ====", mCBV);
  WritePlane(out, "==== Meshing Plane Vector:  CTV ====", mCTV);
  out << "==== Failure status: ====\n"
      << "mATHW: " << mATHW << '\n'
      << "mFP: " << mFP << '\n'
      << "\n\n";
}

void TQS_Component::WriteTransitions(std::ostream& out) const {
  out << "==== ====  Transitions of: " << Refdes << "  ==== ====\n";
  for (const TQS_Transition* t = mTransitions; t != nullptr; t = t->GetNext()) out << t;
}
