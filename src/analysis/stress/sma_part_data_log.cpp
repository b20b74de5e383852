// PartStress::WriteSMAPartData: one part's block of the stress part data log.
#include <iomanip>
#include <ostream>

#include "analysis/stress/part_stress.h"
#include "geometry/component.h"

// Formats whatever the part and its stress records hold at the time of the call and computes
// nothing, so grading has to come first for mFP and the normalised column to show this run's
// verdict.
void tqs::PartStress::WriteSMAPartData(std::ostream& out) const {
  const TQS_Component& part = *mPart;
  const TQS_BBox& box = part.GetCOB_BB();
  out << "================================================\n"
      << "FPartNum: " << part.GetFPartNum() << "   VPartNum: " << part.GetVPartNum()
      << "     Refdes: " << part.GetRefdes() << "\n"
      << "CompHeight: " << part.GetCompHeight() << "  Side: " << part.GetSide() << "\n"
      << "==== COB/COE data:  ====\n"
      << "mCOB_BB:  min(" << box.minX << ", " << box.minY << ")  max(" << box.maxX << ", "
      << box.maxY << ")\n"
      << "mCOB points:\n";
  for (int i = 0; i < 4; ++i) out << "   " << part.GetCOB(i) << "\n";
  out << "==== Failure status: ====\n"
      << "mFP: " << part.GetFP() << "\n"
      << "==== SMA Data: ====\n"
      << "STHS1|c: " << STHS1 << "  STHS2|c: " << STHS2 << "  STHS3|c: " << STHS3 << "\n"
      << "mITHS: " << part.GetITHS() << "\n"
      << "\n"
      << "SFID:  NodeID  MaxAST       NormMaxAST\n"
      << "-----  ------  -----------  -----------\n";
  // The index is the SFID itself and the bound is inclusive: with mLastSFID at 3, entries 0 to 3
  // are visited, so mSFStress must reach that far.
  for (int s = 0; s <= mLastSFID; ++s) {
    const TQS_SFStress& record = mSFStress[s];
    // An exact zero leaves the mode out, so the SFID column may have gaps, and a part without
    // stresses ends at the table's heading.
    if (record.MaxAST == 0) continue;
    // setw pads only the next field and never truncates, so a longer number pushes its row out of
    // line.
    out << std::setw(4) << s << ":  " << std::setw(6) << record.NodeID << "  " << std::setw(11)
        << record.MaxAST << "  " << std::setw(11) << record.NormMaxAST
        << "    STHS[1,2,3]cu: " << record.STHS1cu << " " << record.STHS2cu << " " << record.STHS3cu
        << "\n";
  }
  out << "\n\n";
}
